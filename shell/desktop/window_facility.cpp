#include "shell/desktop/window_facility.hpp"

namespace zorpa::desktop {

void WindowFacility::call(std::string_view command, const nlohmann::json &, Reply reply) {
    if (command == "startDragging") {
        std::optional<std::string> error = window_.beginMove();
        reply(error ? callError(*error) : callValue(nullptr));
    } else if (command == "toggleMaximize") {
        window_.toggleMaximize();
        reply(callValue(nullptr));
    } else {
        reply(callError("window has no command " + std::string(command)));
    }
}

} // namespace zorpa::desktop
