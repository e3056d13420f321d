#pragma once

#include "state/app_state.hpp"

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace zorpa::state {

// The storage item that holds the user's state between runs.
inline constexpr std::string_view storageKey = "zorpa";
inline constexpr int storedVersion = 1;

// The stored forms of two fields: entries with their members in order, adjustments by code.
nlohmann::ordered_json historyJson(const History &history);
nlohmann::ordered_json adjustmentsJson(const core::Adjustments &adjustments);

// The ten stored fields of the record, in their order.
nlohmann::ordered_json persistedSubset(const AppState &state);
// Compact JSON of the envelope {"state": ..., "version": 1}, numbers as JavaScript writes them.
std::string storedText(const AppState &state);

enum class RestoreOutcome {
    restored, // a stored state (possibly empty) was merged
    nothingStored,
    otherVersion, // disregarded, with the console diagnostic
    unreadable,   // the text could not be read as JSON; the record is left as it was
};

struct RestoreResult {
    RestoreOutcome outcome;
    AppState state; // the merged record, `fresh` set unless unreadable
};

// Merges a stored text over `current`. A field of the wrong kind keeps its current value, since
// the record's types cannot hold it.
RestoreResult mergeStored(const AppState &current, std::optional<std::string_view> stored);

} // namespace zorpa::state
