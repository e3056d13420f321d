#include "shell/desktop/opener_facility.hpp"

#include "shell/desktop/url_scope.hpp"

namespace zorpa::desktop {

void OpenerFacility::call(std::string_view command, const nlohmann::json &args, Reply reply) {
    if (command != "openUrl") {
        reply(callError("opener has no command " + std::string(command)));
        return;
    }
    // The permission set checked the address already; the opener checks again on its own.
    auto url = args.contains("url") && args["url"].is_string() ? args["url"].get<std::string>()
                                                               : std::string();
    if (!isOpenableUrl(url)) {
        reply(callError("opener.openUrl is not allowed for this address"));
        return;
    }
    shell_.openExternally(url);
    reply(callValue(nullptr));
}

} // namespace zorpa::desktop
