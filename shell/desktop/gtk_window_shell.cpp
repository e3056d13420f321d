// The window shell on Linux: GTK 4 with one WebKitGTK 6.0 view.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <csignal>

#include <glib-unix.h>
#include <gtk/gtk.h>
#include <libsoup/soup.h>
#include <webkit/webkit.h>
#ifdef GDK_WINDOWING_X11
#include <gdk/x11/gdkx.h>
#endif

#include "core/json_read.hpp"
#include "icons_resource.h"
#include "shell/desktop/app_info_facility.hpp"
#include "shell/desktop/bridge.hpp"
#include "shell/desktop/bridge_glue.hpp"
#include "shell/desktop/gl_renderer.hpp"
#include "shell/desktop/gtk_appearance.hpp"
#include "shell/desktop/host_storage.hpp"
#include "shell/desktop/render_path.hpp"
#include "shell/desktop/url_scope.hpp"
#include "shell/desktop/window_shell.hpp"

namespace zorpa::desktop {
namespace {

constexpr const char *kIconResourcePath = "/com/brenlow/zorpa/icons";
constexpr int kControlsMargin = 12;

// Title buttons that sit on the page rather than on a header bar: round, with no frame.
constexpr const char *kControlsCss = R"css(
windowcontrols.zorpa-controls { margin: 0; padding: 0; }
windowcontrols.zorpa-controls button {
  min-width: 24px; min-height: 24px; padding: 0; margin: 0 4px;
  border: none; border-radius: 9999px; box-shadow: none;
  background: alpha(currentColor, 0.1);
}
windowcontrols.zorpa-controls button:hover { background: alpha(currentColor, 0.15); }
windowcontrols.zorpa-controls button:active { background: alpha(currentColor, 0.3); }
windowcontrols.zorpa-controls image { -gtk-icon-size: 16px; }
)css";

std::string originOf(const char *uri) {
    if (uri == nullptr) {
        return "null";
    }
    WebKitSecurityOrigin *origin = webkit_security_origin_new_for_uri(uri);
    gchar *text = webkit_security_origin_to_string(origin);
    std::string result = text ? text : "null";
    g_free(text);
    webkit_security_origin_unref(origin);
    return result;
}

// Lets the rate sources' hosts present `certificateFile` (a local test server's) besides what the
// system trusts; nothing when no file is set.
void allowRatesCertificate(WebKitNetworkSession *session, const ShellConfig &config) {
    if (config.ratesCertificate.empty()) {
        return;
    }
    GError *error = nullptr;
    GTlsCertificate *certificate =
        g_tls_certificate_new_from_file(config.ratesCertificate.c_str(), &error);
    if (certificate == nullptr) {
        g_warning("cannot read the rates certificate %s: %s", config.ratesCertificate.c_str(),
                  error->message);
        g_error_free(error);
        return;
    }
    for (const std::string &source : config.ratesSources) {
        GUri *uri = g_uri_parse(source.c_str(), G_URI_FLAGS_NONE, nullptr);
        if (uri != nullptr && g_uri_get_host(uri) != nullptr) {
            webkit_network_session_allow_tls_certificate_for_host(session, certificate,
                                                                  g_uri_get_host(uri));
        }
        if (uri != nullptr) {
            g_uri_unref(uri);
        }
    }
    g_object_unref(certificate);
}

std::string mimeWithoutParameters(std::string_view type) {
    return std::string(type.substr(0, type.find(';')));
}

class GtkWindowShell;

// "window": the drag regions' move and maximise toggle.
class WindowFacility : public Facility {
  public:
    explicit WindowFacility(GtkWindowShell &shell) : shell_(shell) {}
    std::string_view name() const override { return "window"; }
    void call(std::string_view command, const nlohmann::json &args, Reply reply) override;

  private:
    GtkWindowShell &shell_;
};

class GtkWindowShell : public WindowShell {
  public:
    explicit GtkWindowShell(ShellOptions options) : options_(options) {}
    ~GtkWindowShell() override;

    void addFacility(std::shared_ptr<Facility> facility) override {
        facilities_.push_back(std::move(facility));
    }
    void setStartupHook(std::function<void()> hook) override { startupHook_ = std::move(hook); }
    void openExternally(const std::string &url) override;
    bool copyText(const std::string &text) override;
    void prepareForRestart() override {
        if (storage_) {
            storage_->flush();
        }
    }
    std::optional<std::string> build(const ShellConfig &config) override;
    int run() override;

    std::optional<std::string> beginMove();
    void toggleMaximize();

  private:
    WebKitWebView *createView(bool automation);
    void createWindow(WebKitWebView *view);
    void installPageScript();
    void installInsetSheet();
    bool measureInsets();
    bool centreOnScreen();
    CallSource sourceOf(WebKitWebView *view) const;

    static void onSchemeRequest(WebKitURISchemeRequest *request, gpointer self);
    static gboolean onBridgeMessage(WebKitUserContentManager *, JSCValue *value,
                                    WebKitScriptMessageReply *reply, gpointer self);
    static void onStorageMessage(WebKitUserContentManager *, JSCValue *value, gpointer self);
    static void onTraceMessage(WebKitUserContentManager *, JSCValue *value, gpointer self);
    static gboolean onDecidePolicy(WebKitWebView *, WebKitPolicyDecision *decision,
                                   WebKitPolicyDecisionType type, gpointer self);
    static gboolean onContextMenu(WebKitWebView *, WebKitContextMenu *menu, WebKitHitTestResult *,
                                  gpointer);
    static gboolean onPermissionRequest(WebKitWebView *, WebKitPermissionRequest *request,
                                        gpointer);
    static void onProcessTerminated(WebKitWebView *view, WebKitWebProcessTerminationReason,
                                    gpointer);
    static gboolean onPointerEvent(GtkEventControllerLegacy *, GdkEvent *event, gpointer self);
    static void onAutomationStarted(WebKitWebContext *, WebKitAutomationSession *session,
                                    gpointer self);
    static WebKitWebView *onCreateAutomationView(WebKitAutomationSession *, gpointer self);

    ShellOptions options_;
    std::vector<std::shared_ptr<Facility>> facilities_;
    std::function<void()> startupHook_;
    std::optional<ShellConfig> config_;
    std::unique_ptr<Bridge> bridge_;
    std::unique_ptr<HostStorage> storage_;
    std::string allowPattern_;
    RenderPath renderPath_ = RenderPath::gpu;
    bool cairoChosen_ = false; // GSK_RENDERER set for the window alone

    GMainLoop *loop_ = nullptr;
    WebKitWebContext *context_ = nullptr;
    WebKitNetworkSession *session_ = nullptr;
    WebKitUserContentManager *content_ = nullptr;
    WebKitUserScript *pageScript_ = nullptr;
    WebKitUserStyleSheet *insetSheet_ = nullptr;
    GtkWindow *window_ = nullptr;
    WebKitWebView *view_ = nullptr;
    GtkWidget *controlsStart_ = nullptr;
    GtkWidget *controlsEnd_ = nullptr;
    int insetStart_ = -1;
    int insetEnd_ = -1;
    bool painted_ = false;
    bool centred_ = false;

    // The last primary press in the window, which a drag region's move continues.
    GdkDevice *pressDevice_ = nullptr;
    guint pressButton_ = 0;
    double pressX_ = 0;
    double pressY_ = 0;
    guint32 pressTime_ = 0;
    bool pressed_ = false;
};

void WindowFacility::call(std::string_view command, const nlohmann::json &, Reply reply) {
    if (command == "startDragging") {
        std::optional<std::string> error = shell_.beginMove();
        reply(error ? callError(*error) : callValue(nullptr));
    } else if (command == "toggleMaximize") {
        shell_.toggleMaximize();
        reply(callValue(nullptr));
    } else {
        reply(callError("window has no command " + std::string(command)));
    }
}

GtkWindowShell::~GtkWindowShell() {
    if (pageScript_) {
        webkit_user_script_unref(pageScript_);
    }
    if (insetSheet_) {
        webkit_user_style_sheet_unref(insetSheet_);
    }
    g_clear_object(&content_);
    g_clear_object(&session_);
    if (loop_) {
        g_main_loop_unref(loop_);
    }
}

void GtkWindowShell::openExternally(const std::string &url) {
    if (!isOpenableUrl(url)) {
        return;
    }
    g_app_info_launch_default_for_uri_async(url.c_str(), nullptr, nullptr, nullptr, nullptr);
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
    bridge_->add(std::make_shared<WindowFacility>(*this));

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
    loop_ = g_main_loop_new(nullptr, FALSE);
    // A session's end or Ctrl+C closes the program in order, so that pending writes finish.
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        g_unix_signal_add(
            signal,
            +[](gpointer loop) -> gboolean {
                g_main_loop_quit(static_cast<GMainLoop *>(loop));
                return G_SOURCE_CONTINUE;
            },
            loop_);
    }
    if (startupHook_) {
        startupHook_();
    }

    GdkDisplay *display = gdk_display_get_default();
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
    zorpa_desktop_icons_register_resource();
    gtk_icon_theme_add_resource_path(gtk_icon_theme_get_for_display(display), kIconResourcePath);
    gtk_window_set_default_icon_name(c.identity.identifier.c_str());
    GtkCssProvider *css = gtk_css_provider_new();
    gtk_css_provider_load_from_data(css, kControlsCss, -1);
    gtk_style_context_add_provider_for_display(display, GTK_STYLE_PROVIDER(css),
                                               GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    g_object_unref(css);
    followSystemAppearance();

    context_ = webkit_web_context_get_default();
    webkit_web_context_register_uri_scheme(context_, c.scheme.c_str(), onSchemeRequest, this,
                                           nullptr);
    WebKitSecurityManager *security = webkit_web_context_get_security_manager(context_);
    webkit_security_manager_register_uri_scheme_as_secure(security, c.scheme.c_str());
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, c.scheme.c_str());

    content_ = webkit_user_content_manager_new();
    g_signal_connect(content_, "script-message-with-reply-received::zorpaBridge",
                     G_CALLBACK(onBridgeMessage), this);
    g_signal_connect(content_, "script-message-received::zorpaStorage",
                     G_CALLBACK(onStorageMessage), this);
    webkit_user_content_manager_register_script_message_handler_with_reply(content_, "zorpaBridge",
                                                                           nullptr);
    webkit_user_content_manager_register_script_message_handler(content_, "zorpaStorage", nullptr);
    if (options_.traceStartup) {
        g_signal_connect(content_, "script-message-received::zorpaTrace",
                         G_CALLBACK(onTraceMessage), this);
        webkit_user_content_manager_register_script_message_handler(content_, "zorpaTrace",
                                                                    nullptr);
    }
    allowPattern_ = c.origin + "/*";
    installPageScript();
    installInsetSheet();

    if (options_.automation) {
        // The driver's session asks for the view; until then the application waits for it.
        webkit_web_context_set_automation_allowed(context_, TRUE);
        g_signal_connect(context_, "automation-started", G_CALLBACK(onAutomationStarted), this);
        return std::nullopt;
    }
    session_ = webkit_network_session_new((dataDir / "webkit").c_str(), cacheDir.c_str());
    // The load starts first, so that WebKit's processes start while the window is being made.
    WebKitWebView *view = createView(false);
    webkit_web_view_load_uri(view, c.startUrl.c_str());
    createWindow(view);
    return std::nullopt;
}

int GtkWindowShell::run() {
    g_main_loop_run(loop_);
    return 0;
}

WebKitWebView *GtkWindowShell::createView(bool automation) {
    WebKitSettings *settings = webkit_settings_new();
    webkit_settings_set_enable_developer_extras(settings, FALSE);
    webkit_settings_set_enable_back_forward_navigation_gestures(settings, FALSE);
    webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
    webkit_settings_set_enable_write_console_messages_to_stdout(
        settings, automation || options_.traceStartup);
    if (renderPath_ == RenderPath::cpu) {
        webkit_settings_set_hardware_acceleration_policy(settings,
                                                         WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
    }
    WebKitNetworkSession *session = automation ? webkit_network_session_new_ephemeral() : session_;
    auto *view = WEBKIT_WEB_VIEW(
        g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context_, "network-session", session,
                     "user-content-manager", content_, "settings", settings,
                     "is-controlled-by-automation", automation ? TRUE : FALSE, nullptr));
    if (automation) {
        g_object_unref(session);
    }
    g_object_unref(settings);
    // Under automation WebKit gives the view a session of its own: the view's, not the one passed.
    allowRatesCertificate(webkit_web_view_get_network_session(view), *config_);
    g_signal_connect(view, "decide-policy", G_CALLBACK(onDecidePolicy), this);
    g_signal_connect(view, "context-menu", G_CALLBACK(onContextMenu), this);
    g_signal_connect(view, "permission-request", G_CALLBACK(onPermissionRequest), this);
    g_signal_connect(view, "web-process-terminated", G_CALLBACK(onProcessTerminated), this);
    g_signal_connect(view, "create",
                     G_CALLBACK(+[](WebKitWebView *, WebKitNavigationAction *,
                                    gpointer) -> GtkWidget * { return nullptr; }),
                     nullptr);
    return view;
}

void GtkWindowShell::createWindow(WebKitWebView *view) {
    const WindowSettings &w = config_->window;
    view_ = view;
    window_ = GTK_WINDOW(gtk_window_new());
    gtk_window_set_title(window_, w.title.c_str());
    gtk_window_set_default_size(window_, w.width, w.height);
    gtk_widget_set_size_request(GTK_WIDGET(window_), w.minWidth, w.minHeight);
    gtk_window_set_resizable(window_, TRUE);
    gtk_window_set_decorated(window_, TRUE);

    // An empty, hidden title bar: the page reaches the top edge and the controls float over it.
    GtkWidget *titlebar = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 0);
    gtk_widget_set_visible(titlebar, FALSE);
    gtk_window_set_titlebar(window_, titlebar);

    GtkWidget *overlay = gtk_overlay_new();
    gtk_overlay_set_child(GTK_OVERLAY(overlay), GTK_WIDGET(view));
    for (GtkPackType side : {GTK_PACK_START, GTK_PACK_END}) {
        GtkWidget *controls = gtk_window_controls_new(side);
        gtk_widget_add_css_class(controls, "zorpa-controls");
        gtk_widget_set_halign(controls, side == GTK_PACK_START ? GTK_ALIGN_START : GTK_ALIGN_END);
        gtk_widget_set_valign(controls, GTK_ALIGN_START);
        gtk_widget_set_margin_top(controls, 16);
        gtk_widget_set_margin_start(controls, kControlsMargin);
        gtk_widget_set_margin_end(controls, kControlsMargin);
        gtk_overlay_add_overlay(GTK_OVERLAY(overlay), controls);
        g_signal_connect_swapped(controls, "notify::empty",
                                 G_CALLBACK(+[](GtkWindowShell *self) { self->measureInsets(); }),
                                 this);
        (side == GTK_PACK_START ? controlsStart_ : controlsEnd_) = controls;
    }
    gtk_window_set_child(window_, overlay);
    // Before the page's first layout, so that its header starts clear of the controls.
    measureInsets();

    GtkEventController *pointer = gtk_event_controller_legacy_new();
    gtk_event_controller_set_propagation_phase(pointer, GTK_PHASE_CAPTURE);
    g_signal_connect(pointer, "event", G_CALLBACK(onPointerEvent), this);
    gtk_widget_add_controller(GTK_WIDGET(window_), pointer);

    g_signal_connect_swapped(view, "close", G_CALLBACK(gtk_window_destroy), window_);
    g_signal_connect_swapped(window_, "destroy", G_CALLBACK(g_main_loop_quit), loop_);
    // Once the first frame has given the surface its size, place it and measure the controls.
    gtk_widget_add_tick_callback(
        GTK_WIDGET(window_),
        +[](GtkWidget *, GdkFrameClock *, gpointer data) -> gboolean {
            auto *self = static_cast<GtkWindowShell *>(data);
            if (!self->centred_) {
                self->centred_ = self->centreOnScreen();
            }
            return self->measureInsets() && self->centred_ ? G_SOURCE_REMOVE : G_SOURCE_CONTINUE;
        },
        this, nullptr);
    g_signal_connect_swapped(gtk_settings_get_default(), "notify::gtk-decoration-layout",
                             G_CALLBACK(+[](GtkWindowShell *self) { self->measureInsets(); }),
                             this);
    gtk_window_present(window_);
    // The window has its renderer now; programs started from here (a browser) choose their own.
    if (cairoChosen_) {
        g_unsetenv("GSK_RENDERER");
    }
}

// How far the page must keep its header's content from each side to clear the window controls.
bool GtkWindowShell::measureInsets() {
    if (!controlsStart_ || !controlsEnd_) {
        return false;
    }
    int extent[2] = {0, 0};
    bool allocated = true;
    GtkWidget *sides[2] = {controlsStart_, controlsEnd_};
    for (int i = 0; i < 2; ++i) {
        if (gtk_window_controls_get_empty(GTK_WINDOW_CONTROLS(sides[i]))) {
            continue;
        }
        int width = gtk_widget_get_width(sides[i]);
        if (width <= 0) {
            // Not laid out yet: its natural width is what it will get.
            gtk_widget_measure(sides[i], GTK_ORIENTATION_HORIZONTAL, -1, nullptr, &width, nullptr,
                               nullptr);
            width -= gtk_widget_get_margin_start(sides[i]) + gtk_widget_get_margin_end(sides[i]);
            allocated = false;
        }
        extent[i] = kControlsMargin + width;
    }
    if (extent[0] != insetStart_ || extent[1] != insetEnd_) {
        insetStart_ = extent[0];
        insetEnd_ = extent[1];
        installInsetSheet();
    }
    return allocated;
}

void GtkWindowShell::installInsetSheet() {
    if (insetSheet_) {
        webkit_user_content_manager_remove_style_sheet(content_, insetSheet_);
        webkit_user_style_sheet_unref(insetSheet_);
    }
    char css[160];
    std::snprintf(css, sizeof css, ":root{--zorpa-controls-start:%dpx;--zorpa-controls-end:%dpx}",
                  insetStart_ < 0 ? 0 : insetStart_, insetEnd_ < 0 ? 0 : insetEnd_);
    const char *allow[] = {allowPattern_.c_str(), nullptr};
    insetSheet_ = webkit_user_style_sheet_new(css, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                              WEBKIT_USER_STYLE_LEVEL_USER, allow, nullptr);
    webkit_user_content_manager_add_style_sheet(content_, insetSheet_);
}

// Built again after every change of the stored items, so that a reload starts from them too.
void GtkWindowShell::installPageScript() {
    if (pageScript_) {
        webkit_user_content_manager_remove_script(content_, pageScript_);
        webkit_user_script_unref(pageScript_);
    }
    std::string source =
        bridgeScript(config_->origin, config_->identity.version, storage_->itemsJson(),
                     options_.traceStartup, config_->ratesSources, options_.startSum);
    const char *allow[] = {allowPattern_.c_str(), nullptr};
    pageScript_ =
        webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                               WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, allow, nullptr);
    webkit_user_content_manager_add_script(content_, pageScript_);
}

// True once placed, or when the system places windows itself.
bool GtkWindowShell::centreOnScreen() {
#ifdef GDK_WINDOWING_X11
    // X11 lets a program place its window; Wayland compositors place windows themselves.
    GdkSurface *surface = gtk_native_get_surface(GTK_NATIVE(window_));
    GdkDisplay *display = gdk_surface_get_display(surface);
    if (!GDK_IS_X11_DISPLAY(display)) {
        return true;
    }
    int width = gdk_surface_get_width(surface);
    int height = gdk_surface_get_height(surface);
    if (width < config_->window.minWidth || height < config_->window.minHeight) {
        return false;
    }
    GdkMonitor *monitor = gdk_display_get_monitor_at_surface(display, surface);
    if (!monitor) {
        return true;
    }
    GdkRectangle area;
    gdk_monitor_get_geometry(monitor, &area);
    int scale = gdk_surface_get_scale_factor(surface);
    int x = std::max(area.x, area.x + (area.width - width) / 2);
    int y = std::max(area.y, area.y + (area.height - height) / 2);
    XMoveWindow(gdk_x11_display_get_xdisplay(display), gdk_x11_surface_get_xid(surface), x * scale,
                y * scale);
#endif
    return true;
}

std::optional<std::string> GtkWindowShell::beginMove() {
    if (!window_ || !pressed_ || pressButton_ != GDK_BUTTON_PRIMARY || !pressDevice_) {
        return std::string("no press to move the window with");
    }
    GdkSurface *surface = gtk_native_get_surface(GTK_NATIVE(window_));
    pressed_ = false;
    gdk_toplevel_begin_move(GDK_TOPLEVEL(surface), pressDevice_, static_cast<int>(pressButton_),
                            pressX_, pressY_, pressTime_);
    return std::nullopt;
}

void GtkWindowShell::toggleMaximize() {
    if (!window_) {
        return;
    }
    if (gtk_window_is_maximized(window_)) {
        gtk_window_unmaximize(window_);
    } else {
        gtk_window_maximize(window_);
    }
}

CallSource GtkWindowShell::sourceOf(WebKitWebView *view) const {
    std::string label = view != nullptr && view == view_ ? config_->window.label : std::string();
    return CallSource{label, originOf(view ? webkit_web_view_get_uri(view) : nullptr)};
}

void GtkWindowShell::onSchemeRequest(WebKitURISchemeRequest *request, gpointer data) {
    auto *self = static_cast<GtkWindowShell *>(data);
    const ShellConfig &c = *self->config_;
    const Asset *asset = nullptr;
    if (originOf(webkit_uri_scheme_request_get_uri(request)) == c.origin) {
        asset = c.assets.resolve(webkit_uri_scheme_request_get_path(request));
    }
    std::optional<std::string> bytes = asset ? decompress(*asset) : std::nullopt;
    if (!bytes) {
        GError *error =
            g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "not a file of the interface");
        webkit_uri_scheme_request_finish_error(request, error);
        g_error_free(error);
        return;
    }
    auto *owned = new std::string(std::move(*bytes));
    GBytes *body = g_bytes_new_with_free_func(
        owned->data(), owned->size(), [](gpointer p) { delete static_cast<std::string *>(p); },
        owned);
    GInputStream *stream = g_memory_input_stream_new_from_bytes(body);
    WebKitURISchemeResponse *response =
        webkit_uri_scheme_response_new(stream, static_cast<gint64>(g_bytes_get_size(body)));
    webkit_uri_scheme_response_set_status(response, 200, "OK");
    webkit_uri_scheme_response_set_content_type(response,
                                                mimeWithoutParameters(asset->mimeType).c_str());
    SoupMessageHeaders *headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    soup_message_headers_append(headers, "Content-Type", std::string(asset->mimeType).c_str());
    soup_message_headers_append(headers, "X-Content-Type-Options", "nosniff");
    if (isPage(*asset)) {
        soup_message_headers_append(headers, "Content-Security-Policy", c.contentPolicy.c_str());
    }
    webkit_uri_scheme_response_set_http_headers(response, headers);
    webkit_uri_scheme_request_finish_with_response(request, response);
    g_object_unref(response);
    g_object_unref(stream);
    g_bytes_unref(body);
}

gboolean GtkWindowShell::onBridgeMessage(WebKitUserContentManager *, JSCValue *value,
                                         WebKitScriptMessageReply *reply, gpointer data) {
    auto *self = static_cast<GtkWindowShell *>(data);
    gchar *text = jsc_value_to_json(value, 0);
    auto read = core::readJsonUnordered(text ? text : "");
    g_free(text);
    if (!read) {
        const std::string why = "a host call is a JSON object: " + read.error().message;
        webkit_script_message_reply_return_error_message(reply, why.c_str());
        return TRUE;
    }
    const nlohmann::json &message = read.value();
    JSCContext *js = JSC_CONTEXT(g_object_ref(jsc_value_get_context(value)));
    webkit_script_message_reply_ref(reply);
    self->bridge_->handle(self->sourceOf(self->view_), message, [reply, js](CallResult result) {
        if (result.ok()) {
            std::string json = result.value().dump();
            JSCValue *answer = jsc_value_new_from_json(js, json.c_str());
            webkit_script_message_reply_return_value(reply, answer);
            g_object_unref(answer);
        } else {
            webkit_script_message_reply_return_error_message(reply, result.error().c_str());
        }
        webkit_script_message_reply_unref(reply);
        g_object_unref(js);
    });
    return TRUE;
}

void GtkWindowShell::onStorageMessage(WebKitUserContentManager *, JSCValue *value, gpointer data) {
    auto *self = static_cast<GtkWindowShell *>(data);
    CallSource source = self->sourceOf(self->view_);
    if (source.windowLabel != self->config_->permissions.windowLabel() ||
        source.origin != self->config_->permissions.origin()) {
        return;
    }
    gchar *text = jsc_value_to_json(value, 0);
    // {"op", "key", "value"}: the value is at most what the item file holds.
    auto read = core::readJsonUnordered(text ? text : "", {HostStorage::kMaxFileBytes, 4, 8});
    g_free(text);
    if (!read) {
        std::fprintf(stderr, "zorpa: a storage message is refused: %s\n",
                     read.error().message.c_str());
        return;
    }
    nlohmann::json &message = read.value();
    if (!message.is_object() || !message.contains("op") || !message.contains("key") ||
        !message["key"].is_string()) {
        return;
    }
    const std::string key = message["key"].get<std::string>();
    if (message["op"] == "set" && message.contains("value") && message["value"].is_string()) {
        if (auto error = self->storage_->set(key, message["value"].get<std::string>())) {
            std::fprintf(stderr, "zorpa: %s\n", error->c_str());
            return;
        }
    } else if (message["op"] == "remove") {
        self->storage_->remove(key);
    } else {
        return;
    }
    // The search the program started with is the page's once: a reload shows what was stored.
    self->options_.startSum.clear();
    self->installPageScript();
}

void GtkWindowShell::onTraceMessage(WebKitUserContentManager *, JSCValue *value, gpointer data) {
    auto *self = static_cast<GtkWindowShell *>(data);
    if (self->painted_) {
        return;
    }
    self->painted_ = true;
    // The page's time of its first paint; the time the message came where it sends none.
    std::int64_t now = jsc_value_is_number(value)
                           ? static_cast<std::int64_t>(jsc_value_to_double(value) * 1000.0)
                           : g_get_real_time();
    std::fprintf(stderr, "zorpa: first paint at %.3f ms since the epoch, %.1f ms after start\n",
                 static_cast<double>(now) / 1000.0,
                 static_cast<double>(now - self->options_.startedAtUs) / 1000.0);
    std::fflush(stderr);
    if (self->options_.exitAfterPaint) {
        g_timeout_add(
            1000,
            +[](gpointer loop) -> gboolean {
                g_main_loop_quit(static_cast<GMainLoop *>(loop));
                return G_SOURCE_REMOVE;
            },
            self->loop_);
    }
}

// The page stays on the interface's own origin; links meant for a new window, or clicked with
// Ctrl or Shift, go to the system's browser when their scheme is one the opener takes.
gboolean GtkWindowShell::onDecidePolicy(WebKitWebView *, WebKitPolicyDecision *decision,
                                        WebKitPolicyDecisionType type, gpointer data) {
    auto *self = static_cast<GtkWindowShell *>(data);
    if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) {
        return FALSE;
    }
    WebKitNavigationAction *action = webkit_navigation_policy_decision_get_navigation_action(
        WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    const char *uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    const std::string target = uri ? uri : "";
    const guint modifiers = webkit_navigation_action_get_modifiers(action);
    const bool primaryClick =
        webkit_navigation_action_get_navigation_type(action) ==
            WEBKIT_NAVIGATION_TYPE_LINK_CLICKED &&
        webkit_navigation_action_get_mouse_button(action) == GDK_BUTTON_PRIMARY &&
        (modifiers & (GDK_META_MASK | GDK_ALT_MASK)) == 0;
    const bool newWindow = type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION ||
                           (modifiers & (GDK_CONTROL_MASK | GDK_SHIFT_MASK)) != 0;
    if (primaryClick && newWindow && isOpenableUrl(target)) {
        self->openExternally(target);
        webkit_policy_decision_ignore(decision);
        return TRUE;
    }
    if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION ||
        (originOf(uri) != self->config_->origin && target != "about:blank")) {
        webkit_policy_decision_ignore(decision);
        return TRUE;
    }
    return FALSE;
}

// No back, forward, reload or inspector entries: the window is an application, not a browser.
gboolean GtkWindowShell::onContextMenu(WebKitWebView *, WebKitContextMenu *menu,
                                       WebKitHitTestResult *, gpointer) {
    for (guint i = webkit_context_menu_get_n_items(menu); i-- > 0;) {
        WebKitContextMenuItem *item = webkit_context_menu_get_item_at_position(menu, i);
        switch (webkit_context_menu_item_get_stock_action(item)) {
        case WEBKIT_CONTEXT_MENU_ACTION_GO_BACK:
        case WEBKIT_CONTEXT_MENU_ACTION_GO_FORWARD:
        case WEBKIT_CONTEXT_MENU_ACTION_STOP:
        case WEBKIT_CONTEXT_MENU_ACTION_RELOAD:
        case WEBKIT_CONTEXT_MENU_ACTION_INSPECT_ELEMENT:
        case WEBKIT_CONTEXT_MENU_ACTION_OPEN_LINK_IN_NEW_WINDOW:
        case WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_LINK_TO_DISK:
        case WEBKIT_CONTEXT_MENU_ACTION_OPEN_IMAGE_IN_NEW_WINDOW:
        case WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_IMAGE_TO_DISK:
        case WEBKIT_CONTEXT_MENU_ACTION_COPY_IMAGE_URL_TO_CLIPBOARD:
        case WEBKIT_CONTEXT_MENU_ACTION_COPY_LINK_TO_CLIPBOARD:
            webkit_context_menu_remove(menu, item);
            break;
        default:
            break;
        }
    }
    // Separators left alone make no menu.
    bool onlySeparators = true;
    for (guint i = 0; i < webkit_context_menu_get_n_items(menu); ++i) {
        onlySeparators = onlySeparators && webkit_context_menu_item_is_separator(
                                               webkit_context_menu_get_item_at_position(menu, i));
    }
    return onlySeparators ? TRUE : FALSE;
}

// The interface asks for no device, location or notification access; none is granted.
gboolean GtkWindowShell::onPermissionRequest(WebKitWebView *, WebKitPermissionRequest *request,
                                             gpointer) {
    webkit_permission_request_deny(request);
    return TRUE;
}

void GtkWindowShell::onProcessTerminated(WebKitWebView *view,
                                         WebKitWebProcessTerminationReason reason, gpointer) {
    if (reason != WEBKIT_WEB_PROCESS_TERMINATED_BY_API) {
        webkit_web_view_reload(view);
    }
}

gboolean GtkWindowShell::onPointerEvent(GtkEventControllerLegacy *, GdkEvent *event,
                                        gpointer data) {
    auto *self = static_cast<GtkWindowShell *>(data);
    switch (gdk_event_get_event_type(event)) {
    case GDK_BUTTON_PRESS:
        self->pressDevice_ = gdk_event_get_device(event);
        self->pressButton_ = gdk_button_event_get_button(event);
        gdk_event_get_position(event, &self->pressX_, &self->pressY_);
        self->pressTime_ = gdk_event_get_time(event);
        self->pressed_ = true;
        // A press changes the page under a still pointer (a sheet opens, the keypad folds), and
        // WebKit only updates its tooltip when the pointer moves: the old one would stay.
        if (self->view_) {
            gtk_widget_set_has_tooltip(GTK_WIDGET(self->view_), FALSE);
        }
        break;
    case GDK_BUTTON_RELEASE:
        self->pressed_ = false;
        break;
    default:
        break;
    }
    return FALSE;
}

void GtkWindowShell::onAutomationStarted(WebKitWebContext *, WebKitAutomationSession *session,
                                         gpointer data) {
    auto *self = static_cast<GtkWindowShell *>(data);
    WebKitApplicationInfo *info = webkit_application_info_new();
    webkit_application_info_set_name(info, self->config_->identity.productName.c_str());
    unsigned major = 0, minor = 0, micro = 0;
    std::sscanf(self->config_->identity.version.c_str(), "%u.%u.%u", &major, &minor, &micro);
    webkit_application_info_set_version(info, major, minor, micro);
    webkit_automation_session_set_application_info(session, info);
    webkit_application_info_unref(info);
    g_signal_connect(session, "create-web-view", G_CALLBACK(onCreateAutomationView), self);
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
