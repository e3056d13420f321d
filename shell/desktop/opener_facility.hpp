#pragma once

#include "shell/desktop/facility.hpp"
#include "shell/desktop/window_shell.hpp"

namespace zorpa::desktop {

// "opener": openUrl {url} hands an http, https, mailto or tel address to the system.
class OpenerFacility : public Facility {
  public:
    explicit OpenerFacility(WindowShell &shell) : shell_(shell) {}
    std::string_view name() const override { return "opener"; }
    void call(std::string_view command, const nlohmann::json &args, Reply reply) override;

  private:
    WindowShell &shell_;
};

} // namespace zorpa::desktop
