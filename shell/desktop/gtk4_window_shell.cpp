// The window shell on GTK 4 with one WebKitGTK 6.0 view. This part makes the window, its view
// and WebKit's network session; what does not depend on the toolkit is the WebShell's, and the
// window's chrome a part of its own.
#include "icons_resource.h"
#include "shell/desktop/gtk4_window_chrome.hpp"
#include "shell/desktop/web_shell.hpp"
#include "shell/platform/native/gobject_ptr.hpp"

#include <filesystem>
#include <memory>

#ifdef GDK_WINDOWING_X11
#include <gdk/x11/gdkx.h>
#endif

namespace zorpa::desktop {
namespace {

class Gtk4WindowShell : public WebShell {
  public:
    using WebShell::WebShell;

    bool copyText(const std::string &text) override;

  protected:
    bool openDisplay() override { return gtk_init_check(); }
    void prepareDisplay(GdkDisplay *display) override;
    WebKitWebContext *webContext(const std::filesystem::path &dataDir,
                                 const std::filesystem::path &cacheDir) override;
    MovableWindow &makeChrome(WebKitUserContentManager *content) override;
    WebKitWebView *newView(WebKitSettings *settings, bool automation) override;
    void createWindow(WebKitWebView *view) override;
    std::optional<GdkRectangle> workArea(GtkWindow *window) override;

  private:
    static void onWindowDestroyed(Gtk4WindowShell *self);
    static gboolean onCloseShortcut(GtkWidget *window, GVariant *, gpointer);
    static gboolean onKeyPressed(GtkEventControllerKey *, guint keyval, guint,
                                 GdkModifierType state, gpointer self);

    bool cairoChosen_ = false; // GSK_RENDERER set for the window alone
    GObjectPtr<WebKitNetworkSession> session_;
    std::unique_ptr<WindowChrome> chrome_;
    // Until the window is destroyed, and the view with it.
    GtkWindow *window_ = nullptr;
    // Last, so that the handlers go before what they use.
    SignalConnections connections_;
};

bool Gtk4WindowShell::copyText(const std::string &text) {
    if (!window_) {
        return false;
    }
    gdk_clipboard_set_text(gtk_widget_get_clipboard(GTK_WIDGET(window_)), text.c_str());
    return true;
}

void Gtk4WindowShell::prepareDisplay(GdkDisplay *display) {
    // GTK's own GL renderer on a software rasterizer costs about 70 MiB and gains nothing over
    // cairo for a page painted on the CPU. GTK reads the choice when the window is first shown.
    if (renderPath() == RenderPath::cpu && g_getenv("GSK_RENDERER") == nullptr) {
        g_setenv("GSK_RENDERER", "cairo", TRUE);
        cairoChosen_ = true;
    }
    WindowChrome::installStyle(display, firstShade());
}

WebKitWebContext *Gtk4WindowShell::webContext(const std::filesystem::path &dataDir,
                                              const std::filesystem::path &cacheDir) {
    if (!options().automation) {
        session_.reset(webkit_network_session_new((dataDir / "webkit").c_str(), cacheDir.c_str()));
    }
    return webkit_web_context_get_default();
}

MovableWindow &Gtk4WindowShell::makeChrome(WebKitUserContentManager *content) {
    chrome_ = std::make_unique<WindowChrome>(config().window, content, config().origin);
    return *chrome_;
}

WebKitWebView *Gtk4WindowShell::newView(WebKitSettings *settings, bool automation) {
    GObjectPtr<WebKitNetworkSession> ephemeral(automation ? webkit_network_session_new_ephemeral()
                                                          : nullptr);
    auto *view = WEBKIT_WEB_VIEW(g_object_new(
        WEBKIT_TYPE_WEB_VIEW, "web-context", webkit_web_context_get_default(), "network-session",
        automation ? ephemeral.get() : session_.get(), "user-content-manager", content(),
        "settings", settings, "is-controlled-by-automation", automation ? TRUE : FALSE, nullptr));
    // Under automation WebKit gives the view a session of its own: the view's, not the one passed.
    WebKitNetworkSession *session = webkit_web_view_get_network_session(view);
    allowRatesCertificate([session](GTlsCertificate *certificate, const char *host) {
        webkit_network_session_allow_tls_certificate_for_host(session, certificate, host);
    });
    return view;
}

void Gtk4WindowShell::createWindow(WebKitWebView *view) {
    // After the load has started: loading the icon theme takes some 20 ms.
    zorpa_desktop_icons_register_resource();
    gtk_icon_theme_add_resource_path(
        gtk_icon_theme_get_for_display(gtk_widget_get_display(GTK_WIDGET(view))), iconResourcePath);
    window_ = GTK_WINDOW(gtk_window_new());
    shapeWindow(window_, view);
    // Control+Q and Control+W close the window, and so end the program, before the view sees them.
    GtkEventController *shortcuts = gtk_shortcut_controller_new();
    gtk_event_controller_set_propagation_phase(shortcuts, GTK_PHASE_CAPTURE);
    for (const char *trigger : {"<Control>q", "<Control>w"}) {
        gtk_shortcut_controller_add_shortcut(
            GTK_SHORTCUT_CONTROLLER(shortcuts),
            gtk_shortcut_new(gtk_shortcut_trigger_parse_string(trigger),
                             gtk_callback_action_new(onCloseShortcut, nullptr, nullptr)));
    }
    gtk_widget_add_controller(GTK_WIDGET(window_), shortcuts);
    // Keys go to the early keys before the view, until the page takes them.
    GtkEventController *keys = gtk_event_controller_key_new();
    gtk_event_controller_set_propagation_phase(keys, GTK_PHASE_CAPTURE);
    connections_.connect(keys, "key-pressed", G_CALLBACK(onKeyPressed), this);
    gtk_widget_add_controller(GTK_WIDGET(window_), keys);
    gtk_window_set_decorated(window_, TRUE);
    chrome_->attach(window_, view);

    g_signal_connect_swapped(view, "close", G_CALLBACK(gtk_window_destroy), window_);
    connections_.connect(window_, "destroy", G_CALLBACK(onWindowDestroyed), this,
                         G_CONNECT_SWAPPED);
    gtk_window_present(window_);
    // The window has its renderer now; programs started from here (a browser) choose their own.
    if (cairoChosen_) {
        g_unsetenv("GSK_RENDERER");
    }
}

// As the close button: the window goes, the program writes what it holds and ends.
gboolean Gtk4WindowShell::onCloseShortcut(GtkWidget *window, GVariant *, gpointer) {
    gtk_window_close(GTK_WINDOW(window));
    return TRUE;
}

std::optional<GdkRectangle> Gtk4WindowShell::workArea(GtkWindow *window) {
    GdkDisplay *display = gtk_widget_get_display(GTK_WIDGET(window));
    GObjectPtr<GdkMonitor> monitor(
        GDK_MONITOR(g_list_model_get_item(gdk_display_get_monitors(display), 0)));
    if (!monitor) {
        return std::nullopt;
    }
    GdkRectangle area;
    gdk_monitor_get_geometry(monitor.get(), &area);
#ifdef GDK_WINDOWING_X11
    // X11 tells what the panels leave; other systems only the monitor's size.
    if (GDK_IS_X11_MONITOR(monitor.get())) {
        gdk_x11_monitor_get_workarea(monitor.get(), &area);
    }
#endif
    return area;
}

gboolean Gtk4WindowShell::onKeyPressed(GtkEventControllerKey *, guint keyval, guint,
                                       GdkModifierType state, gpointer data) {
    return static_cast<Gtk4WindowShell *>(data)->earlyKeys().hold(keyval, state) ? TRUE : FALSE;
}

void Gtk4WindowShell::onWindowDestroyed(Gtk4WindowShell *self) {
    self->window_ = nullptr;
    self->windowDestroyed();
}

} // namespace

std::unique_ptr<WindowShell> createWindowShell(const ShellOptions &options) {
    return std::make_unique<Gtk4WindowShell>(options);
}

} // namespace zorpa::desktop
