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

// A rate sheet action, and the redraw every one of them asks for; nothing without the sheet.
template <class F> void SheetController::onRateSheet(F &&f) {
    if (!rateSheet_)
        return;
    f();
    changed();
}

bool SheetController::act(std::string_view action, std::string_view argument) {
    ParsedSheetAction parsed = sheetActionNamed(action, argument);
    if (parsed.action)
        act(*parsed.action);
    return parsed.action.has_value();
}

void SheetController::act(const SheetAction &action) {
    namespace a = sheet_actions;
    sync();
    const bool backable = settingsSheet_ && settingsSheet_->page() == SettingsPage::licenses;
    std::visit(Overloaded{
                   [&](const a::Close &) { close(); },
                   [&](const a::Back &) {
                       if (backable)
                           settingsSheet_->back();
                   },
                   [&](const a::Escape &) {
                       if (backable)
                           settingsSheet_->back();
                       else if (held_.kind != SheetKind::none)
                           close();
                   },
                   [&](const a::Search &x) {
                       if (picker_) {
                           picker_->setSearch(x.text);
                           changed();
                       }
                   },
                   [&](const a::Toggle &x) {
                       if (picker_)
                           picker_->toggle(x.code);
                   },
                   [&](const a::Compare &x) {
                       onRateSheet([&] { rateSheet_->chooseCompareWith(x.code); });
                   },
                   [&](const a::Mode &x) { onRateSheet([&] { rateSheet_->setMode(x.mode); }); },
                   [&](const a::Fee &x) { onRateSheet([&] { rateSheet_->setFeeText(x.text); }); },
                   [&](const a::Preset &x) {
                       onRateSheet([&] { rateSheet_->choosePreset(std::atoi(x.text.c_str())); });
                   },
                   [&](const a::Rate &x) { onRateSheet([&] { rateSheet_->setRateText(x.text); }); },
                   [&](const a::Flip &) { onRateSheet([&] { rateSheet_->flip(); }); },
                   [&](const a::Save &) { onRateSheet([&] { rateSheet_->save(); }); },
                   [&](const a::Restore &x) {
                       if (historySheet_)
                           historySheet_->restore(x.id);
                   },
                   [&](const a::Remove &x) {
                       if (historySheet_)
                           historySheet_->remove(x.id);
                   },
                   [&](const a::Clear &) {
                       if (historySheet_)
                           historySheet_->clear();
                   },
                   [&](const a::Switch &x) {
                       if (!settingsSheet_)
                           return;
                       for (const SwitchRowModel &row : settingsSheet_->model().switches)
                           if (row.id == x.id)
                               settingsSheet_->setSwitch(x.id, !row.checked);
                   },
                   [&](const a::Link &x) {
                       if (settingsSheet_)
                           settingsSheet_->openLink(x.id);
                   },
                   [&](const a::About &) {
                       if (settingsSheet_)
                           settingsSheet_->openProductPage();
                   },
               },
               action);
    sync();
}

} // namespace zorpa::ui
