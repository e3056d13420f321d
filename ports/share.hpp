#pragma once

#include <functional>
#include <string_view>

namespace zorpa::platform {

// The system's share facility. Completions run later on the interface thread.
class Share {
  public:
    virtual ~Share() = default;
    // Offers the text to the share facility; `done` receives true only when it was shared.
    virtual void shareText(std::string_view text, std::function<void(bool shared)> done) = 0;
};

} // namespace zorpa::platform
