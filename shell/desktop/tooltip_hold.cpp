#include "shell/desktop/tooltip_hold.hpp"

namespace zorpa::desktop {

void TooltipHold::attach(WebKitWebView *view) {
    view_ = view;
    connections_.connect(view, "query-tooltip", G_CALLBACK(onQueryTooltip), this);
}

void TooltipHold::pressed(double x, double y) {
    x_ = x;
    y_ = y;
    held_ = true;
    if (view_) {
        gtk_widget_set_has_tooltip(GTK_WIDGET(view_), FALSE);
    }
}

void TooltipHold::moved(double x, double y) {
    held_ = held_ && x == x_ && y == y_;
}

gboolean TooltipHold::onQueryTooltip(GtkWidget *view, int, int, gboolean, GtkTooltip *,
                                     gpointer data) {
    if (static_cast<TooltipHold *>(data)->held_) {
        g_signal_stop_emission_by_name(view, "query-tooltip");
    }
    return FALSE;
}

} // namespace zorpa::desktop
