#pragma once

#include "ui/currency_picker.hpp"
#include "ui/history_sheet.hpp"
#include "ui/rate_sheet.hpp"
#include "ui/settings_sheet.hpp"

#include <string>

namespace zorpa::ui {

// The sheets' models as the view reads them: compact JSON with the members named as their
// descriptions say, and "kind" naming the sheet as the main screen's openSheet does.
std::string pickerJson(const CurrencyPickerModel &model);
std::string rateSheetJson(const RateSheetModel &model);
std::string historySheetJson(const HistorySheetModel &model);
std::string settingsSheetJson(const SettingsSheetModel &model);

} // namespace zorpa::ui
