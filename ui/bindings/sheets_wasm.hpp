#pragma once

#include "ports/clock.hpp"
#include "ports/host.hpp"
#include "ports/http.hpp"
#include "state/app_store.hpp"
#include "ui/main_screen.hpp"

namespace zorpa::ui {

// Makes the sheets' entry points work over the services and the main screen made at start.
void startSheets(state::AppStore &store, MainScreen &screen, platform::Scheduler &scheduler,
                 platform::Host &host, platform::Http &http);

} // namespace zorpa::ui
