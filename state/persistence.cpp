#include "state/persistence.hpp"

#include "core/json_text.hpp"
#include "state/app_store.hpp"

#include <nlohmann/json.hpp>

#include <iostream>

namespace zorpa::state {

using Json = nlohmann::ordered_json;

static Json historyJson(const History &history) {
    Json list = Json::array();
    for (const auto &entry : history) {
        Json values = Json::object();
        for (const auto &[code, amount] : entry.values)
            values[code] = amount;
        list.push_back(Json{{"id", entry.id},
                            {"at", entry.at},
                            {"active", entry.active},
                            {"expr", entry.expr},
                            {"values", std::move(values)}});
    }
    return list;
}

Json persistedSubset(const AppState &state) {
    Json adjustments = Json::object();
    for (const auto &[code, adjustment] : *state.adjustments)
        adjustments[code] = adjustment.toJson();
    return Json{{"currencies", *state.currencies},
                {"active", state.active},
                {"expr", state.expr},
                {"rates", state.rates->document()},
                {"lastChecked", state.lastChecked},
                {"keypadOpen", state.keypadOpen},
                {"adjustments", std::move(adjustments)},
                {"history", historyJson(*state.history)},
                {"keepHistory", state.keepHistory},
                {"haptics", state.haptics}};
}

std::string storedText(const AppState &state) {
    return core::jsonText(Json{{"state", persistedSubset(state)}, {"version", storedVersion}});
}

static std::optional<std::string> text(const Json &json, const char *member) {
    auto it = json.find(member);
    if (it == json.end() || !it->is_string())
        return std::nullopt;
    return it->get<std::string>();
}

static HistoryEntry historyEntry(const Json &json) {
    HistoryEntry entry;
    entry.id = text(json, "id").value_or("");
    if (auto at = json.find("at"); at != json.end() && at->is_number())
        entry.at = at->get<platform::Millis>();
    entry.active = text(json, "active").value_or("");
    entry.expr = text(json, "expr").value_or("");
    if (auto values = json.find("values"); values != json.end() && values->is_object())
        for (const auto &[code, amount] : values->items())
            if (amount.is_string())
                entry.values.emplace_back(code, amount.get<std::string>());
    return entry;
}

static void mergeFields(AppState &state, const Json &stored) {
    if (auto it = stored.find("currencies"); it != stored.end() && it->is_array()) {
        CodeList codes;
        for (const auto &code : *it)
            if (code.is_string() && std::find(codes.begin(), codes.end(), code) == codes.end())
                codes.push_back(code.get<std::string>());
        if (!codes.empty()) // the list never loses its last code
            state.currencies = std::make_shared<const CodeList>(std::move(codes));
    }
    if (auto active = text(stored, "active"))
        state.active = *active;
    if (auto expr = text(stored, "expr"))
        state.expr = *expr;
    if (auto it = stored.find("rates"); it != stored.end() && it->is_object())
        state.rates = std::make_shared<const core::RatesSnapshot>(*it);
    if (auto it = stored.find("lastChecked"); it != stored.end() && it->is_number())
        state.lastChecked = it->get<platform::Millis>();
    if (auto it = stored.find("keypadOpen"); it != stored.end() && it->is_boolean())
        state.keypadOpen = it->get<bool>();
    if (auto it = stored.find("adjustments"); it != stored.end() && it->is_object()) {
        auto adjustments = std::make_shared<core::Adjustments>();
        for (const auto &[code, adjustment] : it->items())
            adjustments->emplace(code, core::Adjustment::fromJson(adjustment));
        state.adjustments = std::move(adjustments);
    }
    if (auto it = stored.find("history"); it != stored.end() && it->is_array()) {
        auto history = std::make_shared<History>();
        for (const auto &entry : *it)
            if (entry.is_object() && history->size() < maxHistoryEntries)
                history->push_back(historyEntry(entry));
        state.history = std::move(history);
    }
    if (auto it = stored.find("keepHistory"); it != stored.end() && it->is_boolean())
        state.keepHistory = it->get<bool>();
    if (auto it = stored.find("haptics"); it != stored.end() && it->is_boolean())
        state.haptics = it->get<bool>();
}

RestoreResult mergeStored(const AppState &current, std::optional<std::string_view> stored) {
    RestoreResult result{RestoreOutcome::nothingStored, current};
    if (!stored) {
        result.state.fresh = true;
        return result;
    }
    Json envelope = Json::parse(stored->begin(), stored->end(), nullptr, false);
    if (envelope.is_discarded()) {
        result.outcome = RestoreOutcome::unreadable;
        return result;
    }
    result.state.fresh = true;
    if (envelope.is_null())
        return result;
    if (envelope.is_object()) {
        auto version = envelope.find("version");
        if (version != envelope.end() && version->is_number() && *version != storedVersion) {
            std::cerr << "State loaded from storage couldn't be migrated since no migrate "
                         "function was provided\n";
            result.outcome = RestoreOutcome::otherVersion;
            return result;
        }
        if (auto state = envelope.find("state"); state != envelope.end() && state->is_object())
            mergeFields(result.state, *state);
    }
    result.outcome = RestoreOutcome::restored;
    return result;
}

void AppStore::restoreState() {
    std::optional<std::string> stored;
    if (services_.storage)
        stored = services_.storage->get(storageKey);
    RestoreResult result = mergeStored(state_, stored);
    if (result.outcome == RestoreOutcome::unreadable)
        return;
    setState([&](AppState &s) { s = std::move(result.state); }, false);
}

} // namespace zorpa::state
