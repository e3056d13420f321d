#pragma once

#include "core/result.hpp"

#include <functional>
#include <optional>
#include <string>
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

// A newer release the desktop shell's updater found; `handle` names it in later calls.
struct UpdateOffer {
    std::string version;
    std::string handle;
};

// The downloaded, verified package, which stays in the host; `handle` names it.
struct UpdatePackage {
    std::string handle;
};

// How an install ended when the program did not restart; `installed` tells whether the new
// version was put in place before the failure.
struct InstallFailure {
    std::string message;
    bool installed = false;
};

// The host's services that the screens call. Completions run later on the interface thread.
class Host {
  public:
    virtual ~Host() = default;
    // The flags worked out once when the interface loaded.
    virtual const HostFlags &flags() const = 0;
    // The version of the program the interface runs in, when that program has one of its own
    // (the desktop shell); empty otherwise.
    virtual const std::string &programVersion() const = 0;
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
    // Asks the shell's updater for a newer release; none when there is none. Fails outside the
    // desktop shell.
    virtual void
    checkForUpdate(std::function<void(Result<std::optional<UpdateOffer>, std::string>)> done) = 0;
    // Downloads and verifies the release in the host, which keeps the package.
    virtual void downloadUpdate(std::string_view update,
                                std::function<void(Result<UpdatePackage, std::string>)> done) = 0;
    // Installs the package and restarts into it; `done` runs only when that did not happen.
    virtual void installUpdate(std::string_view update, std::string_view package,
                               std::function<void(InstallFailure)> done) = 0;
};

} // namespace zorpa::platform
