#include "fuzz_check.hpp"
#include "state/app_store.hpp"
#include "state/persistence.hpp"

using namespace zorpa;
using fuzz::require;

// A stored record as it may be found on disk. What is restored is stored again as it was read.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    static const state::AppState initial = state::AppStore::initialState();
    const state::RestoreResult first = state::mergeStored(initial, fuzz::textOf(data, size));
    if (first.outcome != state::RestoreOutcome::restored) {
        return 0;
    }
    const std::string stored = state::storedText(first.state);
    const state::RestoreResult second = state::mergeStored(initial, stored);
    require(second.outcome == state::RestoreOutcome::restored);
    require(state::storedText(second.state) == stored);
    return 0;
}
