#include "core/rates_validation.hpp"

#include <nlohmann/json.hpp>

#include <cmath>

namespace zorpa::core {

bool isValidRates(const nlohmann::ordered_json &value) {
    if (!value.is_object())
        return false;
    auto base = value.find("base");
    if (base == value.end() || !base->is_string() || base->get_ref<const std::string &>() != "USD")
        return false;
    auto updatedAt = value.find("updatedAt");
    if (updatedAt == value.end() || !updatedAt->is_string())
        return false;
    auto rates = value.find("rates");
    if (rates == value.end() || !rates->is_object())
        return false;
    auto usd = rates->find("USD");
    if (usd == rates->end() || !usd->is_number() || usd->get<double>() != 1)
        return false;
    for (const auto &rate : *rates) {
        if (!rate.is_number())
            return false;
        const double number = rate.get<double>();
        // A subnormal rate's reciprocal is infinite: no conversion can use it.
        if (!std::isnormal(number) || !(number > 0))
            return false;
    }
    return true;
}

} // namespace zorpa::core
