#pragma once

#include "shell/desktop/bridge.hpp"
#include "shell/desktop/early_keys.hpp"
#include "shell/desktop/first_frame_colour.hpp"
#include "shell/desktop/first_picture.hpp"
#include "shell/desktop/first_screen.hpp"
#include "shell/desktop/host_storage.hpp"
#include "shell/desktop/page_messages.hpp"
#include "shell/desktop/render_path.hpp"
#include "shell/desktop/signal_connections.hpp"
#include "shell/desktop/toolkit.hpp"
#include "shell/desktop/view_policy.hpp"
#include "shell/desktop/window_facility.hpp"
#include "shell/desktop/window_shell.hpp"
#include "shell/platform/native/gobject_ptr.hpp"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zorpa::desktop {

// What a window shell does the same on GTK 3 and GTK 4: the bridge and its facilities, the
// stored items and the kept first screen, the main loop and its signals, the scheme, the page's
// messages, the view's policy and the driver's sessions. Each backend adds its window, the
// window's chrome and how WebKit keeps the program's data.
class WebShell : public WindowShell {
  public:
    explicit WebShell(ShellOptions options) : options_(std::move(options)) {}
    ~WebShell() override;

    void addFacility(std::shared_ptr<Facility> facility) override {
        facilities_.push_back(std::move(facility));
    }
    void setStartupHook(std::function<void()> hook) override { startupHook_ = std::move(hook); }
    void openExternally(const std::string &url) override { desktop::openExternally(url); }
    void prepareForRestart() override;
    std::optional<std::string> build(const ShellConfig &config) override;
    int run() override;
    void takeRequest(const InstanceRequest &request) override;

  protected:
    // Where the program's built-in icons are, in its resources.
    static constexpr const char *iconResourcePath = "/com/brenlow/zorpa/icons";

    // Connects to the display; false when there is none.
    virtual bool openDisplay() = 0;
    // The toolkit's settings for the window to come, once the render path is known.
    virtual void prepareDisplay(GdkDisplay *display) = 0;
    // The context every view is made in, keeping the program's data below these folders; under
    // automation nothing is kept.
    virtual WebKitWebContext *webContext(const std::filesystem::path &dataDir,
                                         const std::filesystem::path &cacheDir) = 0;
    // The window's chrome, which puts its style into `content` before the first page.
    virtual MovableWindow &makeChrome(WebKitUserContentManager *content) = 0;
    // A view of the interface with these settings, not yet loading.
    virtual WebKitWebView *newView(WebKitSettings *settings, bool automation) = 0;
    // Puts `view` into a new window with its chrome and shows it; calls windowDestroyed() once
    // that window is gone.
    virtual void createWindow(WebKitWebView *view) = 0;

    // The size of the screen's work area the window opens on, where the toolkit tells it.
    virtual std::optional<GdkRectangle> workArea(GtkWindow *window) = 0;

    // Gives the new `window` of `view` its title, sizes and icon; the early keys follow the view.
    void shapeWindow(GtkWindow *window, WebKitWebView *view);
    void windowDestroyed();
    // Lets `allow` accept the rates certificate the configuration names for each rate source's
    // host; nothing when it names none.
    void allowRatesCertificate(const std::function<void(GTlsCertificate *, const char *)> &allow);

    const ShellOptions &options() const { return options_; }
    const ShellConfig &config() const { return *config_; }
    RenderPath renderPath() const { return renderPath_; }
    // The background before the page's first paint: the stored choice, else the desktop's.
    Shade firstShade() const { return storedShade_.value_or(systemShade_); }
    EarlyKeys &earlyKeys() { return earlyKeys_; }
    WebKitUserContentManager *content() const { return page_->content(); }

  private:
    void chooseRenderPath(GdkDisplay *display);
    WebKitWebView *createView(bool automation);
    void paintBackground(WebKitWebView *view) const;

    static void onSystemShadeChanged(WebShell *self);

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
    std::unique_ptr<FirstPicture> firstPicture_;
    EarlyKeys earlyKeys_;
    RenderPath renderPath_ = RenderPath::gpu;
    std::optional<Shade> storedShade_;
    Shade systemShade_ = Shade::light;

    Owned<GMainLoop, g_main_loop_unref> loop_;
    std::vector<guint> signalSources_;
    WebKitWebContext *context_ = nullptr; // the backend's, which lives as long as the program
    std::unique_ptr<PageMessages> page_;
    std::unique_ptr<ViewPolicy> policy_;
    // Until the window is destroyed, and the view with it.
    GtkWindow *window_ = nullptr;
    WebKitWebView *view_ = nullptr;
    // Last, so that the handlers go before what they use.
    SignalConnections connections_;
};

} // namespace zorpa::desktop
