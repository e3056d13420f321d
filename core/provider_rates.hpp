#pragma once

#include "core/rates_fetch.hpp"

#include <nlohmann/json_fwd.hpp>

namespace zorpa::core {

// Whether a JSON document is in the provider's open-access form (it has a `result` member).
bool isProviderDocument(const nlohmann::ordered_json &document);

// The provider's open-access answer ({result, provider, time_last_update_unix, base_code, rates})
// as a feed document: a `result` other than "success" is a failure, a base other than USD is
// rebased through its USD rate, and the result must pass isValidRates.
RatesResult providerRates(const nlohmann::ordered_json &document);

} // namespace zorpa::core
