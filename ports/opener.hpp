#pragma once

#include <string_view>

namespace zorpa::platform {

// Opens addresses outside the interface.
class Opener {
  public:
    virtual ~Opener() = default;
    // Opens a URL outside the interface, giving the opened page no handle on it; never fails.
    virtual void openExternal(std::string_view url) = 0;
};

} // namespace zorpa::platform
