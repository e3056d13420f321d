#include "shell/desktop/early_keys.hpp"

#include "ui/key_handler.hpp"

#include <algorithm>
#include <array>
#include <nlohmann/json.hpp>
#include <utility>

namespace zorpa::desktop {
namespace {

constexpr std::size_t maxHeld = 100;

// GDK's keys without a character, by the names the DOM gives them.
constexpr std::array<std::pair<guint, const char *>, 10> namedKeys{{
    {GDK_KEY_BackSpace, "Backspace"},
    {GDK_KEY_Delete, "Delete"},
    {GDK_KEY_KP_Delete, "Delete"},
    {GDK_KEY_Return, "Enter"},
    {GDK_KEY_KP_Enter, "Enter"},
    {GDK_KEY_Escape, "Escape"},
    {GDK_KEY_Up, "ArrowUp"},
    {GDK_KEY_KP_Up, "ArrowUp"},
    {GDK_KEY_Down, "ArrowDown"},
    {GDK_KEY_KP_Down, "ArrowDown"},
}};

// The DOM name of a key, or empty for one it has no name for here.
std::string domName(guint keyval) {
    for (const auto &[named, name] : namedKeys) {
        if (named == keyval) {
            return name;
        }
    }
    const gunichar c = gdk_keyval_to_unicode(keyval);
    if (c < 0x20 || c == 0x7f) {
        return {};
    }
    char text[8] = {};
    g_unichar_to_utf8(c, text);
    return text;
}

} // namespace

void EarlyKeys::follow(WebKitWebView *view) {
    // The view lives as long as the window, and this as long as the program.
    g_signal_connect(view, "load-changed", G_CALLBACK(onLoadChanged), this);
}

void EarlyKeys::onLoadChanged(WebKitWebView *, WebKitLoadEvent event, gpointer data) {
    if (event == WEBKIT_LOAD_FINISHED) {
        static_cast<EarlyKeys *>(data)->holding_ = false;
    }
}

std::string EarlyKeys::heldName(guint keyval, GdkModifierType state) {
    if ((state & (GDK_CONTROL_MASK | altMask | GDK_SUPER_MASK | GDK_META_MASK)) != 0) {
        return {};
    }
    // The interface's own keys, as the engine names them.
    static const std::vector<std::string> held = ui::heldKeys();
    std::string name = domName(keyval);
    if (std::find(held.begin(), held.end(), name) == held.end()) {
        return {};
    }
    return name;
}

bool EarlyKeys::hold(guint keyval, GdkModifierType state) {
    if (!holding_) {
        return false;
    }
    std::string name = heldName(keyval, state);
    if (name.empty()) {
        return false;
    }
    if (held_.size() < maxHeld) {
        held_.push_back(std::move(name));
    }
    return true;
}

std::string EarlyKeys::take() {
    holding_ = false;
    nlohmann::json keys = nlohmann::json::array();
    for (const std::string &key : held_) {
        keys.push_back({{"key", key}});
    }
    held_.clear();
    return keys.dump();
}

} // namespace zorpa::desktop
