#include "core/adjustment.hpp"
#include "core/format.hpp"
#include "core/iso_instant.hpp"
#include "core/rates_snapshot.hpp"
#include "state/app_store.hpp"
#include "tests/support/locale_data.hpp"
#include "ui/search_query.hpp"
#include "ui/search_results.hpp"

#include <gtest/gtest.h>

namespace zorpa::ui {
namespace {

const std::vector<std::string> &codes() {
    return core::shippedSnapshot()->rates().codes();
}

struct QueryCase {
    const char *text;
    const char *locale;
    std::optional<SearchQuery> expected;
};

TEST(SearchQuery, ReadsASumACurrencyAndAnOptionalTarget) {
    testing::installHostLocale();
    const std::vector<QueryCase> cases = {
        {"100 usd", "en-US", SearchQuery{"100", "USD", std::nullopt}},
        {"12.5*3+10% eur", "en-US", SearchQuery{"12.5*3+10%", "EUR", std::nullopt}},
        {"250 chf to jpy", "en-US", SearchQuery{"250", "CHF", "JPY"}},
        {"250 CHF IN Jpy", "en-US", SearchQuery{"250", "CHF", "JPY"}},
        {" ( 2 + 3 ) × 4 ÷ 2 − 1  GBP ", "en-US", SearchQuery{"(2+3)*4/2-1", "GBP", std::nullopt}},
        {"100 Swiss Franc", "en-US", SearchQuery{"100", "CHF", std::nullopt}},
        {"100 swiss francs to euros", "en-US", SearchQuery{"100", "CHF", "EUR"}},
        {"5 US DOLLARS", "en-US", SearchQuery{"5", "USD", std::nullopt}},
        {"12,5 eur", "de-DE", SearchQuery{"12.5", "EUR", std::nullopt}},
        {"12.5 eur", "de-DE", SearchQuery{"12.5", "EUR", std::nullopt}},
        {"1 000,5 eur", "fr-FR", SearchQuery{"1000.5", "EUR", std::nullopt}},
        // A comma without three digits after it is a decimal separator in any locale.
        {"12,5 eur", "en-US", SearchQuery{"12.5", "EUR", std::nullopt}},
        {"1,5 eur", "de-DE", SearchQuery{"1.5", "EUR", std::nullopt}},
        {"1.234,5 eur", "de-DE", SearchQuery{"1234.5", "EUR", std::nullopt}},
        {"100 yen", "en-US", SearchQuery{"100", "JPY", std::nullopt}},
        {"100 pounds", "en-US", SearchQuery{"100", "GBP", std::nullopt}},
        {"100 franc", "en-US", SearchQuery{"100", "CHF", std::nullopt}},
        {"100 dollars", "en-US", SearchQuery{"100", "USD", std::nullopt}},
        {"100 dollr", "en-US", SearchQuery{"100", "USD", std::nullopt}},
        {"100 usd eur", "en-US", SearchQuery{"100", "USD", "EUR"}},
        {"100 usd in eur", "en-US", SearchQuery{"100", "USD", "EUR"}},
        {"100 swiss francs euros", "en-US", SearchQuery{"100", "CHF", "EUR"}},
        {"€100", "en-US", SearchQuery{"100", "EUR", std::nullopt}},
        {"100€", "en-US", SearchQuery{"100", "EUR", std::nullopt}},
        {"$5", "en-US", SearchQuery{"5", "USD", std::nullopt}},
        {"$5 to eur", "en-US", SearchQuery{"5", "USD", "EUR"}},
        {"usd 100", "en-US", SearchQuery{"100", "USD", std::nullopt}},
        {"100", "en-US", std::nullopt},
        {"usd", "en-US", std::nullopt},
        {"3e5 usd", "en-US", std::nullopt},
        {"$5 nowhere", "en-US", std::nullopt},
        {"", "en-US", std::nullopt},
        {"+ eur", "en-US", std::nullopt},
        {"100 xyz", "en-US", std::nullopt},
        {"100 usd to", "en-US", std::nullopt},
        {"100 usd to nowhere", "en-US", std::nullopt},
        {"firefox", "en-US", std::nullopt},
        {"100 \xff\xfe", "en-US", std::nullopt},
        {"100 \xc3", "en-US", std::nullopt},
        {"1\xe2\x80 usd", "en-US", std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(parseSearchQuery(c.text, codes(), c.locale), c.expected)
            << c.text << " " << c.locale;
}

TEST(SearchQuery, ANameManyCurrenciesShareMeansTheListedOne) {
    testing::installHostLocale();
    const std::vector<std::string> listed = {"USD", "EGP"};
    EXPECT_EQ(parseSearchQuery("100 pounds", codes(), "en-US", listed),
              (SearchQuery{"100", "EGP", std::nullopt}));
    EXPECT_EQ(parseSearchQuery("100 pounds", codes(), "en-US"),
              (SearchQuery{"100", "GBP", std::nullopt}));
}

TEST(SearchQuery, RefusesLongTextsWithoutReadingThem) {
    testing::installHostLocale();
    std::string query(10'000, '1');
    query += " usd";
    EXPECT_EQ(parseSearchQuery(query, codes()), std::nullopt);
    EXPECT_NE(
        parseSearchQuery(std::string(maxSearchQueryBytes - 4, '1').substr(0, 15) + " usd", codes()),
        std::nullopt);
}

state::AppState listed(state::CodeList list) {
    state::AppState state = state::AppStore::initialState();
    state.currencies = std::make_shared<const state::CodeList>(std::move(list));
    state.active = state.currencies->front();
    return state;
}

TEST(SearchResults, ConvertIntoEveryOtherListedCurrencyAsTheMainScreenDoes) {
    testing::installHostLocale();
    state::AppState state = listed({"USD", "EUR", "GBP", "JPY"});
    const auto rates = core::currentRates(state);
    const auto results = searchResults(state, "100 usd", 0);
    ASSERT_EQ(results.size(), 3u);
    const std::vector<std::string> expected = {"EUR", "GBP", "JPY"};
    for (std::size_t i = 0; i < results.size(); ++i) {
        const auto amount =
            core::convert(core::Decimal::fromText("100").value(), "USD", expected[i], *rates);
        ASSERT_TRUE(amount);
        EXPECT_EQ(results[i].code, expected[i]);
        EXPECT_EQ(results[i].name, core::formatAmount(*amount, expected[i]) + " " + expected[i]);
        EXPECT_EQ(results[i].canonical, core::formatCanonical(*amount, expected[i]));
        EXPECT_EQ(results[i].id, expected[i] + " 100 usd");
    }
    // A currency outside the list is converted into the whole list.
    EXPECT_EQ(searchResults(state, "100 chf", 0).size(), 4u);
    EXPECT_EQ(searchResults(state, "100 chf to jpy", 0).size(), 1u);
    EXPECT_EQ(searchResults(state, "100 chf to jpy", 0)[0].code, "JPY");
}

TEST(SearchResults, DescribeTheSumAndTheAgeOfTheRates) {
    testing::installHostLocale();
    state::AppState state = listed({"USD", "EUR"});
    const auto updated = core::instantMillis(state.rates->updatedAt());
    ASSERT_TRUE(updated);
    const auto results = searchResults(state, "1000+10% usd", *updated + 2 * 3'600'000);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].description, "1,000 + 10% USD \u00b7 rates from 2 hours ago");
}

TEST(SearchResults, HonourFeesAndOwnRates) {
    testing::installHostLocale();
    state::AppState state = listed({"USD", "EUR", "JPY"});
    auto adjustments = std::make_shared<core::Adjustments>();
    adjustments->insert_or_assign("EUR", core::Adjustment::fee(10));
    adjustments->insert_or_assign("JPY", core::Adjustment::rate("USD", 100, true));
    state.adjustments = adjustments;
    const auto results = searchResults(state, "2 usd", 0);
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[1].canonical, "200");
    const auto market =
        core::convert(core::Decimal::fromText("2").value(), "USD", "EUR", state.rates->rates());
    const auto withFee = core::convert(core::Decimal::fromText("2").value(), "USD", "EUR",
                                       *core::currentRates(state));
    EXPECT_EQ(results[0].canonical, core::formatCanonical(*withFee, "EUR"));
    EXPECT_NE(results[0].canonical, core::formatCanonical(*market, "EUR"));
}

TEST(SearchResults, AreEmptyForSumsThatDoNotEvaluate) {
    testing::installHostLocale();
    state::AppState state = listed({"USD", "EUR"});
    for (const char *query : {"5/0 usd", "2++ usd", "(1 usd", "1..2 usd", "hello"})
        EXPECT_TRUE(searchResults(state, query, 0).empty()) << query;
}

} // namespace
} // namespace zorpa::ui
