#include "shell/desktop/early_keys.hpp"

#include <nlohmann/json.hpp>

namespace zorpa::desktop {
namespace {

constexpr std::size_t kMaxHeld = 100;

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
    if ((state & (GDK_CONTROL_MASK | kAltMask | GDK_SUPER_MASK | GDK_META_MASK)) != 0) {
        return {};
    }
    switch (keyval) {
    case GDK_KEY_BackSpace:
        return "Backspace";
    case GDK_KEY_Delete:
    case GDK_KEY_KP_Delete:
        return "Delete";
    case GDK_KEY_Return:
    case GDK_KEY_KP_Enter:
        return "Enter";
    case GDK_KEY_Escape:
        return "Escape";
    case GDK_KEY_Up:
    case GDK_KEY_KP_Up:
        return "ArrowUp";
    case GDK_KEY_Down:
    case GDK_KEY_KP_Down:
        return "ArrowDown";
    default:
        break;
    }
    const gunichar c = gdk_keyval_to_unicode(keyval);
    if (c < 0x20 || c == 0x7f) {
        return {};
    }
    char text[8] = {};
    g_unichar_to_utf8(c, text);
    return text;
}

bool EarlyKeys::hold(guint keyval, GdkModifierType state) {
    if (!holding_) {
        return false;
    }
    std::string name = heldName(keyval, state);
    if (name.empty()) {
        return false;
    }
    if (held_.size() < kMaxHeld) {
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
