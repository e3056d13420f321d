#include "shell/desktop/gtk4_window_chrome.hpp"

#include <algorithm>
#include <cstdio>
#include <string>

#ifdef GDK_WINDOWING_X11
#include <gdk/x11/gdkx.h>
#endif

namespace zorpa::desktop {
namespace {

constexpr int controlsMargin = 12;

// Title buttons that sit on the page rather than on a header bar: round, with no frame.
constexpr const char *controlsCss = R"css(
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

} // namespace

WindowChrome::WindowChrome(const WindowSettings &settings, WebKitUserContentManager *content,
                           const std::string &origin)
    : settings_(settings), insets_(content, origin) {}

WindowChrome::~WindowChrome() {
    // The window may outlive this, when the program ends by a signal rather than by closing it.
    if (window_ != nullptr && tick_ != 0) {
        gtk_widget_remove_tick_callback(GTK_WIDGET(window_), tick_);
    }
}

void WindowChrome::installStyle(GdkDisplay *display, Shade shade) {
    GObjectPtr<GtkCssProvider> css(gtk_css_provider_new());
    const std::string style = std::string(controlsCss) +
                              "window.zorpa-window { background-color: " + backgroundOf(shade) +
                              "; }\n";
    gtk_css_provider_load_from_data(css.get(), style.c_str(), -1);
    gtk_style_context_add_provider_for_display(display, GTK_STYLE_PROVIDER(css.get()),
                                               GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
}

void WindowChrome::attach(GtkWindow *window, WebKitWebView *view) {
    window_ = window;
    view_ = view;
    gtk_widget_add_css_class(GTK_WIDGET(window_), "zorpa-window");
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
        gtk_widget_set_margin_start(controls, controlsMargin);
        gtk_widget_set_margin_end(controls, controlsMargin);
        gtk_overlay_add_overlay(GTK_OVERLAY(overlay), controls);
        // A right-to-left direction puts each side's controls at the other edge.
        for (const char *signal : {"notify::empty", "direction-changed"}) {
            connections_.connect(controls, signal, G_CALLBACK(onControlsChanged), this,
                                 G_CONNECT_SWAPPED);
        }
        (side == GTK_PACK_START ? controlsStart_ : controlsEnd_) = controls;
    }
    gtk_window_set_child(window_, overlay);
    // Before the page's first layout, so that its header starts clear of the controls.
    measureInsets();

    GtkEventController *pointer = gtk_event_controller_legacy_new();
    gtk_event_controller_set_propagation_phase(pointer, GTK_PHASE_CAPTURE);
    connections_.connect(pointer, "event", G_CALLBACK(onPointerEvent), this);
    tooltip_.attach(view);
    gtk_widget_add_controller(GTK_WIDGET(window_), pointer);

    // Once the first frame has given the surface its size, place it and measure the controls.
    tick_ = gtk_widget_add_tick_callback(GTK_WIDGET(window_), onTick, this, nullptr);
    connections_.connect(gtk_settings_get_default(), "notify::gtk-decoration-layout",
                         G_CALLBACK(onControlsChanged), this, G_CONNECT_SWAPPED);
    connections_.connect(window_, "destroy", G_CALLBACK(onWindowDestroyed), this,
                         G_CONNECT_SWAPPED);
}

void WindowChrome::onWindowDestroyed(WindowChrome *self) {
    self->window_ = nullptr;
    self->view_ = nullptr;
    self->tooltip_.detach();
    self->controlsStart_ = nullptr;
    self->controlsEnd_ = nullptr;
    self->tick_ = 0;
}

gboolean WindowChrome::onTick(GtkWidget *, GdkFrameClock *, gpointer data) {
    auto *self = static_cast<WindowChrome *>(data);
    if (!self->centred_) {
        self->centred_ = self->centreOnScreen();
    }
    if (self->measureInsets() && self->centred_) {
        self->tick_ = 0;
        return G_SOURCE_REMOVE;
    }
    return G_SOURCE_CONTINUE;
}

void WindowChrome::onControlsChanged(WindowChrome *self) {
    self->measureInsets();
}

// How far the page must keep its header's content from each side to clear the window controls.
bool WindowChrome::measureInsets() {
    if (!controlsStart_ || !controlsEnd_) {
        return false;
    }
    int left = 0;
    int right = 0;
    bool allocated = true;
    for (GtkWidget *side : {controlsStart_, controlsEnd_}) {
        if (gtk_window_controls_get_empty(GTK_WINDOW_CONTROLS(side))) {
            continue;
        }
        int width = gtk_widget_get_width(side);
        if (width <= 0) {
            // Not laid out yet: its natural width is what it will get.
            gtk_widget_measure(side, GTK_ORIENTATION_HORIZONTAL, -1, nullptr, &width, nullptr,
                               nullptr);
            width -= gtk_widget_get_margin_start(side) + gtk_widget_get_margin_end(side);
            allocated = false;
        }
        (liesLeft(side) ? left : right) = controlsMargin + width;
    }
    insets_.set(left, right);
    return allocated;
}

// True once placed, or when the system places windows itself.
bool WindowChrome::centreOnScreen() {
#ifdef GDK_WINDOWING_X11
    // X11 lets a program place its window; Wayland compositors place windows themselves.
    GdkSurface *surface = gtk_native_get_surface(GTK_NATIVE(window_));
    GdkDisplay *display = gdk_surface_get_display(surface);
    if (!GDK_IS_X11_DISPLAY(display)) {
        return true;
    }
    int width = gdk_surface_get_width(surface);
    int height = gdk_surface_get_height(surface);
    if (width < settings_.minWidth || height < settings_.minHeight) {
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

std::optional<std::string> WindowChrome::beginMove() {
    if (!window_ || !pressed_ || pressButton_ != GDK_BUTTON_PRIMARY || !pressDevice_) {
        return std::string("no press to move the window with");
    }
    GdkSurface *surface = gtk_native_get_surface(GTK_NATIVE(window_));
    pressed_ = false;
    gdk_toplevel_begin_move(GDK_TOPLEVEL(surface), pressDevice_, static_cast<int>(pressButton_),
                            pressX_, pressY_, pressTime_);
    return std::nullopt;
}

void WindowChrome::toggleMaximize() {
    if (!window_) {
        return;
    }
    if (gtk_window_is_maximized(window_)) {
        gtk_window_unmaximize(window_);
    } else {
        gtk_window_maximize(window_);
    }
}

gboolean WindowChrome::onPointerEvent(GtkEventControllerLegacy *, GdkEvent *event, gpointer data) {
    auto *self = static_cast<WindowChrome *>(data);
    switch (gdk_event_get_event_type(event)) {
    case GDK_BUTTON_PRESS:
        self->pressDevice_ = gdk_event_get_device(event);
        self->pressButton_ = gdk_button_event_get_button(event);
        gdk_event_get_position(event, &self->pressX_, &self->pressY_);
        self->pressTime_ = gdk_event_get_time(event);
        self->pressed_ = true;
        self->tooltip_.pressed(self->pressX_, self->pressY_);
        break;
    case GDK_BUTTON_RELEASE:
        self->pressed_ = false;
        break;
    case GDK_MOTION_NOTIFY: {
        double x = 0;
        double y = 0;
        gdk_event_get_position(event, &x, &y);
        self->tooltip_.moved(x, y);
        break;
    }
    default:
        break;
    }
    return FALSE;
}

} // namespace zorpa::desktop
