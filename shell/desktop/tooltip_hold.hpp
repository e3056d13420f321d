#pragma once

#include "shell/desktop/signal_connections.hpp"
#include "shell/desktop/toolkit.hpp"

namespace zorpa::desktop {

// The page's tooltip taken down by a press until the pointer moves. A press changes the page
// under a still pointer (a sheet opens, the keypad folds), and WebKit only updates its tooltip
// when the pointer moves: the old one would stay, or show up after the press where the pointer
// has only just come. Each backend's chrome reports the presses and moves it sees.
class TooltipHold {
  public:
    // Follows `view`'s tooltip questions; the view outlives this or ends its handler with it.
    void attach(WebKitWebView *view);
    void detach() { view_ = nullptr; }

    // A press at (x, y), in any coordinates the moves use too.
    void pressed(double x, double y);
    void moved(double x, double y);

  private:
    // Runs before WebKit's own answer, which would show the text it last had.
    static gboolean onQueryTooltip(GtkWidget *view, int, int, gboolean, GtkTooltip *,
                                   gpointer self);

    WebKitWebView *view_ = nullptr;
    double x_ = 0;
    double y_ = 0;
    bool held_ = false;
    SignalConnections connections_;
};

} // namespace zorpa::desktop
