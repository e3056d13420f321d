#include "shell/desktop/app_info_facility.hpp"

namespace zorpa::desktop {

void AppInfoFacility::call(std::string_view command, const nlohmann::json &, Reply reply) {
    if (command == "name") {
        reply(callValue(identity_.productName));
    } else if (command == "version") {
        reply(callValue(identity_.version));
    } else if (command == "identifier") {
        reply(callValue(identity_.identifier));
    } else {
        reply(callError("app has no command " + std::string(command)));
    }
}

} // namespace zorpa::desktop
