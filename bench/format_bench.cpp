// formatAmount natively against ICU: one key press's worth (every offered currency) per iteration.
#include "bench/format_amounts.hpp"
#include "core/format.hpp"
#include "core/locale_services.hpp"
#include "ports/locale.hpp"
#include "shell/platform/shared/host_locale.hpp"

#include <benchmark/benchmark.h>

namespace {

using namespace zorpa;

void formatAmountKeyPress(benchmark::State &state) {
    core::installLocale(platform::makeHostLocale());
    const auto amounts = bench::keyPressAmounts();
    const char *locale = state.range(0) == 0 ? "en-US" : "de-DE";
    state.SetLabel(std::to_string(amounts.size()) + " currencies, " + locale);
    for (auto _ : state)
        for (const auto &[code, value] : amounts)
            benchmark::DoNotOptimize(core::formatAmount(value, code, locale));
}
BENCHMARK(formatAmountKeyPress)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void formatExpressionTyping(benchmark::State &state) {
    core::installLocale(platform::makeHostLocale());
    for (auto _ : state)
        benchmark::DoNotOptimize(core::formatExpression("12345.678*(2+3)%-1000/3", "en-US"));
}
BENCHMARK(formatExpressionTyping)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
