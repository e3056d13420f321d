#include "core/rates_fetch.hpp"

#include "core/bank_rates.hpp"
#include "core/provider_rates.hpp"
#include "core/rates_validation.hpp"

#include <nlohmann/json.hpp>

#include <sstream>
#include <utility>

#ifndef ZORPA_RATES_FEED_URL
#error "ZORPA_RATES_FEED_URL must be defined by the build"
#endif
#ifndef ZORPA_RATES_FALLBACK_URLS
#define ZORPA_RATES_FALLBACK_URLS ""
#endif

namespace zorpa::core {

namespace {

// Parses only to learn why a text was refused: a number too large for a double is a rate that
// reads as infinity, an invalid document rather than a text that is not JSON.
class RefusalReason : public nlohmann::json_sax<nlohmann::ordered_json> {
  public:
    bool overflow = false;

    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t &) override { return true; }
    bool string(string_t &) override { return true; }
    bool binary(binary_t &) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t &) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t, const std::string &,
                     const nlohmann::detail::exception &error) override {
        overflow = error.id == 406;
        return false;
    }
};

} // namespace

std::string_view ratesFeedUrl() {
    return ZORPA_RATES_FEED_URL;
}

const std::vector<std::string> &ratesSources() {
    static const std::vector<std::string> sources = [] {
        std::vector<std::string> all{ZORPA_RATES_FEED_URL};
        std::istringstream fallbacks(ZORPA_RATES_FALLBACK_URLS);
        for (std::string url; fallbacks >> url;)
            all.push_back(url);
        return all;
    }();
    return sources;
}

RatesResult readRatesResponse(const platform::HttpResult &response) {
    if (!response)
        return RatesFailure{response.error().message};
    const platform::HttpResponse &answer = response.value();
    if (answer.status < 200 || answer.status > 299)
        return RatesFailure{"Rates request failed (" + std::to_string(answer.status) + ")"};
    return readRatesDocument(answer.body);
}

RatesResult readRatesDocument(std::string_view body) {
    if (isBankDocument(body))
        return bankRates(body);
    auto document = nlohmann::ordered_json::parse(body, nullptr, false);
    if (document.is_discarded()) {
        RefusalReason reason;
        nlohmann::ordered_json::sax_parse(body, &reason);
        return RatesFailure{reason.overflow ? "Rates file is invalid"
                                            : "Rates file is not valid JSON"};
    }
    if (isProviderDocument(document))
        return providerRates(document);
    if (!isValidRates(document))
        return RatesFailure{"Rates file is invalid"};
    return RatesSnapshot(std::move(document));
}

void fetchRates(platform::Http &http, const std::string &url,
                std::function<void(const RatesResult &)> done) {
    http.get(url, [done = std::move(done)](const platform::HttpResult &response) {
        done(readRatesResponse(response));
    });
}

} // namespace zorpa::core
