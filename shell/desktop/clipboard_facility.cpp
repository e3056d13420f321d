#include "shell/desktop/clipboard_facility.hpp"

#include <string>

namespace zorpa::desktop {

void ClipboardFacility::call(std::string_view command, const nlohmann::json &args, Reply reply) {
    if (command != "writeText") {
        reply(callError("clipboard has no command " + std::string(command)));
        return;
    }
    const nlohmann::json *text = args.contains("text") ? &args["text"] : nullptr;
    if (text == nullptr || !text->is_string()) {
        reply(callError("clipboard.writeText takes a text"));
        return;
    }
    if (text->get_ref<const std::string &>().size() > maxText) {
        reply(callError("clipboard.writeText takes at most 64 KiB"));
        return;
    }
    if (!shell_.copyText(text->get<std::string>())) {
        reply(callError("the clipboard is not available"));
        return;
    }
    reply(callValue(nullptr));
}

} // namespace zorpa::desktop
