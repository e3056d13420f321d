// The window shell on Linux: GTK 4 with one WebKitGTK 6.0 view. This part makes the window and
// its view and runs them; the scheme, the page's messages, the view's policy and the window's
// chrome are parts of their own.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <csignal>

#include <glib-unix.h>
#include <gtk/gtk.h>
#include <webkit/webkit.h>

#include "icons_resource.h"
#include "shell/desktop/app_info_facility.hpp"
#include "shell/desktop/asset_scheme.hpp"
#include "shell/desktop/bridge.hpp"
#include "shell/desktop/early_keys.hpp"
#include "shell/desktop/gl_renderer.hpp"
#include "shell/desktop/gobject_ptr.hpp"
#include "shell/desktop/gtk_appearance.hpp"
#include "shell/desktop/host_storage.hpp"
#include "shell/desktop/page_messages.hpp"
#include "shell/desktop/render_path.hpp"
#include "shell/desktop/signal_connections.hpp"
#include "shell/desktop/view_policy.hpp"
#include "shell/desktop/window_chrome.hpp"
#include "shell/desktop/window_facility.hpp"
#include "shell/desktop/window_shell.hpp"

namespace zorpa::desktop {
namespace {

constexpr const char *kIconResourcePath = "/com/brenlow/zorpa/icons";

// Lets the rate sources' hosts present `certificateFile` (a local test server's) besides what the
// system trusts; nothing when no file is set.
void allowRatesCertificate(WebKitNetworkSession *session, const ShellConfig &config) {
    if (config.ratesCertificate.empty()) {
        return;
    }
    g_autoptr(GError) error = nullptr;
    GObjectPtr<GTlsCertificate> certificate(
        g_tls_certificate_new_from_file(config.ratesCertificate.c_str(), &error));
    if (!certificate) {
        g_warning("cannot read the rates certificate %s: %s", config.ratesCertificate.c_str(),
                  error->message);
        return;
    }
    for (const std::string &source : config.ratesSources) {
        Owned<GUri, g_uri_unref> uri(g_uri_parse(source.c_str(), G_URI_FLAGS_NONE, nullptr));
        if (uri && g_uri_get_host(uri.get()) != nullptr) {
            webkit_network_session_allow_tls_certificate_for_host(session, certificate.get(),
                                                                  g_uri_get_host(uri.get()));
        }
    }
}

gboolean quitLoop(gpointer loop) {
    g_main_loop_quit(static_cast<GMainLoop *>(loop));
    return G_SOURCE_CONTINUE;
}

class GtkWindowShell : public WindowShell {
  public:
    explicit GtkWindowShell(ShellOptions options) : options_(std::move(options)) {}
    ~GtkWindowShell() override;

    void addFacility(std::shared_ptr<Facility> facility) override {
        facilities_.push_back(std::move(facility));
    }
    void setStartupHook(std::function<void()> hook) override { startupHook_ = std::move(hook); }
    void openExternally(const std::string &url) override { desktop::openExternally(url); }
    bool copyText(const std::string &text) override;
    void prepareForRestart() override {
        if (storage_) {
            storage_->flush();
        }
        if (firstScreen_) {
            firstScreen_->flush();
        }
    }
    std::optional<std::string> build(const ShellConfig &config) override;
    int run() override;

  private:
    void chooseRenderPath(GdkDisplay *display);
    WebKitWebView *createView(bool automation);
    void createWindow(WebKitWebView *view);

    static void onWindowDestroyed(GtkWindowShell *self);
    static void onAutomationStarted(WebKitWebContext *, WebKitAutomationSession *session,
                                    gpointer self);
    static WebKitWebView *onCreateAutomationView(WebKitAutomationSession *, gpointer self);

    ShellOptions options_;
    std::vector<std::shared_ptr<Facility>> facilities_;
    std::function<void()> startupHook_;
    std::optional<ShellConfig> config_;
    std::unique_ptr<Bridge> bridge_;
    std::unique_ptr<HostStorage> storage_;
    std::unique_ptr<FirstScreen> firstScreen_;
    EarlyKeys earlyKeys_;
    RenderPath renderPath_ = RenderPath::gpu;
    bool cairoChosen_ = false; // GSK_RENDERER set for the window alone

    Owned<GMainLoop, g_main_loop_unref> loop_;
    std::vector<guint> signalSources_;
    WebKitWebContext *context_ = nullptr; // the default one, which lives as long as the program
    GObjectPtr<WebKitNetworkSession> session_;
    std::unique_ptr<PageMessages> page_;
    std::unique_ptr<WindowChrome> chrome_;
    std::unique_ptr<ViewPolicy> policy_;
    // Until the window is destroyed, and the view with it.
    GtkWindow *window_ = nullptr;
    WebKitWebView *view_ = nullptr;
    // Last, so that the handlers go before what they use.
    SignalConnections connections_;
};

GtkWindowShell::~GtkWindowShell() {
    for (guint source : signalSources_) {
        g_source_remove(source);
    }
}

bool GtkWindowShell::copyText(const std::string &text) {
    if (!window_) {
        return false;
    }
    gdk_clipboard_set_text(gtk_widget_get_clipboard(GTK_WIDGET(window_)), text.c_str());
    return true;
}

std::optional<std::string> GtkWindowShell::build(const ShellConfig &config) {
    if (!gtk_init_check()) {
        return std::string("cannot open a display");
    }
    config_.emplace(config);
    const ShellConfig &c = *config_;
    // The identifier names the window to the desktop (Wayland app id, X11 class), which finds
    // the installed .desktop file of the same name.
    g_set_prgname(c.identity.identifier.c_str());
    g_set_application_name(c.identity.productName.c_str());

    bridge_ = std::make_unique<Bridge>(c.permissions);
    for (const auto &facility : facilities_) {
        facility->configure(c);
        bridge_->add(facility);
    }
    bridge_->add(std::make_shared<AppInfoFacility>(c.identity));

    const std::filesystem::path dataDir =
        std::filesystem::path(g_get_user_data_dir()) / c.identity.identifier;
    const std::filesystem::path cacheDir =
        std::filesystem::path(g_get_user_cache_dir()) / c.identity.identifier;
    storage_ = std::make_unique<HostStorage>(storageFileOf(c.identity.identifier));
    if (storage_->loadError()) {
        std::fprintf(stderr, "zorpa: %s\n", storage_->loadError()->c_str());
    }

    // A plain main loop rather than a GtkApplication: the program has one window, no actions
    // and no single-instance rule, and registering on the session bus only delays the start.
    loop_.reset(g_main_loop_new(nullptr, FALSE));
    // A session's end or Ctrl+C closes the program in order, so that pending writes finish.
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        signalSources_.push_back(g_unix_signal_add(signal, quitLoop, loop_.get()));
    }
    if (startupHook_) {
        startupHook_();
    }

    GdkDisplay *display = gdk_display_get_default();
    chooseRenderPath(display);
    WindowChrome::installStyle(display);
    followSystemAppearance();

    // A start with a sum of its own shows none: the kept screen would show another sum first.
    const Asset *startPage = c.assets.find(kStartPage);
    firstScreen_ = std::make_unique<FirstScreen>(
        cacheDir / "first-screen.html",
        pageKeyOf(startPage ? startPage->compressed : std::string_view()),
        startPage != nullptr && options_.startSum.empty());
    context_ = webkit_web_context_get_default();
    serveAssets(context_, c, firstScreen_.get());
    page_ = std::make_unique<PageMessages>(
        c, options_, *bridge_, *storage_, *firstScreen_, earlyKeys_, [this] { return view_; },
        loop_.get());
    chrome_ = std::make_unique<WindowChrome>(c.window, page_->content(), c.origin);
    bridge_->add(std::make_shared<WindowFacility>(*chrome_));
    policy_ = std::make_unique<ViewPolicy>(c.origin);

    if (options_.automation) {
        // The driver's session asks for the view; until then the application waits for it.
        webkit_web_context_set_automation_allowed(context_, TRUE);
        connections_.connect(context_, "automation-started", G_CALLBACK(onAutomationStarted), this);
        return std::nullopt;
    }
    session_.reset(webkit_network_session_new((dataDir / "webkit").c_str(), cacheDir.c_str()));
    // The load starts first, so that WebKit's processes start while the window is being made.
    WebKitWebView *view = createView(false);
    webkit_web_view_load_uri(view, c.startUrl.c_str());
    createWindow(view);
    return std::nullopt;
}

void GtkWindowShell::chooseRenderPath(GdkDisplay *display) {
    const std::int64_t probeStart = g_get_monotonic_time();
    const std::optional<std::string> renderer = glRendererOf(display);
    renderPath_ = renderPathFor(renderer);
    // GTK's own GL renderer on a software rasterizer costs about 70 MiB and gains nothing over
    // cairo for a page painted on the CPU. GTK reads the choice when the window is first shown.
    if (renderPath_ == RenderPath::cpu && g_getenv("GSK_RENDERER") == nullptr) {
        g_setenv("GSK_RENDERER", "cairo", TRUE);
        cairoChosen_ = true;
    }
    if (options_.traceStartup) {
        std::fprintf(stderr,
                     "zorpa: OpenGL renderer %s (asked in %.1f ms): the page is drawn on the %s\n",
                     renderer ? renderer->c_str() : "(none)",
                     static_cast<double>(g_get_monotonic_time() - probeStart) / 1000.0,
                     renderPath_ == RenderPath::gpu ? "GPU" : "CPU");
    }
}

int GtkWindowShell::run() {
    g_main_loop_run(loop_.get());
    return 0;
}

WebKitWebView *GtkWindowShell::createView(bool automation) {
    GObjectPtr<WebKitSettings> settings =
        viewSettings(automation || options_.traceStartup, renderPath_);
    GObjectPtr<WebKitNetworkSession> ephemeral(automation ? webkit_network_session_new_ephemeral()
                                                          : nullptr);
    auto *view = WEBKIT_WEB_VIEW(
        g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context_, "network-session",
                     automation ? ephemeral.get() : session_.get(), "user-content-manager",
                     page_->content(), "settings", settings.get(), "is-controlled-by-automation",
                     automation ? TRUE : FALSE, nullptr));
    // Under automation WebKit gives the view a session of its own: the view's, not the one passed.
    allowRatesCertificate(webkit_web_view_get_network_session(view), *config_);
    policy_->applyTo(view);
    return view;
}

void GtkWindowShell::createWindow(WebKitWebView *view) {
    const WindowSettings &w = config_->window;
    // After the load has started: loading the icon theme takes some 20 ms.
    zorpa_desktop_icons_register_resource();
    gtk_icon_theme_add_resource_path(
        gtk_icon_theme_get_for_display(gtk_widget_get_display(GTK_WIDGET(view))),
        kIconResourcePath);
    gtk_window_set_default_icon_name(config_->identity.identifier.c_str());
    view_ = view;
    window_ = GTK_WINDOW(gtk_window_new());
    gtk_window_set_title(window_, w.title.c_str());
    gtk_window_set_default_size(window_, w.width, w.height);
    gtk_widget_set_size_request(GTK_WIDGET(window_), w.minWidth, w.minHeight);
    gtk_window_set_resizable(window_, TRUE);
    earlyKeys_.attach(window_, view);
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

void GtkWindowShell::onWindowDestroyed(GtkWindowShell *self) {
    self->window_ = nullptr;
    self->view_ = nullptr;
    g_main_loop_quit(self->loop_.get());
}

void GtkWindowShell::onAutomationStarted(WebKitWebContext *, WebKitAutomationSession *session,
                                         gpointer data) {
    auto *self = static_cast<GtkWindowShell *>(data);
    Owned<WebKitApplicationInfo, webkit_application_info_unref> info(webkit_application_info_new());
    webkit_application_info_set_name(info.get(), self->config_->identity.productName.c_str());
    unsigned major = 0, minor = 0, micro = 0;
    std::sscanf(self->config_->identity.version.c_str(), "%u.%u.%u", &major, &minor, &micro);
    webkit_application_info_set_version(info.get(), major, minor, micro);
    webkit_automation_session_set_application_info(session, info.get());
    self->connections_.connect(session, "create-web-view", G_CALLBACK(onCreateAutomationView),
                               self);
}

WebKitWebView *GtkWindowShell::onCreateAutomationView(WebKitAutomationSession *, gpointer data) {
    auto *self = static_cast<GtkWindowShell *>(data);
    if (self->window_) {
        // The program has one window: a later session, after the last one ended with a page
        // that died, drives the same view.
        return self->view_;
    }
    WebKitWebView *view = self->createView(true);
    webkit_web_view_load_uri(view, self->config_->startUrl.c_str());
    self->createWindow(view);
    return view;
}

} // namespace

std::unique_ptr<WindowShell> createWindowShell(const ShellOptions &options) {
    return std::make_unique<GtkWindowShell>(options);
}

} // namespace zorpa::desktop
