#pragma once

#include "state/app_store.hpp"
#include "ui/main_screen.hpp"
#include "ui/main_screen_model.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace zorpa::ui {

// What a reload of the page keeps of the view, so that a reload after the page's process ended
// shows the same screen: the open sheet and whether the last rates request failed.
struct ViewSession {
    OpenSheet sheet;
    bool offline = false;
    bool operator==(const ViewSession &) const = default;
};

ViewSession currentViewSession(const state::AppStore &store, const MainScreen &screen);

// A short text such as "rate EUR offline"; read back by parseViewSession.
std::string viewSessionText(const ViewSession &session);
std::optional<ViewSession> parseViewSession(std::string_view text);

// Opens the session's sheet again and shows the failed request, before the first draw. A rate
// sheet of a currency that is no longer listed stays closed.
void restoreViewSession(const ViewSession &session, state::AppStore &store, MainScreen &screen);

} // namespace zorpa::ui
