#pragma once

#include "ports/result.hpp"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace zorpa::platform {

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

// The desktop shell's updater. Completions run later on the interface thread.
class Updates {
  public:
    virtual ~Updates() = default;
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
