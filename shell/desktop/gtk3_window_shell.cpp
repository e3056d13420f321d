// The window shell on GTK 3 with one WebKitGTK 4.1 view, whose page screen readers can read on
// GTK 3 (GTK 4 shows them the page only from 4.14). This part makes the window, its view and
// WebKit's context with the program's data folders; what does not depend on the toolkit is the
// WebShell's, and the window's chrome a part of its own.
#include "icons_resource.h"
#include "shell/desktop/gtk3_window_chrome.hpp"
#include "shell/desktop/web_shell.hpp"
#include "shell/platform/native/gobject_ptr.hpp"

#include <filesystem>
#include <memory>

namespace zorpa::desktop {
namespace {

class Gtk3WindowShell : public WebShell {
  public:
    using WebShell::WebShell;

    bool copyText(const std::string &text) override;

  protected:
    bool openDisplay() override { return gtk_init_check(nullptr, nullptr); }
    void prepareDisplay(GdkDisplay *display) override {
        Gtk3WindowChrome::installStyle(gdk_display_get_default_screen(display), firstShade());
    }
    WebKitWebContext *webContext(const std::filesystem::path &dataDir,
                                 const std::filesystem::path &cacheDir) override;
    MovableWindow &makeChrome(WebKitUserContentManager *content) override;
    WebKitWebView *newView(WebKitSettings *settings, bool automation) override;
    void createWindow(WebKitWebView *view) override;
    std::optional<GdkRectangle> workArea(GtkWindow *window) override;

  private:
    static gboolean onCloseShortcut(GtkAccelGroup *, GObject *window, guint, GdkModifierType,
                                    gpointer);
    static void onWindowDestroyed(Gtk3WindowShell *self);
    static gboolean onKeyPressed(GtkWidget *, GdkEventKey *event, gpointer self);

    // WebKitGTK 4.1 keeps data per context rather than per network session.
    GObjectPtr<WebKitWebContext> context_;
    std::unique_ptr<Gtk3WindowChrome> chrome_;
    // Until the window is destroyed, and the view with it.
    GtkWindow *window_ = nullptr;
    // Last, so that the handlers go before what they use.
    SignalConnections connections_;
};

bool Gtk3WindowShell::copyText(const std::string &text) {
    if (!window_) {
        return false;
    }
    gtk_clipboard_set_text(gtk_widget_get_clipboard(GTK_WIDGET(window_), GDK_SELECTION_CLIPBOARD),
                           text.c_str(), -1);
    return true;
}

WebKitWebContext *Gtk3WindowShell::webContext(const std::filesystem::path &dataDir,
                                              const std::filesystem::path &cacheDir) {
    if (options().automation) {
        context_.reset(webkit_web_context_new_ephemeral());
    } else {
        GObjectPtr<WebKitWebsiteDataManager> data(WEBKIT_WEBSITE_DATA_MANAGER(g_object_new(
            WEBKIT_TYPE_WEBSITE_DATA_MANAGER, "base-data-directory", (dataDir / "webkit").c_str(),
            "base-cache-directory", cacheDir.c_str(), nullptr)));
        context_.reset(webkit_web_context_new_with_website_data_manager(data.get()));
    }
    WebKitWebContext *context = context_.get();
    allowRatesCertificate([context](GTlsCertificate *certificate, const char *host) {
        webkit_web_context_allow_tls_certificate_for_host(context, certificate, host);
    });
    return context;
}

MovableWindow &Gtk3WindowShell::makeChrome(WebKitUserContentManager *content) {
    chrome_ = std::make_unique<Gtk3WindowChrome>(content, config().origin);
    return *chrome_;
}

WebKitWebView *Gtk3WindowShell::newView(WebKitSettings *settings, bool automation) {
    return WEBKIT_WEB_VIEW(g_object_new(
        WEBKIT_TYPE_WEB_VIEW, "web-context", context_.get(), "user-content-manager", content(),
        "settings", settings, "is-controlled-by-automation", automation ? TRUE : FALSE, nullptr));
}

void Gtk3WindowShell::createWindow(WebKitWebView *view) {
    // After the load has started: loading the icon theme takes some 20 ms.
    zorpa_desktop_icons_register_resource();
    gtk_icon_theme_add_resource_path(gtk_icon_theme_get_default(), iconResourcePath);
    window_ = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
    shapeWindow(window_, view);
    // Where the system leaves placing to the program (X11), the window opens in the middle.
    gtk_window_set_position(window_, GTK_WIN_POS_CENTER);
    // Control+Q and Control+W close the window, and so end the program: the window's
    // accelerators come before the view, which the window's own handler hands keys to.
    GObjectPtr<GtkAccelGroup> accelerators(gtk_accel_group_new());
    for (guint key : {GDK_KEY_q, GDK_KEY_w}) {
        gtk_accel_group_connect(accelerators.get(), key, GDK_CONTROL_MASK, GtkAccelFlags(0),
                                g_cclosure_new(G_CALLBACK(onCloseShortcut), nullptr, nullptr));
    }
    gtk_window_add_accel_group(window_, accelerators.get());
    // The window's own handler, which hands keys to the view, runs after this one.
    connections_.connect(window_, "key-press-event", G_CALLBACK(onKeyPressed), this);
    chrome_->attach(window_, view);

    g_signal_connect_swapped(view, "close", G_CALLBACK(gtk_widget_destroy), window_);
    connections_.connect(window_, "destroy", G_CALLBACK(onWindowDestroyed), this,
                         G_CONNECT_SWAPPED);
    gtk_window_present(window_);
}

// As the close button: the window goes, the program writes what it holds and ends.
gboolean Gtk3WindowShell::onCloseShortcut(GtkAccelGroup *, GObject *window, guint, GdkModifierType,
                                          gpointer) {
    gtk_window_close(GTK_WINDOW(window));
    return TRUE;
}

std::optional<GdkRectangle> Gtk3WindowShell::workArea(GtkWindow *window) {
    GdkDisplay *display = gtk_widget_get_display(GTK_WIDGET(window));
    GdkMonitor *monitor = gdk_display_get_primary_monitor(display);
    if (monitor == nullptr && gdk_display_get_n_monitors(display) > 0) {
        monitor = gdk_display_get_monitor(display, 0);
    }
    if (monitor == nullptr) {
        return std::nullopt;
    }
    GdkRectangle area;
    gdk_monitor_get_workarea(monitor, &area);
    return area;
}

gboolean Gtk3WindowShell::onKeyPressed(GtkWidget *, GdkEventKey *event, gpointer data) {
    auto *self = static_cast<Gtk3WindowShell *>(data);
    const auto state = static_cast<GdkModifierType>(event->state);
    return self->earlyKeys().hold(event->keyval, state) ? TRUE : FALSE;
}

void Gtk3WindowShell::onWindowDestroyed(Gtk3WindowShell *self) {
    self->window_ = nullptr;
    self->windowDestroyed();
}

} // namespace

std::unique_ptr<WindowShell> createWindowShell(const ShellOptions &options) {
    return std::make_unique<Gtk3WindowShell>(options);
}

} // namespace zorpa::desktop
