#include "ui/main_screen_json.hpp"

#include "ui/keypad_keys.hpp"

#include <nlohmann/json.hpp>

namespace zorpa::ui {

namespace {

nlohmann::json optionalText(const std::optional<std::string> &text) {
    return text ? nlohmann::json(*text) : nlohmann::json(nullptr);
}

} // namespace

std::string_view sheetKindName(SheetKind kind) {
    switch (kind) {
    case SheetKind::none:
        return "none";
    case SheetKind::add:
        return "add";
    case SheetKind::history:
        return "history";
    case SheetKind::settings:
        return "settings";
    case SheetKind::rate:
        return "rate";
    }
    return "none";
}

std::string modelJson(const MainScreenModel &model) {
    nlohmann::json header = nlohmann::json::array();
    for (const HeaderButtonModel &b : model.header)
        header.push_back({{"id", b.id},
                          {"label", b.label},
                          {"icon", b.icon},
                          {"disabled", b.disabled},
                          {"active", b.active}});
    nlohmann::json rows = nlohmann::json::array();
    for (const CurrencyRowModel &r : model.rows)
        rows.push_back({{"code", r.code},
                        {"flag", optionalText(r.flag)},
                        {"amount", r.amount},
                        {"amountSize", r.amountSize},
                        {"expression", r.expression},
                        {"badge", optionalText(r.badge)},
                        {"subtitle", r.subtitle},
                        {"rateText", r.rateText},
                        {"rateLabel", r.rateLabel},
                        {"removeLabel", r.removeLabel},
                        {"reorderLabel", r.reorderLabel},
                        {"active", r.active},
                        {"canRemove", r.canRemove}});
    const nlohmann::json json{
        {"wideHeaderInset", model.wideHeaderInset},
        {"header", std::move(header)},
        {"editing", model.editing},
        {"hint", model.hint},
        {"rows", std::move(rows)},
        {"updateBanner", optionalText(model.updateBanner)},
        {"status",
         {{"offline", model.status.offline},
          {"text", model.status.text},
          {"source", model.status.source},
          {"loading", model.status.loading}}},
        {"toast", optionalText(model.toast)},
        {"keypadOpen", model.keypadOpen},
        {"openSheet",
         {{"kind", sheetKindName(model.openSheet.kind)}, {"code", model.openSheet.code}}},
    };
    // Texts from the locale are valid UTF-8; anything else is replaced rather than aborting.
    return json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string screenTextsJson(std::string_view decimalSeparator) {
    nlohmann::json keys = nlohmann::json::array();
    for (const KeypadKey &k : keypadKeys(decimalSeparator))
        keys.push_back({{"id", k.id},
                        {"label", k.label},
                        {"kind", keyKindName(k.kind)},
                        {"name", k.accessibleName}});
    const nlohmann::json json{
        {"productName", "Zorpa"},          {"addCurrency", "Add currency"},
        {"hideKeypad", "Hide keypad"},     {"showKeypad", "Show keypad"},
        {"refreshRates", "Refresh rates"}, {"keys", std::move(keys)},
    };
    return json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

} // namespace zorpa::ui
