#pragma once

#include <functional>
#include <string_view>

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

enum class HapticKind { tap, success };

// The host's services that the screens call. Completions run later on the interface thread.
class Host {
  public:
    virtual ~Host() = default;
    // The flags worked out once when the interface loaded.
    virtual const HostFlags &flags() const = 0;
    // Writes plain text to the clipboard; `done` receives whether the write succeeded.
    virtual void copyText(std::string_view text, std::function<void(bool written)> done) = 0;
    // Offers the text to the share facility; `done` receives true only when it was shared.
    virtual void shareText(std::string_view text, std::function<void(bool shared)> done) = 0;
    // Opens a URL outside the interface, giving the opened page no handle on it; never fails.
    virtual void openExternal(std::string_view url) = 0;
    // Tap or success feedback where the host has any; otherwise nothing.
    virtual void hapticFeedback(HapticKind kind) = 0;
    // Counts today as a day of use for the review prompt; nothing outside a native host.
    virtual void countUseDay() = 0;
    // Asks the system for a review when one is due; nothing outside a native host.
    virtual void maybeAskForReview() = 0;
    // Sends the home-screen widget its document; nothing outside a native host.
    virtual void pushWidgetFeed(std::string_view feedJson) = 0;
};

} // namespace zorpa::platform
