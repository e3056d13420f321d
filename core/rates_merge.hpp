#pragma once

#include "core/rates_fetch.hpp"

#include <vector>

namespace zorpa::core {

// One feed document from several, in the order given: each code comes from the first document
// that has it, `updatedAt` is the oldest instant among the documents that gave a code, and
// `source` and `sourceUrl` are the first document's. Fails when there is no document, when one
// that gave a code has an `updatedAt` that is not a date-time, or when the result is invalid.
RatesResult mergeRates(const std::vector<RatesSnapshot> &documents);

} // namespace zorpa::core
