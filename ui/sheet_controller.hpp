#pragma once

#include "ports/clock.hpp"
#include "ports/host.hpp"
#include "ports/http.hpp"
#include "state/app_store.hpp"
#include "ui/currency_picker.hpp"
#include "ui/history_sheet.hpp"
#include "ui/main_screen.hpp"
#include "ui/rate_sheet.hpp"
#include "ui/settings_sheet.hpp"
#include "ui/view_actions.hpp"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace zorpa::ui {

// Holds the controller of the sheet the main screen has open, made when the sheet opens and
// dropped when it closes, so that a sheet's view state and timers live exactly as long as it.
class SheetController {
  public:
    // `onChange` runs after every change the open sheet would draw differently.
    SheetController(state::AppStore &store, MainScreen &screen, platform::Scheduler &scheduler,
                    platform::Host &host, platform::Http &http, std::function<void()> onChange);
    ~SheetController();
    SheetController(const SheetController &) = delete;
    SheetController &operator=(const SheetController &) = delete;

    // Makes the held sheet the one the main screen has open.
    void sync();

    // The open sheet's model as the view reads it; {"kind":"none"} while none is open.
    std::string modelJson();

    // An event of the open sheet's view. Events for another sheet than the open one are ignored.
    void act(const SheetAction &action);
    // The same from an action's type and the text of its one member; false when refused.
    bool act(std::string_view action, std::string_view argument = {});

    CurrencyPicker *picker() { return picker_.get(); }
    RateSheet *rateSheet() { return rateSheet_.get(); }
    HistorySheet *historySheet() { return historySheet_.get(); }
    SettingsSheet *settingsSheet() { return settingsSheet_.get(); }

  private:
    void close();
    void changed() { onChange_(); }

    state::AppStore &store_;
    MainScreen &screen_;
    platform::Scheduler &scheduler_;
    platform::Host &host_;
    platform::Http &http_;
    std::function<void()> onChange_;
    OpenSheet held_;
    std::unique_ptr<CurrencyPicker> picker_;
    std::unique_ptr<RateSheet> rateSheet_;
    std::unique_ptr<HistorySheet> historySheet_;
    std::unique_ptr<SettingsSheet> settingsSheet_;
    state::AppStore::Subscription subscription_;
};

} // namespace zorpa::ui
