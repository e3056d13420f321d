#pragma once

#include "core/decimal.hpp"
#include "core/rates_snapshot.hpp"

#include <limits>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace zorpa::core {

// A currency's fee on top of the market rate, or its own rate of exchange.
struct Adjustment {
    // `other` stands for a kind this program does not know, as a stored document may hold.
    enum class Kind { fee, rate, other };

    Kind kind = Kind::other;
    // fee: percent of the market rate, 3 for 3 %; negative for a discount. NaN when not a number.
    double percent = std::numeric_limits<double>::quiet_NaN();
    // rate: the code the own rate is given against, and the rate; NaN when not a number.
    std::string per;
    double value = std::numeric_limits<double>::quiet_NaN();
    // rate: 1 `per` buys `value` of the adjusted currency, instead of the other way round.
    bool flipped = false;

    static Adjustment fee(double percent);
    static Adjustment rate(std::string per, double value, bool flipped = false);

    // The JSON object: kind with percent, or kind with per, value and flipped only when true; an
    // `other` kind writes no member.
    nlohmann::ordered_json toJson() const;
    // Taken without checks, as a restored document is: what does not fit becomes `other` or NaN.
    static Adjustment fromJson(const nlohmann::ordered_json &json);

    bool operator==(const Adjustment &other) const;
};

// Adjustments by currency code; at most one per code.
using Adjustments = std::map<std::string, Adjustment, std::less<>>;

// The rate table every conversion uses: fees applied to the market rates, then own rates anchored
// to the fee-adjusted rate of their `per` currency. An adjustment that cannot apply, or whose
// result is not a finite rate above zero, is left out. The result shares the market table's codes
// and order.
RateTable effectiveRates(const RateTable &market, const Adjustments &adjustments);

// The amount in `to` for an amount in `from`: divided by the rate of `from` (rounded to
// divisionPlaces digits) and multiplied by the rate of `to`, each rate taken as the Decimal of its
// shortest text. None when either rate is missing or zero.
std::optional<Decimal> convert(const Decimal &amount, std::string_view from, std::string_view to,
                               const RateTable &rates);

// An amount typed in `active` as shown in `code`: the amount itself in its own currency, else
// converted with `rates`; none without rates or when a rate is missing.
std::optional<Decimal> amountIn(const Decimal &amount, std::string_view active,
                                std::string_view code, const RateTable *rates);

// Holds the effective table of the last pair of inputs, recognised by identity, not content.
class EffectiveRatesCache {
  public:
    std::shared_ptr<const RateTable> get(const std::shared_ptr<const RateTable> &market,
                                         const std::shared_ptr<const Adjustments> &adjustments);
    // How many times the table was computed, for tests of the reuse.
    std::size_t computations() const { return computations_; }

  private:
    // Held, not just compared, so that a freed input's address cannot pass for it.
    std::shared_ptr<const RateTable> market_;
    std::shared_ptr<const Adjustments> adjustments_;
    std::shared_ptr<const RateTable> result_;
    std::size_t computations_ = 0;
};

// The one cache of the program, shared by every caller of currentRates.
EffectiveRatesCache &effectiveRatesCache();

// The effective table for a rates document and an adjustments map, from the program's cache.
std::shared_ptr<const RateTable>
currentRates(const std::shared_ptr<const RatesSnapshot> &rates,
             const std::shared_ptr<const Adjustments> &adjustments);

// The selector over any record with the store's `rates` and `adjustments` fields.
template <class Record>
requires requires(const Record &record) {
    currentRates(record.rates, record.adjustments);
}
std::shared_ptr<const RateTable> currentRates(const Record &record) {
    return currentRates(record.rates, record.adjustments);
}

// The new map that setAdjustment stores: `current` without `code` and, when one is given, `code`
// mapped to `adjustment`. Always a new object, also when nothing differs.
std::shared_ptr<const Adjustments> withAdjustment(const std::shared_ptr<const Adjustments> &current,
                                                  std::string_view code,
                                                  const std::optional<Adjustment> &adjustment);

// The adjustment of `code` in a store's map; none when it has none or there is no map.
std::optional<Adjustment> adjustmentOf(const std::shared_ptr<const Adjustments> &adjustments,
                                       std::string_view code);

// The row's badge: "Your rate", or the fee as "+3% fee" / "−2% fee" (U+2212); none without one.
std::optional<std::string> adjustmentBadge(const std::optional<Adjustment> &adjustment);

} // namespace zorpa::core
