// Times the rates work of the main screen in either build: the effective table over the shipped
// snapshot, and one key press's conversions into every offered currency. Prints ns per operation.
#include "core/adjustment.hpp"

#include <chrono>
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace zorpa::core;

namespace {

template <class F> double nanosPerCall(F &&work, int calls) {
    work(); // warm caches and statics
    const auto begin = std::chrono::steady_clock::now();
    for (int i = 0; i < calls; ++i)
        work();
    const auto end = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::nano>(end - begin).count() / calls;
}

// Fees and own rates spread over the table, `count` of them.
std::shared_ptr<const Adjustments> adjustmentsOf(int count) {
    auto map = std::make_shared<Adjustments>();
    const auto &codes = shippedSnapshot()->rates().codes();
    for (int i = 0; i < count; ++i) {
        const std::string &code = codes[(static_cast<std::size_t>(i) * 7 + 1) % codes.size()];
        if (i % 2)
            map->emplace(code, Adjustment::fee(2.5));
        else
            map->emplace(code, Adjustment::rate("USD", 1.1 + i, i % 4 == 0));
    }
    return map;
}

volatile std::size_t sink = 0;

} // namespace

int main() {
    const auto &snapshot = shippedSnapshot();
    const std::set<std::string> retired = {"ANG", "HRK", "SLL", "ZWL"};
    std::vector<std::string> offered;
    for (const auto &code : snapshot->rates().codes())
        if (!retired.count(code))
            offered.push_back(code);
    const Decimal amount = *Decimal::fromText("1234.56");

    for (int count : {0, 10, 50}) {
        const auto adjustments = adjustmentsOf(count);
        const double ns = nanosPerCall(
            [&] { sink = sink + effectiveRates(snapshot->rates(), *adjustments).size(); }, 20000);
        std::printf("effectiveRates, 166 codes, %2d adjustments   %10.0f ns\n", count, ns);
    }
    for (int count : {0, 10, 50}) {
        struct {
            std::shared_ptr<const RatesSnapshot> rates;
            std::shared_ptr<const Adjustments> adjustments;
        } record{snapshot, adjustmentsOf(count)};
        const double ns = nanosPerCall(
            [&] {
                const auto rates = currentRates(record);
                for (const auto &code : offered)
                    if (auto value = convert(amount, "EUR", code, *rates))
                        sink = sink + value->exponent();
            },
            2000);
        std::printf("key press: %zu conversions, %2d adjustments %10.0f ns\n", offered.size(),
                    count, ns);
    }
    const double one = nanosPerCall(
        [&] { sink = sink + convert(amount, "EUR", "JPY", snapshot->rates())->exponent(); },
        200000);
    std::printf("convert, one value                         %10.0f ns\n", one);
    return 0;
}
