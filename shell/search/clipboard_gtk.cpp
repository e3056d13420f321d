// The clipboard through GDK, which speaks X11's selections and Wayland's data devices.
#include "shell/search/clipboard.hpp"

#include <gtk/gtk.h>

namespace zorpa::search {

namespace {

// Null until the first copy, and when no display opens.
GdkClipboard *opened = nullptr;

GdkClipboard *desktopClipboard() {
    static bool tried = false;
    if (!tried) {
        tried = true;
        GdkDisplay *display = gtk_init_check() ? gdk_display_get_default() : nullptr;
        opened = display ? gdk_display_get_clipboard(display) : nullptr;
    }
    return opened;
}

} // namespace

bool Clipboard::copy(const std::string &text) {
    GdkClipboard *clipboard = desktopClipboard();
    if (!clipboard)
        return false;
    gdk_clipboard_set_text(clipboard, text.c_str());
    return true;
}

bool Clipboard::holding() const {
    return opened && gdk_clipboard_is_local(opened);
}

} // namespace zorpa::search
