#include "ui/sheet_json.hpp"

#include "core/json_text.hpp"

#include <nlohmann/json.hpp>

namespace zorpa::ui {

namespace {

using nlohmann::json;

json optionalText(const std::optional<std::string> &text) {
    return text ? json(*text) : json(nullptr);
}

json frameJson(const SheetFrameModel &frame) {
    return {{"title", frame.title},
            {"badgeCode", optionalText(frame.badgeCode)},
            {"badgeFlag", optionalText(frame.badgeFlag)},
            {"label", frame.label},
            {"hasBack", frame.hasBack},
            {"backLabel", sheetBackLabel},
            {"closeLabel", sheetCloseLabel}};
}

// Texts from the locale are valid UTF-8; anything else is replaced rather than aborting.
std::string dump(const json &value) {
    return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

std::string_view licencesStateName(LicencesState state) {
    switch (state) {
    case LicencesState::loading:
        return "loading";
    case LicencesState::loaded:
        return "loaded";
    case LicencesState::failed:
        return "failed";
    }
    return "loading";
}

} // namespace

std::string pickerJson(const CurrencyPickerModel &model) {
    // The catalogue's rows go out on every key of the search: written straight into the text,
    // as a tree of JSON values for 160 rows costs several times more.
    std::string rows = "[";
    rows.reserve(model.rows.size() * 80);
    for (const PickerRowModel &row : model.rows) {
        if (rows.size() > 1)
            rows += ',';
        rows += R"({"code":)";
        core::appendJsonString(rows, row.code);
        rows += R"(,"name":)";
        core::appendJsonString(rows, row.name);
        rows += R"(,"flag":)";
        if (row.flag)
            core::appendJsonString(rows, *row.flag);
        else
            rows += "null";
        rows += row.listed ? R"(,"listed":true)" : R"(,"listed":false)";
        rows += row.disabled ? R"(,"disabled":true})" : R"(,"disabled":false})";
    }
    rows += ']';
    json sections = json::array();
    for (const PickerSectionModel &section : model.sections)
        sections.push_back({{"title", section.title},
                            {"codes", section.codes},
                            {"emptyText", optionalText(section.emptyText)}});
    std::string text = dump({{"kind", "add"},
                             {"frame", frameJson(model.frame)},
                             {"searchPlaceholder", model.searchPlaceholder},
                             {"search", model.search},
                             {"sections", std::move(sections)}});
    text.pop_back();
    text += R"(,"rows":)";
    text += rows;
    text += '}';
    return text;
}

std::string rateSheetJson(const RateSheetModel &m) {
    json modes = json::array();
    for (const RateModeOption &mode : m.modes)
        modes.push_back({{"id", mode.id}, {"label", mode.label}, {"checked", mode.checked}});
    json presets = json::array();
    for (const FeePresetModel &preset : m.presets)
        presets.push_back(
            {{"label", preset.label}, {"text", preset.text}, {"highlighted", preset.highlighted}});
    return dump({{"kind", "rate"},
                 {"frame", frameJson(m.frame)},
                 {"code", m.code},
                 {"marketLead", m.marketLead},
                 {"marketRate", m.marketRate},
                 {"compareLabel", m.compareLabel},
                 {"compareWith", m.compareWith},
                 {"compareChoices", m.compareChoices},
                 {"modeLabel", m.modeLabel},
                 {"modes", std::move(modes)},
                 {"mode", m.mode},
                 {"marketText", m.marketText},
                 {"feeWord", m.feeWord},
                 {"feeLabel", m.feeLabel},
                 {"feeText", m.feeText},
                 {"feeUnit", m.feeUnit},
                 {"presets", std::move(presets)},
                 {"feeLead", m.feeLead},
                 {"feeExample", optionalText(m.feeExample)},
                 {"feeEnd", m.feeEnd},
                 {"rateLead", m.rateLead},
                 {"rateText", m.rateText},
                 {"rateLabel", m.rateLabel},
                 {"rateUnit", m.rateUnit},
                 {"flipLabel", m.flipLabel},
                 {"rateExplanation", m.rateExplanation},
                 {"saveLabel", m.saveLabel},
                 {"savable", m.savable}});
}

std::string historySheetJson(const HistorySheetModel &m) {
    json groups = json::array();
    for (const HistoryGroupModel &group : m.groups) {
        json rows = json::array();
        for (const HistoryRowModel &row : group.rows)
            rows.push_back({{"id", row.id},
                            {"expression", row.expression},
                            {"amount", row.amount},
                            {"time", row.time},
                            {"others", optionalText(row.others)}});
        groups.push_back({{"label", group.label}, {"rows", std::move(rows)}});
    }
    return dump({{"kind", "history"},
                 {"frame", frameJson(m.frame)},
                 {"clearLabel", optionalText(m.clearLabel)},
                 {"clearArmed", m.clearArmed},
                 {"emptyText", optionalText(m.emptyText)},
                 {"groups", std::move(groups)},
                 {"footer", optionalText(m.footer)},
                 {"deleteLabel", m.deleteLabel}});
}

std::string settingsSheetJson(const SettingsSheetModel &m) {
    json switches = json::array();
    for (const SwitchRowModel &row : m.switches)
        switches.push_back({{"id", row.id},
                            {"label", row.label},
                            {"hint", optionalText(row.hint)},
                            {"checked", row.checked}});
    json links = json::array();
    for (const LinkRowModel &row : m.links)
        links.push_back({{"id", row.id}, {"label", row.label}, {"external", row.external}});
    return dump({{"kind", "settings"},
                 {"frame", frameJson(m.frame)},
                 {"page", m.page == SettingsPage::main ? "main" : "licenses"},
                 {"preferencesTitle", m.preferencesTitle},
                 {"switches", std::move(switches)},
                 {"ratesTitle", m.ratesTitle},
                 {"ratesText", m.ratesText},
                 {"aboutTitle", m.aboutTitle},
                 {"links", std::move(links)},
                 {"aboutText", m.aboutText},
                 {"aboutLink", m.aboutLink},
                 {"licences", licencesStateName(m.licences)},
                 {"licencesText", m.licencesText}});
}

} // namespace zorpa::ui
