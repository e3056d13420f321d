#pragma once

#include "ports/clipboard.hpp"
#include "ports/haptics.hpp"
#include "ports/opener.hpp"
#include "ports/review.hpp"
#include "ports/share.hpp"
#include "ports/updates.hpp"
#include "ports/widget_feed.hpp"

#include <string>

namespace zorpa::platform {

// Which kind of host the interface runs in and what it offers; fixed for the run.
struct HostFlags {
    bool inDesktopShell = false;
    bool inNativeHost = false;
    bool inAnyHost = false;
    bool onIos = false;
    bool onAndroid = false;
    bool onMacWebView = false;
    bool hapticsAvailable = false;
    bool shareAvailable = false;
};

// Everything one host offers the screens: its flags and version, and each facility's port.
class Host : public Clipboard,
             public Share,
             public Opener,
             public Haptics,
             public Review,
             public WidgetFeed,
             public Updates {
  public:
    ~Host() override = default;
    // The flags worked out once when the interface loaded.
    virtual const HostFlags &flags() const = 0;
    // The version of the program the interface runs in, when that program has one of its own
    // (the desktop shell); empty otherwise.
    virtual const std::string &programVersion() const = 0;
};

} // namespace zorpa::platform
