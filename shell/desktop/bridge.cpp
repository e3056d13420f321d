#include "shell/desktop/bridge.hpp"

#include <algorithm>

namespace zorpa::desktop {

void Bridge::handle(const CallSource &source, const nlohmann::json &message,
                    const Reply &reply) const {
    if (!message.is_object() || !message.contains("facility") || !message.contains("command") ||
        !message["facility"].is_string() || !message["command"].is_string()) {
        reply(callError("a host call names a facility and a command"));
        return;
    }
    const std::string facility = message["facility"].get<std::string>();
    const std::string command = message["command"].get<std::string>();
    // A reference, not a copy: copying walks the arguments recursively.
    static const nlohmann::json none = nlohmann::json::object();
    auto given = message.find("args");
    const nlohmann::json &args = given == message.end() || given->is_null() ? none : *given;
    if (!args.is_object()) {
        reply(callError("the arguments of a host call are an object"));
        return;
    }
    if (auto refused = permissions_.refusal(source, facility, command, args)) {
        reply(callError(*refused));
        return;
    }
    auto target = std::find_if(facilities_.begin(), facilities_.end(),
                               [&](const auto &f) { return f->name() == facility; });
    if (target == facilities_.end()) {
        reply(callError(facility + " is not available"));
        return;
    }
    (*target)->call(command, args, reply);
}

} // namespace zorpa::desktop
