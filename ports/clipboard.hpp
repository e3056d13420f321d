#pragma once

#include <functional>
#include <string_view>

namespace zorpa::platform {

// The system clipboard. Completions run later on the interface thread.
class Clipboard {
  public:
    virtual ~Clipboard() = default;
    // Writes plain text to the clipboard; `done` receives whether the write succeeded.
    virtual void copyText(std::string_view text, std::function<void(bool written)> done) = 0;
};

} // namespace zorpa::platform
