#include "ui/sheet_json.hpp"

#include "ui/json_writer.hpp"
#include "ui/model_descriptions.hpp"

namespace zorpa::ui {

std::string pickerJson(const CurrencyPickerModel &model) {
    return toJson(model);
}

std::string rateSheetJson(const RateSheetModel &model) {
    return toJson(model);
}

std::string historySheetJson(const HistorySheetModel &model) {
    return toJson(model);
}

std::string settingsSheetJson(const SettingsSheetModel &model) {
    return toJson(model);
}

} // namespace zorpa::ui
