#include "shell/desktop/gtk3_window_chrome.hpp"

#include "core/translate.hpp"

#include <string>
#include <string_view>

namespace zorpa::desktop {
namespace {

constexpr int controlsMargin = 12;

// Window buttons that sit on the page rather than on a header bar: round, with no frame.
// Without a compositor GTK 3 frames the window with a solid border of its own, which GTK 4
// does not; the page reaches the window's edges as there.
constexpr const char *controlsCss = R"css(
window.zorpa-window.solid-csd decoration { padding: 0; border: none; box-shadow: none; }
.zorpa-controls button {
  min-width: 24px; min-height: 24px; padding: 0; margin: 0 4px;
  border: none; border-radius: 9999px; box-shadow: none; background-image: none;
  background-color: alpha(currentColor, 0.1);
}
.zorpa-controls button:hover { background-color: alpha(currentColor, 0.15); }
.zorpa-controls button:active { background-color: alpha(currentColor, 0.3); }
)css";

struct Control {
    std::string_view name; // as gtk-decoration-layout names it
    const char *icon;
    std::string_view label; // what a screen reader says, in English
    void (*press)(GtkWindow *);
};

void toggleMaximized(GtkWindow *window) {
    if (gtk_window_is_maximized(window)) {
        gtk_window_unmaximize(window);
    } else {
        gtk_window_maximize(window);
    }
}

constexpr Control windowControls[] = {
    {"minimize", "window-minimize-symbolic", core::translatable("Minimize"), gtk_window_iconify},
    {"maximize", "window-maximize-symbolic", core::translatable("Maximize"), toggleMaximized},
    {"close", "window-close-symbolic", core::translatable("Close"), gtk_window_close},
};

void onControlClicked(GtkButton *button, gpointer press) {
    GtkWidget *window = gtk_widget_get_toplevel(GTK_WIDGET(button));
    if (GTK_IS_WINDOW(window)) {
        reinterpret_cast<void (*)(GtkWindow *)>(press)(GTK_WINDOW(window));
    }
}

// Fills `box` with the buttons one side of the layout names ("minimize,maximize,close").
void addControls(GtkWidget *box, std::string_view names) {
    while (!names.empty()) {
        const std::size_t comma = names.find(',');
        const std::string_view name = names.substr(0, comma);
        names = comma == std::string_view::npos ? std::string_view() : names.substr(comma + 1);
        for (const Control &control : windowControls) {
            if (control.name != name) {
                continue;
            }
            GtkWidget *button = gtk_button_new_from_icon_name(control.icon, GTK_ICON_SIZE_MENU);
            gtk_widget_set_can_focus(button, FALSE);
            gtk_widget_set_valign(button, GTK_ALIGN_CENTER);
            gtk_widget_set_name(button, control.icon);
            atk_object_set_name(gtk_widget_get_accessible(button), core::tr(control.label).c_str());
            g_signal_connect(button, "clicked", G_CALLBACK(onControlClicked),
                             reinterpret_cast<gpointer>(control.press));
            gtk_container_add(GTK_CONTAINER(box), button);
            gtk_widget_show(button);
        }
    }
}

// The maximise button of a maximised window restores it, and shows and says so.
void showMaximized(GtkWidget *controls, bool maximized) {
    GList *children = gtk_container_get_children(GTK_CONTAINER(controls));
    for (GList *child = children; child != nullptr; child = child->next) {
        GtkWidget *button = GTK_WIDGET(child->data);
        if (std::string_view(gtk_widget_get_name(button)) == windowControls[1].icon) {
            const char *icon = maximized ? "window-restore-symbolic" : windowControls[1].icon;
            gtk_button_set_image(GTK_BUTTON(button),
                                 gtk_image_new_from_icon_name(icon, GTK_ICON_SIZE_MENU));
            const std::string label =
                maximized ? core::tr("Restore") : core::tr(windowControls[1].label);
            atk_object_set_name(gtk_widget_get_accessible(button), label.c_str());
        }
    }
    g_list_free(children);
}

} // namespace

Gtk3WindowChrome::Gtk3WindowChrome(WebKitUserContentManager *content, const std::string &origin)
    : insets_(content, origin) {}

void Gtk3WindowChrome::installStyle(GdkScreen *screen, Shade shade) {
    GObjectPtr<GtkCssProvider> css(gtk_css_provider_new());
    const std::string style = std::string(controlsCss) +
                              "window.zorpa-window { background-color: " + backgroundOf(shade) +
                              "; }\n";
    gtk_css_provider_load_from_data(css.get(), style.c_str(), -1, nullptr);
    gtk_style_context_add_provider_for_screen(screen, GTK_STYLE_PROVIDER(css.get()),
                                              GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
}

void Gtk3WindowChrome::attach(GtkWindow *window, WebKitWebView *view) {
    window_ = window;
    view_ = view;
    // An empty, hidden title bar: the page reaches the top edge and the buttons float over it.
    GtkWidget *titlebar = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 0);
    gtk_window_set_titlebar(window_, titlebar);
    gtk_style_context_add_class(gtk_widget_get_style_context(GTK_WIDGET(window_)), "zorpa-window");

    GtkWidget *overlay = gtk_overlay_new();
    gtk_container_add(GTK_CONTAINER(overlay), GTK_WIDGET(view));
    for (GtkWidget **side : {&controlsStart_, &controlsEnd_}) {
        GtkWidget *controls = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 0);
        gtk_style_context_add_class(gtk_widget_get_style_context(controls), "zorpa-controls");
        gtk_widget_set_halign(controls, side == &controlsStart_ ? GTK_ALIGN_START : GTK_ALIGN_END);
        gtk_widget_set_valign(controls, GTK_ALIGN_START);
        gtk_widget_set_margin_top(controls, 16);
        gtk_widget_set_margin_start(controls, controlsMargin);
        gtk_widget_set_margin_end(controls, controlsMargin);
        gtk_overlay_add_overlay(GTK_OVERLAY(overlay), controls);
        // A right-to-left direction puts each side's buttons at the other edge.
        for (const char *signal : {"size-allocate", "direction-changed"}) {
            connections_.connect(controls, signal, G_CALLBACK(onControlsMoved), this,
                                 G_CONNECT_SWAPPED);
        }
        *side = controls;
    }
    fillControls();
    gtk_container_add(GTK_CONTAINER(window_), overlay);
    gtk_widget_show(GTK_WIDGET(view));
    gtk_widget_show(controlsStart_);
    gtk_widget_show(controlsEnd_);
    gtk_widget_show(overlay);
    // Before the page's first layout, so that its header starts clear of the buttons.
    measureInsets();

    // Before WebKit's own handlers, which take the presses on the page.
    for (const char *signal :
         {"button-press-event", "button-release-event", "motion-notify-event"}) {
        connections_.connect(view, signal, G_CALLBACK(onViewEvent), this);
    }
    tooltip_.attach(view);
    connections_.connect(gtk_settings_get_default(), "notify::gtk-decoration-layout",
                         G_CALLBACK(onLayoutChanged), this, G_CONNECT_SWAPPED);
    connections_.connect(window_, "window-state-event", G_CALLBACK(onWindowState), this);
    connections_.connect(window_, "destroy", G_CALLBACK(onWindowDestroyed), this,
                         G_CONNECT_SWAPPED);
}

gboolean Gtk3WindowChrome::onWindowState(GtkWidget *, GdkEventWindowState *event, gpointer data) {
    auto *self = static_cast<Gtk3WindowChrome *>(data);
    if ((event->changed_mask & GDK_WINDOW_STATE_MAXIMIZED) != 0 && self->controlsStart_) {
        const bool maximized = (event->new_window_state & GDK_WINDOW_STATE_MAXIMIZED) != 0;
        showMaximized(self->controlsStart_, maximized);
        showMaximized(self->controlsEnd_, maximized);
    }
    return FALSE;
}

// The buttons in the desktop's order, "menu:minimize,maximize,close" (no menu: the page has its
// own).
void Gtk3WindowChrome::fillControls() {
    gchar *setting = nullptr;
    g_object_get(gtk_settings_get_default(), "gtk-decoration-layout", &setting, nullptr);
    const GCharPtr layout(setting);
    const std::string_view text = layout ? layout.get() : ":minimize,maximize,close";
    const std::size_t colon = text.find(':');
    const std::string_view start = colon == std::string_view::npos ? text : text.substr(0, colon);
    const std::string_view end =
        colon == std::string_view::npos ? std::string_view() : text.substr(colon + 1);
    for (GtkWidget *controls : {controlsStart_, controlsEnd_}) {
        GList *children = gtk_container_get_children(GTK_CONTAINER(controls));
        for (GList *child = children; child != nullptr; child = child->next) {
            gtk_widget_destroy(GTK_WIDGET(child->data));
        }
        g_list_free(children);
    }
    addControls(controlsStart_, start);
    addControls(controlsEnd_, end);
}

void Gtk3WindowChrome::onLayoutChanged(Gtk3WindowChrome *self) {
    if (self->window_) {
        self->fillControls();
        self->measureInsets();
    }
}

void Gtk3WindowChrome::onControlsMoved(Gtk3WindowChrome *self) {
    self->measureInsets();
}

void Gtk3WindowChrome::onWindowDestroyed(Gtk3WindowChrome *self) {
    self->window_ = nullptr;
    self->view_ = nullptr;
    self->tooltip_.detach();
    self->controlsStart_ = nullptr;
    self->controlsEnd_ = nullptr;
}

// How far the page must keep its header's content from each side to clear the buttons.
void Gtk3WindowChrome::measureInsets() {
    if (!controlsStart_ || !controlsEnd_) {
        return;
    }
    int left = 0;
    int right = 0;
    for (GtkWidget *side : {controlsStart_, controlsEnd_}) {
        GList *children = gtk_container_get_children(GTK_CONTAINER(side));
        const bool empty = children == nullptr;
        g_list_free(children);
        if (empty) {
            continue;
        }
        int width = gtk_widget_get_allocated_width(side);
        if (width <= 1) {
            // Not laid out yet: its natural width, margins and all, is what it will get.
            gtk_widget_get_preferred_width(side, nullptr, &width);
            width -= gtk_widget_get_margin_start(side) + gtk_widget_get_margin_end(side);
        }
        (liesLeft(side) ? left : right) = controlsMargin + width;
    }
    insets_.set(left, right);
}

std::optional<std::string> Gtk3WindowChrome::beginMove() {
    if (!window_ || !pressed_ || pressButton_ != GDK_BUTTON_PRIMARY) {
        return std::string("no press to move the window with");
    }
    pressed_ = false;
    gtk_window_begin_move_drag(window_, static_cast<int>(pressButton_),
                               static_cast<int>(pressRootX_), static_cast<int>(pressRootY_),
                               pressTime_);
    return std::nullopt;
}

void Gtk3WindowChrome::toggleMaximize() {
    if (window_) {
        toggleMaximized(window_);
    }
}

gboolean Gtk3WindowChrome::onViewEvent(GtkWidget *, GdkEvent *event, gpointer data) {
    auto *self = static_cast<Gtk3WindowChrome *>(data);
    switch (event->type) {
    case GDK_BUTTON_PRESS:
        self->pressButton_ = event->button.button;
        self->pressRootX_ = event->button.x_root;
        self->pressRootY_ = event->button.y_root;
        self->pressTime_ = event->button.time;
        self->pressed_ = true;
        self->tooltip_.pressed(self->pressRootX_, self->pressRootY_);
        break;
    case GDK_BUTTON_RELEASE:
        self->pressed_ = false;
        break;
    case GDK_MOTION_NOTIFY:
        self->tooltip_.moved(event->motion.x_root, event->motion.y_root);
        break;
    default:
        break;
    }
    return FALSE;
}

} // namespace zorpa::desktop
