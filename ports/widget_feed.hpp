#pragma once

#include <string_view>

namespace zorpa::platform {

// The home-screen widget of a native host.
class WidgetFeed {
  public:
    virtual ~WidgetFeed() = default;
    // Sends the home-screen widget its document; nothing outside a native host.
    virtual void pushWidgetFeed(std::string_view feedJson) = 0;
};

} // namespace zorpa::platform
