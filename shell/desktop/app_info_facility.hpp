#pragma once

#include "shell/desktop/facility.hpp"
#include "shell/desktop/shell_config.hpp"

namespace zorpa::desktop {

// "app": name, version and identifier of the program.
class AppInfoFacility : public Facility {
  public:
    explicit AppInfoFacility(AppIdentity identity) : identity_(std::move(identity)) {}
    std::string_view name() const override { return "app"; }
    void call(std::string_view command, const nlohmann::json &args, Reply reply) override;

  private:
    AppIdentity identity_;
};

} // namespace zorpa::desktop
