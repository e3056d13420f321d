#pragma once

#include "ports/clock.hpp"
#include "state/app_state.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace zorpa::ui {

// One answer of the desktop's search: the sum converted into one currency.
struct SearchResult {
    std::string id;          // names the result to the search: the currency, a space, the query
    std::string name;        // "89.56 EUR", the amount in the user's locale and its code
    std::string description; // "100 USD · rates from 2 hours ago"
    std::string code;
    std::string canonical; // the amount as the clipboard receives it: "89.56"
    bool operator==(const SearchResult &) const = default;
};

// The query's sum in each currency of the user's list but its own (or only in the one asked
// for), with the user's fees and own rates. Empty when the text is not a conversion whose sum
// evaluates; a currency without a rate is left out.
std::vector<SearchResult> searchResults(const state::AppState &state, std::string_view query,
                                        platform::Millis now);

} // namespace zorpa::ui
