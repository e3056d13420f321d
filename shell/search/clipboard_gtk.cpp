// The clipboard through GDK, which speaks X11's selections and Wayland's data devices.
#include "shell/search/clipboard.hpp"

#include <gtk/gtk.h>
#include <memory>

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
    if (!clipboard) {
        return false;
    }
    gdk_clipboard_set_text(clipboard, text.c_str());
    return true;
}

bool Clipboard::holding() const {
    return opened && gdk_clipboard_is_local(opened);
}

void Clipboard::handOver(std::function<void(bool stored)> done) {
    if (!opened) {
        done(false);
        return;
    }
    gdk_clipboard_store_async(
        opened, G_PRIORITY_DEFAULT, nullptr,
        +[](GObject *clipboard, GAsyncResult *result, gpointer data) {
            std::unique_ptr<std::function<void(bool)>> done(
                static_cast<std::function<void(bool)> *>(data));
            // Why it failed does not change what the caller does, so no error is asked for.
            (*done)(gdk_clipboard_store_finish(GDK_CLIPBOARD(clipboard), result, nullptr));
        },
        new std::function<void(bool)>(std::move(done)));
}

} // namespace zorpa::search
