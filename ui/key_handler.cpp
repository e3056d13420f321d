#include "ui/key_handler.hpp"

#include <array>
#include <utility>

namespace zorpa::ui {

std::optional<std::string> keyboardKey(std::string_view key) {
    if (key.size() == 1 && key[0] >= '0' && key[0] <= '9')
        return std::string(key);
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 16> map{{
        {"+", "+"},
        {"-", "-"},
        {"*", "*"},
        {"x", "*"},
        {"X", "*"},
        {"/", "/"},
        {"%", "%"},
        {"(", "("},
        {")", ")"},
        {".", "."},
        {",", "."},
        {"=", "="},
        {"Enter", "="},
        {"Backspace", "back"},
        {"Escape", "clear"},
        {"Delete", "clear"},
    }};
    for (const auto &[name, id] : map)
        if (name == key)
            return std::string(id);
    return std::nullopt;
}

KeyDecision decideKey(const KeyEvent &event, bool sheetOpen) {
    if (sheetOpen || event.alt || event.inTextField)
        return {};
    if (event.control || event.command) {
        if (event.key == "c" && !event.textSelected)
            return {KeyAction::copyActive, {}};
        return {};
    }
    if (event.key == "ArrowUp")
        return {KeyAction::previous, {}};
    if (event.key == "ArrowDown")
        return {KeyAction::next, {}};
    if (auto id = keyboardKey(event.key))
        return {KeyAction::press, std::move(*id)};
    return {};
}

} // namespace zorpa::ui
