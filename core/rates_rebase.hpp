#pragma once

#include "core/rates_fetch.hpp"

#include <string>
#include <utility>
#include <vector>

namespace zorpa::core {

// Codes with their units per one unit of some base, in the order a provider listed them.
using RateEntries = std::vector<std::pair<std::string, double>>;

// Units per US dollar from units per `base`: each rate ÷ the USD rate, in doubles, and the old
// base, when it is not listed, as 1 ÷ the USD rate. USD comes first and the others follow by
// code, the order of the shipped snapshot. Fails when there is no USD rate above zero, or when the
// base is listed at a rate other than 1.
Result<RateEntries, RatesFailure> rebasedToUsd(const std::string &base, const RateEntries &rates);

// USD first and the other codes in order, as the shipped snapshot lists them.
void sortLikeTheSnapshot(RateEntries &rates);

// A document of the feed's form, {base, updatedAt, source, sourceUrl, rates}, that passes
// isValidRates; fails with "Rates file is invalid" otherwise.
RatesResult usdDocument(const std::string &updatedAt, const std::string &source,
                        const std::string &sourceUrl, const RateEntries &rates);

} // namespace zorpa::core
