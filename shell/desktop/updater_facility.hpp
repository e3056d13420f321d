#pragma once

#include "shell/desktop/facility.hpp"
#include "shell/desktop/shell_config.hpp"

namespace zorpa::desktop {

// "updater": check, download, install, downloadAndInstall. Until the updater is linked in,
// every command answers that updates are unavailable, which the interface treats as a failed
// check.
class UpdaterFacility : public Facility {
  public:
    std::string_view name() const override { return "updater"; }
    void call(std::string_view command, const nlohmann::json &args, Reply reply) override;
    void configure(const ShellConfig &config) override { settings_ = config.updater; }

  private:
    UpdaterSettings settings_;
};

} // namespace zorpa::desktop
