#pragma once

#include "ports/host.hpp"
#include "state/app_store.hpp"

#include <string>

namespace zorpa::ui {

// How many of the list's currencies the home-screen widget shows.
inline constexpr std::size_t widgetCurrencyLimit = 7;

// The widget's document: the first seven codes, every adjustment, the rates, their time and the
// feed address, as compact JSON in that order.
std::string widgetFeedJson(const state::AppState &state);

// Sends the widget feed once now and again after every change of the list, the adjustments or
// the rates; nothing at all outside a native host.
class WidgetFeedSync {
  public:
    WidgetFeedSync(state::AppStore &store, platform::Host &host);

  private:
    state::AppStore::Subscription subscription_;
};

} // namespace zorpa::ui
