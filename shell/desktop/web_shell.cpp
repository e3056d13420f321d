#include "shell/desktop/web_shell.hpp"

#include "shell/desktop/app_info_facility.hpp"
#include "shell/desktop/asset_scheme.hpp"
#include "shell/desktop/gl_renderer.hpp"
#include "shell/desktop/gtk_appearance.hpp"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <glib-unix.h>

namespace zorpa::desktop {
namespace {

gboolean quitLoop(gpointer loop) {
    g_main_loop_quit(static_cast<GMainLoop *>(loop));
    return G_SOURCE_CONTINUE;
}

} // namespace

WebShell::~WebShell() {
    for (guint source : signalSources_) {
        g_source_remove(source);
    }
}

void WebShell::prepareForRestart() {
    if (storage_) {
        storage_->flush();
    }
    if (firstScreen_) {
        firstScreen_->flush();
    }
    if (firstPicture_) {
        firstPicture_->flush();
    }
}

std::optional<std::string> WebShell::build(const ShellConfig &config) {
    {
        std::optional<GlDriverKeptOut> withoutGl;
        if (!hasGpuRenderNode()) {
            withoutGl.emplace();
        }
        if (!openDisplay()) {
            return std::string("cannot open a display");
        }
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
    for (const auto *notice : {&storage_->heldElsewhere(), &storage_->loadError()}) {
        if (*notice) {
            std::fprintf(stderr, "zorpa: %s\n", (*notice)->c_str());
        }
    }

    // A plain main loop rather than a GtkApplication: the program has one window and no actions,
    // registering on the session bus only delays the start, and a later start finds the window
    // through a socket of its own (instance_rendezvous.hpp).
    loop_.reset(g_main_loop_new(nullptr, FALSE));
    // A session's end or Ctrl+C closes the program in order, so that pending writes finish.
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        signalSources_.push_back(g_unix_signal_add(signal, quitLoop, loop_.get()));
    }
    if (startupHook_) {
        startupHook_();
    }

    // The page's stored text, under the key the interface keeps its state in.
    std::optional<std::string> stored = storage_->get("zorpa");
    storedShade_ = storedShade(stored ? std::optional<std::string_view>(*stored) : std::nullopt);
    systemShade_ = systemShade();
    GdkDisplay *display = gdk_display_get_default();
    chooseRenderPath(display);
    prepareDisplay(display);
    followSystemAppearance();
    connections_.connect(gtk_settings_get_default(), "notify::gtk-application-prefer-dark-theme",
                         G_CALLBACK(onSystemShadeChanged), this, G_CONNECT_SWAPPED);

    // A start with a sum of its own shows none: the kept screen would show another sum first.
    const Asset *startPage = c.assets.find(startPageName);
    firstScreen_ = std::make_unique<FirstScreen>(
        cacheDir / "first-screen.html",
        pageKeyOf(startPage ? startPage->compressed : std::string_view()),
        startPage != nullptr && options_.startSum.empty());
    firstPicture_ = std::make_unique<FirstPicture>(
        cacheDir / "first-screen.png", options_.traceStartup ? options_.startedAtUs : 0);
    context_ = webContext(dataDir, cacheDir);
    serveAssets(context_, c, firstScreen_.get());
    page_ = std::make_unique<PageMessages>(
        c, options_, *bridge_, *storage_, *firstScreen_, *firstPicture_, earlyKeys_,
        [this] { return view_; }, loop_.get());
    bridge_->add(std::make_shared<WindowFacility>(makeChrome(page_->content())));
    policy_ = std::make_unique<ViewPolicy>(c.origin);

    if (options_.automation) {
        // The driver's session asks for the view; until then the application waits for it.
        webkit_web_context_set_automation_allowed(context_, TRUE);
        connections_.connect(context_, "automation-started", G_CALLBACK(onAutomationStarted), this);
        return std::nullopt;
    }
    // The load starts first, so that WebKit's processes start while the window is being made.
    WebKitWebView *view = createView(false);
    webkit_web_view_load_uri(view, c.startUrl.c_str());
    createWindow(view);
    firstPicture_->showOver(view, firstScreen_->keptKey(true));
    return std::nullopt;
}

void WebShell::chooseRenderPath(GdkDisplay *display) {
    const std::int64_t probeStart = g_get_monotonic_time();
    const std::optional<std::string> renderer =
        hasGpuRenderNode() ? glRendererOf(display) : std::nullopt;
    renderPath_ = renderPathFor(renderer);
    // A page painted on the CPU gains nothing from WebKit's DMA-BUF renderer, whose GL display
    // in this process costs some 10 ms before the window maps, and a few MiB.
    if (renderPath_ == RenderPath::cpu && g_getenv("WEBKIT_DISABLE_DMABUF_RENDERER") == nullptr) {
        g_setenv("WEBKIT_DISABLE_DMABUF_RENDERER", "1", TRUE);
    }
    if (options_.traceStartup) {
        std::fprintf(stderr,
                     "zorpa: OpenGL renderer %s (asked in %.1f ms): the page is drawn on the %s\n",
                     renderer ? renderer->c_str() : "(none)",
                     static_cast<double>(g_get_monotonic_time() - probeStart) / 1000.0,
                     renderPath_ == RenderPath::gpu ? "GPU" : "CPU");
    }
}

int WebShell::run() {
    g_main_loop_run(loop_.get());
    return 0;
}

WebKitWebView *WebShell::createView(bool automation) {
    GObjectPtr<WebKitSettings> settings =
        viewSettings(automation || options_.traceStartup, renderPath_);
    WebKitWebView *view = newView(settings.get(), automation);
    policy_->applyTo(view);
    paintBackground(view);
    return view;
}

// WebKit shows white until the page paints; the page's own background shows from the first frame.
void WebShell::paintBackground(WebKitWebView *view) const {
    GdkRGBA colour;
    if (gdk_rgba_parse(&colour, backgroundOf(firstShade()))) {
        webkit_web_view_set_background_color(view, &colour);
    }
}

// The portal's answer comes after the window has opened, and the desktop's setting may change.
void WebShell::onSystemShadeChanged(WebShell *self) {
    self->systemShade_ = systemShade();
    if (self->view_ != nullptr) {
        self->paintBackground(self->view_);
    }
}

void WebShell::allowRatesCertificate(
    const std::function<void(GTlsCertificate *, const char *)> &allow) {
    const ShellConfig &c = *config_;
    if (c.ratesCertificate.empty()) {
        return;
    }
    g_autoptr(GError) error = nullptr;
    GObjectPtr<GTlsCertificate> certificate(
        g_tls_certificate_new_from_file(c.ratesCertificate.c_str(), &error));
    if (!certificate) {
        g_warning("cannot read the rates certificate %s: %s", c.ratesCertificate.c_str(),
                  error->message);
        return;
    }
    for (const std::string &source : c.ratesSources) {
        Owned<GUri, g_uri_unref> uri(g_uri_parse(source.c_str(), G_URI_FLAGS_NONE, nullptr));
        if (uri && g_uri_get_host(uri.get()) != nullptr) {
            allow(certificate.get(), g_uri_get_host(uri.get()));
        }
    }
}

void WebShell::shapeWindow(GtkWindow *window, WebKitWebView *view) {
    const WindowSettings &w = config_->window;
    gtk_window_set_default_icon_name(config_->identity.identifier.c_str());
    window_ = window;
    view_ = view;
    gtk_window_set_title(window, w.title.c_str());
    // A screen smaller than the window (a 1080p one at 200 %) gets a window that fits it.
    const std::optional<GdkRectangle> area = workArea(window);
    gtk_window_set_default_size(window, area ? std::min(w.width, area->width) : w.width,
                                area ? std::min(w.height, area->height) : w.height);
    gtk_widget_set_size_request(GTK_WIDGET(window), w.minWidth, w.minHeight);
    gtk_window_set_resizable(window, TRUE);
    earlyKeys_.follow(view);
}

void WebShell::takeRequest(const InstanceRequest &request) {
    if (window_ == nullptr) {
        return;
    }
    if (!request.sum.empty()) {
        // As at a start with a sum: the kept screen would show another sum first.
        firstScreen_->setShown(false);
        page_->showSum(request.sum);
    }
    // The token lets the desktop raise the window and give it the focus, as for a new one.
    if (!request.activationToken.empty()) {
        gtk_window_set_startup_id(window_, request.activationToken.c_str());
    }
    gtk_window_present(window_);
}

void WebShell::windowDestroyed() {
    window_ = nullptr;
    view_ = nullptr;
    g_main_loop_quit(loop_.get());
}

void WebShell::onAutomationStarted(WebKitWebContext *, WebKitAutomationSession *session,
                                   gpointer data) {
    auto *self = static_cast<WebShell *>(data);
    Owned<WebKitApplicationInfo, webkit_application_info_unref> info(webkit_application_info_new());
    webkit_application_info_set_name(info.get(), self->config_->identity.productName.c_str());
    unsigned major = 0, minor = 0, micro = 0;
    std::sscanf(self->config_->identity.version.c_str(), "%u.%u.%u", &major, &minor, &micro);
    webkit_application_info_set_version(info.get(), major, minor, micro);
    webkit_automation_session_set_application_info(session, info.get());
    self->connections_.connect(session, "create-web-view", G_CALLBACK(onCreateAutomationView),
                               self);
}

WebKitWebView *WebShell::onCreateAutomationView(WebKitAutomationSession *, gpointer data) {
    auto *self = static_cast<WebShell *>(data);
    if (self->view_) {
        // The program has one window: a later session, after the last one ended with a page
        // that died, drives the same view.
        return self->view_;
    }
    WebKitWebView *view = self->createView(true);
    webkit_web_view_load_uri(view, self->config_->startUrl.c_str());
    self->createWindow(view);
    return view;
}

} // namespace zorpa::desktop
