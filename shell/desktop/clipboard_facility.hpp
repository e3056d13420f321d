#pragma once

#include "shell/desktop/facility.hpp"
#include "shell/desktop/window_shell.hpp"

#include <cstddef>

namespace zorpa::desktop {

// "clipboard": writeText {text} puts plain text on the system's clipboard. The page's own
// clipboard call depends on WebKit seeing a user gesture, which a context-menu press is not.
class ClipboardFacility : public Facility {
  public:
    // More than any amount or summary the interface copies; longer texts are refused.
    static constexpr std::size_t maxText = 64 * 1024;

    explicit ClipboardFacility(WindowShell &shell) : shell_(shell) {}
    std::string_view name() const override { return "clipboard"; }
    void call(std::string_view command, const nlohmann::json &args, Reply reply) override;

  private:
    WindowShell &shell_;
};

} // namespace zorpa::desktop
