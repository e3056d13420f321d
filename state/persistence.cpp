#include "state/persistence.hpp"

#include "core/json_text.hpp"
#include "state/app_store.hpp"

#include <nlohmann/json.hpp>

#include <cstdio>

namespace zorpa::state {

using Json = nlohmann::ordered_json;

Json historyJson(const History &history) {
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

Json adjustmentsJson(const core::Adjustments &adjustments) {
    Json json = Json::object();
    for (const auto &[code, adjustment] : adjustments)
        json[code] = adjustment.toJson();
    return json;
}

Json persistedSubset(const AppState &state) {
    return Json{{"currencies", *state.currencies},
                {"active", state.active},
                {"expr", state.expr},
                {"rates", state.rates->document()},
                {"lastChecked", state.lastChecked},
                {"keypadOpen", state.keypadOpen},
                {"adjustments", adjustmentsJson(*state.adjustments)},
                {"history", historyJson(*state.history)},
                {"keepHistory", state.keepHistory},
                {"haptics", state.haptics}};
}

// The text of the last value seen, kept while that very object is in use: a key press changes
// neither the history nor the adjustments, so their texts are written once per change of them.
template <class T> class TextCache {
  public:
    const std::string &text(const std::shared_ptr<const T> &value, Json (*toJson)(const T &)) {
        if (value != value_) {
            value_ = value;
            text_ = core::jsonText(toJson(*value));
        }
        return text_;
    }

  private:
    std::shared_ptr<const T> value_;
    std::string text_;
};

std::string storedText(const AppState &state) {
    static TextCache<History> history;
    static TextCache<core::Adjustments> adjustments;
    const auto flag = [](bool on) { return on ? "true" : "false"; };
    // Written member by member so that the large, rarely changing parts are not copied.
    std::string text = "{\"state\":{\"currencies\":";
    text += core::jsonText(Json(*state.currencies));
    text += ",\"active\":" + core::jsonText(Json(state.active));
    text += ",\"expr\":" + core::jsonText(Json(state.expr));
    text += ",\"rates\":" + state.rates->toJson();
    text += ",\"lastChecked\":" + core::jsonText(Json(state.lastChecked));
    text += std::string(",\"keypadOpen\":") + flag(state.keypadOpen);
    text += ",\"adjustments\":" + adjustments.text(state.adjustments, adjustmentsJson);
    text += ",\"history\":" + history.text(state.history, historyJson);
    text += std::string(",\"keepHistory\":") + flag(state.keepHistory);
    text += std::string(",\"haptics\":") + flag(state.haptics);
    text += "},\"version\":" + std::to_string(storedVersion) + "}";
    return text;
}

static std::optional<std::string> text(const Json &json, const char *member) {
    auto it = json.find(member);
    if (it == json.end() || !it->is_string())
        return std::nullopt;
    return it->get<std::string>();
}

// An entry needs every member with its kind; one that lacks any is dropped alone.
static std::optional<HistoryEntry> historyEntry(const Json &json) {
    auto at = json.find("at");
    auto values = json.find("values");
    auto id = text(json, "id");
    auto active = text(json, "active");
    auto expr = text(json, "expr");
    if (!json.is_object() || !id || !active || !expr || at == json.end() ||
        !at->is_number_integer() || values == json.end() || !values->is_object())
        return std::nullopt;
    HistoryEntry entry{*id, at->get<platform::Millis>(), *active, *expr, {}};
    for (const auto &[code, amount] : values->items()) {
        if (!amount.is_string())
            return std::nullopt;
        entry.values.emplace_back(code, amount.get<std::string>());
    }
    return entry;
}

static void mergeFields(AppState &state, const Json &stored) {
    if (auto it = stored.find("currencies"); it != stored.end() && it->is_array()) {
        CodeList codes;
        bool allCodes = true;
        for (const auto &code : *it) {
            allCodes = allCodes && code.is_string();
            if (allCodes && std::find(codes.begin(), codes.end(), code) == codes.end())
                codes.push_back(code.get<std::string>());
        }
        if (allCodes && !codes.empty()) // the list never loses its last code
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
        for (const auto &[code, json] : it->items()) {
            auto adjustment = core::Adjustment::fromJson(json);
            if (adjustment.kind != core::Adjustment::Kind::other)
                adjustments->emplace(code, std::move(adjustment));
        }
        state.adjustments = std::move(adjustments);
    }
    if (auto it = stored.find("history"); it != stored.end() && it->is_array()) {
        auto history = std::make_shared<History>();
        for (const auto &json : *it)
            if (auto entry = historyEntry(json); entry && history->size() < maxHistoryEntries)
                history->push_back(std::move(*entry));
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
            // stdio, not iostream: the streams and locales would double the browser module.
            std::fputs("State loaded from storage couldn't be migrated since no migrate "
                       "function was provided\n",
                       stderr);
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
