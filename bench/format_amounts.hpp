#pragma once

#include "core/currency_catalogue.hpp"
#include "core/decimal.hpp"
#include "core/rates_snapshot.hpp"

#include <string>
#include <utility>
#include <vector>

namespace zorpa::bench {

// One key press's amounts: 1234.56 US dollars in each offered currency of the shipped snapshot.
inline std::vector<std::pair<std::string, core::Decimal>> keyPressAmounts() {
    const auto &table = core::shippedSnapshot()->rates();
    const core::Decimal typed = *core::Decimal::fromText("1234.56");
    std::vector<std::pair<std::string, core::Decimal>> amounts;
    for (std::size_t i = 0; i < table.size(); ++i)
        if (core::isOffered(table.code(i)))
            amounts.emplace_back(table.code(i), *typed.times(table.rate(i)));
    return amounts;
}

} // namespace zorpa::bench
