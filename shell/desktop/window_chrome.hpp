#pragma once

#include <optional>
#include <string>

#include <gtk/gtk.h>
#include <webkit/webkit.h>

#include "shell/desktop/gobject_ptr.hpp"
#include "shell/desktop/shell_config.hpp"
#include "shell/desktop/signal_connections.hpp"

namespace zorpa::desktop {

// The window around the page: the window controls floating over the page's header, which the
// page keeps clear of through two CSS variables; the drag regions' move and maximise; the press
// that takes the page's tooltip down until the pointer moves; the window centred on the screen
// once it has its size.
class WindowChrome {
  public:
    // The inset sheet goes into `content` at once, so that the page's first layout has it.
    WindowChrome(const WindowSettings &settings, WebKitUserContentManager *content,
                 const std::string &origin);
    ~WindowChrome();
    WindowChrome(const WindowChrome &) = delete;
    WindowChrome &operator=(const WindowChrome &) = delete;

    // The controls' look, for every window of the display.
    static void installStyle(GdkDisplay *display);

    // Lays `view` and the controls into `window` and follows its presses and first frames.
    void attach(GtkWindow *window, WebKitWebView *view);

    // Moves the window with the press that is still down; the error when there is none.
    std::optional<std::string> beginMove();
    void toggleMaximize();

  private:
    bool measureInsets();
    void installInsetSheet();
    bool centreOnScreen();

    static gboolean onPointerEvent(GtkEventControllerLegacy *, GdkEvent *event, gpointer self);
    static gboolean onQueryTooltip(GtkWidget *view, int, int, gboolean, GtkTooltip *,
                                   gpointer self);
    static gboolean onTick(GtkWidget *, GdkFrameClock *, gpointer self);
    static void onControlsChanged(WindowChrome *self);
    static void onWindowDestroyed(WindowChrome *self);

    const WindowSettings &settings_;
    WebKitUserContentManager *content_;
    std::string allowPattern_;
    Owned<WebKitUserStyleSheet, webkit_user_style_sheet_unref> insetSheet_;

    // Until the window is destroyed, and the view with it.
    GtkWindow *window_ = nullptr;
    WebKitWebView *view_ = nullptr;
    GtkWidget *controlsStart_ = nullptr;
    GtkWidget *controlsEnd_ = nullptr;
    int insetStart_ = -1;
    int insetEnd_ = -1;
    bool centred_ = false;
    guint tick_ = 0;

    // The last primary press in the window, which a drag region's move continues.
    GdkDevice *pressDevice_ = nullptr;
    guint pressButton_ = 0;
    double pressX_ = 0;
    double pressY_ = 0;
    guint32 pressTime_ = 0;
    bool pressed_ = false;
    // From a press until the pointer moves: the page's tooltip is of what was under it before.
    bool tooltipHeld_ = false;

    SignalConnections connections_;
};

} // namespace zorpa::desktop
