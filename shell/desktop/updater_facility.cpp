#include "shell/desktop/updater_facility.hpp"

namespace zorpa::desktop {

void UpdaterFacility::call(std::string_view command, const nlohmann::json &, Reply reply) {
    reply(callError("updater." + std::string(command) + " is unavailable in this build"));
}

} // namespace zorpa::desktop
