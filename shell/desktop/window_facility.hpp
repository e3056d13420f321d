#pragma once

#include "shell/desktop/facility.hpp"
#include "shell/desktop/window_chrome.hpp"

namespace zorpa::desktop {

// "window": the drag regions' move and maximise toggle.
class WindowFacility : public Facility {
  public:
    explicit WindowFacility(WindowChrome &chrome) : chrome_(chrome) {}
    std::string_view name() const override { return "window"; }
    void call(std::string_view command, const nlohmann::json &args, Reply reply) override;

  private:
    WindowChrome &chrome_;
};

} // namespace zorpa::desktop
