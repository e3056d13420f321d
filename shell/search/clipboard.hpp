#pragma once

#include <functional>
#include <string>

namespace zorpa::search {

// The desktop's clipboard for a program without a window. The display is opened at the first
// copy; the text is served from this process, which must keep running while it is the owner.
class Clipboard {
  public:
    // False when no display can be opened.
    bool copy(const std::string &text);
    // True while the clipboard still holds what this process copied.
    bool holding() const;
    // Offers the copied text to the desktop's clipboard manager, so that it outlives this
    // process; `done` learns whether a manager took it.
    void handOver(std::function<void(bool stored)> done);
};

} // namespace zorpa::search
