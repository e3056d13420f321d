// One query of the desktop's search natively: the sum converted into every offered currency of a
// list holding them all, with a fee and an own rate, as the search provider answers it.
#include "core/adjustment.hpp"
#include "core/currency_catalogue.hpp"
#include "core/locale_services.hpp"
#include "ports/locale.hpp"
#include "shell/platform/shared/host_locale.hpp"
#include "state/app_store.hpp"
#include "ui/search_results.hpp"

#include <benchmark/benchmark.h>

namespace {

using namespace zorpa;

state::AppState everyCurrency() {
    core::installLocale(platform::makeHostLocale());
    state::AppState state = state::AppStore::initialState("en-US");
    state.currencies =
        std::make_shared<const state::CodeList>(core::offeredCodes(state.rates->rates().codes()));
    auto adjustments = std::make_shared<core::Adjustments>();
    adjustments->insert_or_assign("EUR", core::Adjustment::fee(2));
    adjustments->insert_or_assign("JPY", core::Adjustment::rate("USD", 150, true));
    state.adjustments = adjustments;
    return state;
}

void searchQuery(benchmark::State &bench, const char *query) {
    const state::AppState state = everyCurrency();
    std::size_t results = 0;
    for (auto _ : bench) {
        auto answer = ui::searchResults(state, query, 1'766'000'000'000);
        results = answer.size();
        benchmark::DoNotOptimize(answer);
    }
    bench.SetLabel(std::to_string(results) + " results of " +
                   std::to_string(state.currencies->size()) + " currencies");
}
BENCHMARK_CAPTURE(searchQuery, sum, "100 usd")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(searchQuery, compound, "12.5*3+10% eur")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(searchQuery, name, "100 swiss francs")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(searchQuery, target, "250 chf to jpy")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(searchQuery, nonsense, "firefox web browser")->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
