#pragma once

#include "ports/host.hpp"
#include "ports/result.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace zorpa::ui {

inline constexpr char installBeforeDownloadError[] = "Update.install called before Update.download";

// The interface's side of an update: check and download through the host's updater, then
// install on request. The host keeps the package; the flow holds only the handles naming it.
class UpdateFlow : public std::enable_shared_from_this<UpdateFlow> {
  public:
    // The version of the downloaded release, none when no newer release is offered; the error
    // of the check or the download otherwise.
    using Downloaded = Result<std::optional<std::string>, std::string>;

    static std::shared_ptr<UpdateFlow> create(platform::Host &host) {
        return std::shared_ptr<UpdateFlow>(new UpdateFlow(host));
    }

    // Checks for a newer release and, when there is one, downloads it.
    void downloadUpdate(std::function<void(Downloaded)> done);
    // Installs the downloaded release and restarts the program; `failed` runs with the error
    // only when that did not happen.
    void install(std::function<void(std::string error)> failed);

  private:
    explicit UpdateFlow(platform::Host &host) : host_(host) {}

    platform::Host &host_;
    std::string update_;                 // the handle of the release downloaded last
    std::optional<std::string> package_; // the handle of its bytes, until they are installed
};

} // namespace zorpa::ui
