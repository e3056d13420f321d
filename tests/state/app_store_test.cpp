#include "tests/state/store_fixture.hpp"

#include <algorithm>
#include <gtest/gtest.h>

namespace zorpa::state {
namespace {

using testing::StoreFixture;

class StoreOnFakes : public ::testing::Test, public StoreFixture {};

TEST_F(StoreOnFakes, EqualsReplacesTheExpressionByItsCanonicalResult) {
    struct Case {
        const char *expr;
        const char *active;
        const char *after;
        bool fresh;
    };
    const Case cases[] = {
        {"5+", "USD", "5", true},      {"(2+3", "USD", "5", true}, {"10/3", "USD", "3.33", true},
        {"10/3", "JPY", "3", true},    {"5-5", "USD", "0", true},  {"7/0", "USD", "7/0", false},
        {"2+10%", "USD", "2.2", true}, {"", "USD", "", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.expr);
        store.setState([&](AppState &s) {
            s.expr = c.expr;
            s.active = c.active;
            s.fresh = false;
        });
        const std::size_t writes = storage.writes.size();
        store.press("=");
        EXPECT_EQ(store.getState().expr, c.after);
        EXPECT_EQ(store.getState().fresh, c.fresh);
        // An equals that changes nothing writes nothing either.
        EXPECT_EQ(storage.writes.size(), writes + (c.fresh ? 1 : 0));
    }
}

TEST_F(StoreOnFakes, FreshResultIsReplacedByDigitsAndContinuedByOperators) {
    struct Case {
        const char *key;
        const char *after;
    };
    for (const Case c : {Case{"4", "4"}, Case{"+", "3.33+"}, Case{"back", "3.3"}, Case{".", "0."},
                         Case{")", "3.33"}}) {
        SCOPED_TRACE(c.key);
        store.setState([](AppState &s) { s.expr = "10/3"; });
        store.press("=");
        ASSERT_TRUE(store.getState().fresh);
        store.press(c.key);
        EXPECT_EQ(store.getState().expr, c.after);
        EXPECT_FALSE(store.getState().fresh);
    }
}

TEST_F(StoreOnFakes, RefusedKeyStillClearsTheFreshMark) {
    type("5=");
    store.press(")");
    store.press("3");
    EXPECT_EQ(store.getState().expr, "53");
}

TEST_F(StoreOnFakes, ChangeKeepsUntouchedFieldsAsTheSameObjects) {
    const AppState before = store.getState();
    int calls = 0;
    auto subscription = store.subscribe([&](const AppState &next, const AppState &previous) {
        ++calls;
        EXPECT_EQ(previous.expr, "");
        EXPECT_EQ(next.expr, "7");
        EXPECT_EQ(next.currencies.get(), before.currencies.get());
        EXPECT_EQ(next.rates.get(), before.rates.get());
        EXPECT_EQ(next.adjustments.get(), before.adjustments.get());
        EXPECT_EQ(next.history.get(), before.history.get());
    });
    store.press("7");
    EXPECT_EQ(calls, 1);
    subscription.reset();
    store.press("8");
    EXPECT_EQ(calls, 1);
}

TEST_F(StoreOnFakes, ListenersAreToldInSubscriptionOrderAndMayUnsubscribeWhileTold) {
    std::vector<int> order;
    AppStore::Subscription second;
    auto first = store.subscribe([&](const AppState &, const AppState &) {
        order.push_back(1);
        second.reset();
    });
    second = store.subscribe([&](const AppState &, const AppState &) { order.push_back(2); });
    auto third = store.subscribe([&](const AppState &, const AppState &) { order.push_back(3); });
    store.press("1");
    store.press("2");
    EXPECT_EQ(order, (std::vector<int>{1, 3, 1, 3}));
}

TEST_F(StoreOnFakes, SetActiveCarriesTheAmountOver) {
    store.setActive("USD");
    EXPECT_EQ(storage.writes.size(), 0u) << "choosing the active currency changes nothing";

    type("100");
    store.setActive("EUR");
    EXPECT_EQ(store.getState().active, "EUR");
    EXPECT_EQ(store.getState().expr, "98.4");
    EXPECT_TRUE(store.getState().fresh);

    store.setState([](AppState &s) { s.expr = ""; });
    store.setActive("JPY");
    EXPECT_EQ(store.getState().expr, "");

    store.setState([](AppState &s) { s.expr = "5"; });
    store.setActive("XYZ"); // no rate: the expression empties
    EXPECT_EQ(store.getState().expr, "");
    EXPECT_EQ(store.getState().active, "XYZ");
}

TEST_F(StoreOnFakes, ShowSumTypesASumInItsCurrencyAddingItToTheListWhenMissing) {
    type("7");
    store.press("=");
    const auto listed = store.getState().currencies;
    store.showSum("EUR", "12.5*3");
    EXPECT_EQ(store.getState().active, "EUR");
    EXPECT_EQ(store.getState().expr, "12.5*3");
    EXPECT_FALSE(store.getState().fresh) << "the next key continues the sum";
    EXPECT_EQ(store.getState().currencies, listed);
    type("0");
    EXPECT_EQ(store.getState().expr, "12.5*30");

    store.showSum("CHF", "250");
    EXPECT_EQ(*store.getState().currencies, (CodeList{"USD", "EUR", "GBP", "JPY", "CHF"}));
    EXPECT_EQ(store.getState().active, "CHF");
    EXPECT_EQ(store.getState().expr, "250");
    ASSERT_FALSE(storage.writes.empty());
    EXPECT_NE(storage.writes.back().find("\"active\":\"CHF\""), std::string::npos);
}

TEST_F(StoreOnFakes, ListActionsKeepTheListSound) {
    store.addCurrency("EUR");
    EXPECT_EQ(storage.writes.size(), 0u);
    store.addCurrency("CHF");
    EXPECT_EQ(*store.getState().currencies, (CodeList{"USD", "EUR", "GBP", "JPY", "CHF"}));

    type("100");
    int changes = 0;
    auto counting = store.subscribe([&](const AppState &, const AppState &) { ++changes; });
    store.removeCurrency("USD");
    EXPECT_EQ(changes, 2) << "the carry-over and the list are two changes";
    EXPECT_EQ(store.getState().active, "EUR");
    EXPECT_EQ(store.getState().expr, "98.4");
    EXPECT_EQ(*store.getState().currencies, (CodeList{"EUR", "GBP", "JPY", "CHF"}));

    store.setCurrencies({"EUR"});
    store.removeCurrency("EUR");
    EXPECT_EQ(*store.getState().currencies, CodeList{"EUR"});
}

TEST_F(StoreOnFakes, SettingsActions) {
    store.setKeypadOpen(false);
    EXPECT_FALSE(store.getState().keypadOpen);
    store.setHaptics(false);
    EXPECT_FALSE(store.getState().haptics);

    type("12");
    clock.advance(1000);
    store.recordHistory();
    ASSERT_EQ(store.getState().history->size(), 1u);
    store.setKeepHistory(false);
    EXPECT_TRUE(store.getState().history->empty());
    store.setKeepHistory(true);
    EXPECT_TRUE(store.getState().history->empty());
}

TEST_F(StoreOnFakes, SetAdjustmentAlwaysMakesANewMapAndChangesConversion) {
    const auto before = store.getState().adjustments;
    store.setAdjustment("CHF", std::nullopt);
    EXPECT_NE(store.getState().adjustments.get(), before.get());
    EXPECT_TRUE(store.getState().adjustments->empty());

    type("100");
    store.setAdjustment("EUR", core::Adjustment::fee(3));
    EXPECT_EQ(store.amountIn("EUR")->round(2).toFixed(2), "95.53");
    store.setAdjustment("EUR", std::nullopt);
    EXPECT_EQ(store.amountIn("EUR")->round(2).toFixed(2), "98.40");
}

TEST_F(StoreOnFakes, CurrentValueOfTheEmptyExpressionIsZero) {
    ASSERT_TRUE(store.currentValue());
    EXPECT_TRUE(store.currentValue()->isZero());
    store.setState([](AppState &s) { s.expr = "7/0"; });
    EXPECT_FALSE(store.currentValue());
    EXPECT_FALSE(store.amountIn("EUR"));
}

} // namespace
} // namespace zorpa::state

namespace zorpa::state {
namespace {

class StoreRefresh : public ::testing::Test, public testing::StoreFixture {};

TEST_F(StoreRefresh, RefreshIsTwoChangesEachWrittenAndAdoptsANewerDocument) {
    std::string newer = store.getState().rates->toJson();
    const std::string stamp = store.getState().rates->updatedAt();
    newer.replace(newer.find(stamp), stamp.size(), "2099-01-01T00:00:00Z");

    std::vector<RatesStatus> statuses;
    auto watch = store.subscribe(
        [&](const AppState &next, const AppState &) { statuses.push_back(next.status); });
    store.refreshRates();
    ASSERT_EQ(http.pending.size(), 1u);
    EXPECT_EQ(store.getState().status, RatesStatus::loading);
    store.refreshRates(true); // one request in flight at most
    EXPECT_EQ(http.pending.size(), 1u);

    clock.advance(500);
    http.answer(platform::HttpResponse{200, newer});
    EXPECT_EQ(statuses, (std::vector<RatesStatus>{RatesStatus::loading, RatesStatus::idle}));
    EXPECT_EQ(store.getState().rates->updatedAt(), "2099-01-01T00:00:00Z");
    EXPECT_EQ(store.getState().lastChecked, clock.now());
    // Each change of the record is written; beside them, the sources' schedules once.
    const auto records =
        std::count_if(storage.writes.begin(), storage.writes.end(),
                      [](const std::string &w) { return w.rfind("{\"state\"", 0) == 0; });
    EXPECT_EQ(records, 2);
    EXPECT_EQ(storage.get(core::schedulesKey).has_value(), true);

    store.refreshRates(); // within 30 minutes: not due
    EXPECT_TRUE(http.pending.empty());
    store.refreshRates(true);
    ASSERT_EQ(http.pending.size(), 1u);
    http.answer(platform::HttpFailure{"offline"});
    EXPECT_EQ(store.getState().status, RatesStatus::error);
    EXPECT_EQ(store.getState().rates->updatedAt(), "2099-01-01T00:00:00Z");
}

TEST_F(StoreRefresh, WithoutSourcesOfItsOwnTheStoreAsksTheBuildsInOrder) {
    AppStore builds(StoreServices{http, clock, &storage}, usdFirst());
    builds.refreshRates();
    for (std::size_t i = 0; i + 1 < core::ratesSources().size(); ++i)
        http.answer(platform::HttpFailure{"offline"});
    EXPECT_EQ(http.urls, core::ratesSources());
    EXPECT_EQ(builds.getState().status, RatesStatus::loading);
    http.answer(platform::HttpFailure{"offline"});
    EXPECT_EQ(builds.getState().status, RatesStatus::error);
}

TEST_F(StoreRefresh, AnswerAfterTheStoreIsGoneIsIgnored) {
    auto gone = std::make_unique<AppStore>(StoreServices{http, clock, &storage}, usdFirst());
    gone->refreshRates();
    gone.reset();
    const std::size_t writes = storage.writes.size();
    http.answer(platform::HttpFailure{"late"});
    EXPECT_EQ(storage.writes.size(), writes);
}

} // namespace
} // namespace zorpa::state
