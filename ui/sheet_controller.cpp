#include "ui/sheet_controller.hpp"

#include "ui/sheet_json.hpp"

#include <cstdlib>
#include <utility>

namespace zorpa::ui {

SheetController::SheetController(state::AppStore &store, MainScreen &screen,
                                 platform::Scheduler &scheduler, platform::Host &host,
                                 platform::Http &http, std::function<void()> onChange)
    : store_(store), screen_(screen), scheduler_(scheduler), host_(host), http_(http),
      onChange_(std::move(onChange)) {
    subscription_ = store_.subscribe([this](const state::AppState &, const state::AppState &) {
        if (held_.kind != SheetKind::none)
            changed();
    });
}

SheetController::~SheetController() {
    subscription_.reset();
}

void SheetController::sync() {
    const OpenSheet &open = screen_.sheet();
    if (open == held_)
        return;
    picker_.reset();
    rateSheet_.reset();
    historySheet_.reset();
    settingsSheet_.reset();
    held_ = open;
    switch (open.kind) {
    case SheetKind::none:
        break;
    case SheetKind::add:
        picker_ = std::make_unique<CurrencyPicker>(store_);
        break;
    case SheetKind::rate:
        rateSheet_ = std::make_unique<RateSheet>(store_, open.code, [this] { close(); });
        break;
    case SheetKind::history:
        historySheet_ = std::make_unique<HistorySheet>(
            store_, scheduler_, [this] { close(); }, [this] { changed(); });
        break;
    case SheetKind::settings:
        settingsSheet_ = std::make_unique<SettingsSheet>(store_, scheduler_, host_, http_,
                                                         [this] { changed(); });
        break;
    }
}

void SheetController::close() {
    // The sheet goes at the next sync, after the call that closed it has returned.
    screen_.closeSheet();
}

std::string SheetController::modelJson() {
    sync();
    if (picker_)
        return pickerJson(picker_->model());
    if (rateSheet_)
        return rateSheetJson(rateSheet_->model());
    if (historySheet_)
        return historySheetJson(historySheet_->model());
    if (settingsSheet_)
        return settingsSheetJson(settingsSheet_->model());
    return R"({"kind":"none"})";
}

void SheetController::act(std::string_view action, std::string_view argument) {
    sync();
    const std::string arg(argument);
    if (action == "close") {
        close();
    } else if (action == "back" || action == "escape") {
        const bool back = settingsSheet_ && settingsSheet_->page() == SettingsPage::licenses;
        if (back)
            settingsSheet_->back();
        else if (action == "escape" && held_.kind != SheetKind::none)
            close();
    } else if (picker_) {
        if (action == "search") {
            picker_->setSearch(arg);
            changed();
        } else if (action == "toggle") {
            picker_->toggle(arg);
        }
    } else if (rateSheet_) {
        if (action == "compare")
            rateSheet_->chooseCompareWith(arg);
        else if (action == "mode") {
            if (auto mode = rateModeNamed(arg))
                rateSheet_->setMode(*mode);
        } else if (action == "fee")
            rateSheet_->setFeeText(arg);
        else if (action == "preset")
            rateSheet_->choosePreset(std::atoi(arg.c_str()));
        else if (action == "rate")
            rateSheet_->setRateText(arg);
        else if (action == "flip")
            rateSheet_->flip();
        else if (action == "save")
            rateSheet_->save();
        changed();
    } else if (historySheet_) {
        if (action == "restore")
            historySheet_->restore(arg);
        else if (action == "remove")
            historySheet_->remove(arg);
        else if (action == "clear")
            historySheet_->clear();
    } else if (settingsSheet_) {
        if (action == "switch") {
            for (const SwitchRowModel &row : settingsSheet_->model().switches)
                if (row.id == arg)
                    settingsSheet_->setSwitch(arg, !row.checked);
        } else if (action == "link") {
            settingsSheet_->openLink(arg);
        } else if (action == "about") {
            settingsSheet_->openProductPage();
        }
    }
    sync();
}

} // namespace zorpa::ui
