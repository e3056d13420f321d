#include "state/persistence.hpp"
#include "tests/state/store_fixture.hpp"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace zorpa::state {
namespace {

using Json = nlohmann::ordered_json;

class PersistenceTest : public ::testing::Test, public testing::StoreFixture {
  protected:
    Json stored() const { return Json::parse(storage.items.at(std::string(storageKey))); }
};

TEST_F(PersistenceTest, EveryChangeWritesTheEnvelopeWithTheTenFieldsInOrder) {
    store.press("1");
    store.press("2");
    store.press("+");
    ASSERT_EQ(storage.writes.size(), 3u);
    const Json envelope = stored();
    EXPECT_EQ(envelope.begin().key(), "state");
    EXPECT_EQ(envelope["version"], 1);
    std::vector<std::string> members;
    for (const auto &[key, value] : envelope["state"].items())
        members.push_back(key);
    EXPECT_EQ(members, (std::vector<std::string>{"currencies", "active", "expr", "rates",
                                                 "lastChecked", "keypadOpen", "adjustments",
                                                 "history", "keepHistory", "haptics"}));
    EXPECT_EQ(envelope["state"]["expr"], "12+");
    const std::string &text = storage.writes.back();
    for (const char *loose : {"\": ", ", \"", "\n", "{ ", "[ "})
        EXPECT_EQ(text.find(loose), std::string::npos) << "compact JSON has no " << loose;
}

TEST_F(PersistenceTest, RestartBringsBackTheWholeCalculationAsFresh) {
    store.setAdjustment("JPY", core::Adjustment::rate("USD", 150, true));
    store.setAdjustment("EUR", core::Adjustment::fee(2.5));
    type("12");
    clock.advance(3000);
    store.recordHistory();
    type("+3");
    store.setKeypadOpen(false);
    store.setHaptics(false);
    store.addCurrency("CHF");
    store.setState([](AppState &s) { s.lastChecked = 1735689000123; });
    const AppState before = store.getState();

    AppStore restarted({http, clock, &storage}, StoreFixture::usdFirst());
    const std::size_t writes = storage.writes.size();
    restarted.restoreState();
    EXPECT_EQ(storage.writes.size(), writes) << "the restore itself is not written";
    const AppState &after = restarted.getState();
    EXPECT_EQ(*after.currencies, *before.currencies);
    EXPECT_EQ(after.expr, "12+3");
    EXPECT_TRUE(after.fresh);
    EXPECT_EQ(after.status, RatesStatus::idle);
    EXPECT_EQ(after.lastChecked, 1735689000123);
    EXPECT_FALSE(after.keypadOpen);
    EXPECT_FALSE(after.haptics);
    EXPECT_EQ(*after.adjustments, *before.adjustments);
    EXPECT_EQ(*after.history, *before.history);
    EXPECT_EQ(after.rates->toJson(), before.rates->toJson());
    EXPECT_EQ(storedText(after), storedText(before));

    // Fresh: an operator continues the restored expression, a digit starts anew.
    restarted.press("*");
    EXPECT_EQ(restarted.getState().expr, "12+3*");
}

TEST_F(PersistenceTest, WhatWasStoredDecidesTheRestore) {
    struct Case {
        const char *name;
        std::optional<std::string> text;
        RestoreOutcome outcome;
        bool fresh;
        const char *expr; // after the merge
    };
    const Case cases[] = {
        {"nothing", std::nullopt, RestoreOutcome::nothingStored, true, ""},
        {"null", "null", RestoreOutcome::nothingStored, true, ""},
        {"version 1", R"({"state":{"expr":"7"},"version":1})", RestoreOutcome::restored, true, "7"},
        {"no version", R"({"state":{"expr":"8"}})", RestoreOutcome::restored, true, "8"},
        {"version 0", R"({"state":{"expr":"9"},"version":0})", RestoreOutcome::otherVersion, true,
         ""},
        {"version 2", R"({"state":{"expr":"9"},"version":2})", RestoreOutcome::otherVersion, true,
         ""},
        {"not JSON", "{state", RestoreOutcome::unreadable, false, ""},
        {"no state", R"({"version":1})", RestoreOutcome::restored, true, ""},
        {"wrong kinds", R"({"state":{"expr":5,"currencies":"USD","haptics":"yes"}})",
         RestoreOutcome::restored, true, ""},
    };
    const AppState initial = StoreFixture::usdFirst();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        RestoreResult result = mergeStored(initial, c.text);
        EXPECT_EQ(result.outcome, c.outcome);
        EXPECT_EQ(result.state.fresh, c.fresh);
        EXPECT_EQ(result.state.expr, c.expr);
        EXPECT_EQ(result.state.currencies.get(), initial.currencies.get());
        EXPECT_TRUE(result.state.haptics);
    }
}

TEST_F(PersistenceTest, MissingFieldKeepsItsInitialValue) {
    const AppState initial = StoreFixture::usdFirst();
    auto result = mergeStored(initial, R"({"state":{"currencies":["EUR","JPY"],"active":"JPY",)"
                                       R"("keepHistory":false},"version":1})");
    EXPECT_EQ(*result.state.currencies, (CodeList{"EUR", "JPY"}));
    EXPECT_EQ(result.state.active, "JPY");
    EXPECT_FALSE(result.state.keepHistory);
    EXPECT_TRUE(result.state.haptics);
    EXPECT_EQ(result.state.rates.get(), initial.rates.get());
    EXPECT_EQ(result.state.history.get(), initial.history.get());
}

TEST_F(PersistenceTest, NumbersAndUnknownMembersSurviveTheRoundTrip) {
    const std::string text =
        R"({"state":{"rates":{"base":"USD","updatedAt":"2026-12-01T00:00:00Z","source":"x",)"
        R"("sourceUrl":"https://x.example","rates":{"USD":1,"EUR":0.895588,"JPY":156.1,)"
        R"("IRR":42000.5},"extra":{"z":1,"a":[3]}},"history":[{"id":"m5d4ruo0",)"
        R"("at":1735689600000,"active":"USD","expr":"1+2","values":{"USD":"3","EUR":"2.69"}}]},)"
        R"("version":1})";
    auto result = mergeStored(StoreFixture::usdFirst(), text);
    const Json back = Json::parse(storedText(result.state))["state"];
    const Json original = Json::parse(text)["state"];
    EXPECT_EQ(back["rates"].dump(), original["rates"].dump());
    EXPECT_EQ(back["history"].dump(), original["history"].dump());
}

TEST_F(PersistenceTest, RefusedWriteLeavesTheChangeInMemory) {
    storage.refuseWrites = true;
    store.press("4");
    EXPECT_EQ(store.getState().expr, "4");
    EXPECT_TRUE(storage.items.empty());
}

} // namespace
} // namespace zorpa::state

namespace zorpa::state {
namespace {

TEST(PersistenceRestore, FieldOfTheWrongKindFallsBackAloneAndTheRestComesBack) {
    testing::installHostLocale();
    const AppState initial = testing::StoreFixture::usdFirst();
    const std::string text =
        R"({"state":{"currencies":["EUR",7],"active":"EUR","expr":["12"],"keypadOpen":false,)"
        R"("adjustments":{"EUR":{"kind":"fee","percent":2},"GBP":{"kind":"bonus"}},)"
        R"("history":[{"id":"a","at":5,"active":"USD","expr":"1+1","values":{"USD":"2"}},)"
        R"({"id":"b","active":"USD","expr":"2","values":{}},)"
        R"({"id":"c","at":7,"active":"USD","expr":"3","values":{"USD":3}}],"haptics":1},)"
        R"("version":1})";
    const AppState s = mergeStored(initial, text).state;
    EXPECT_EQ(s.currencies.get(), initial.currencies.get()) << "a list with a non-code";
    EXPECT_EQ(s.active, "EUR");
    EXPECT_EQ(s.expr, "") << "an expression that is not text";
    EXPECT_FALSE(s.keypadOpen);
    ASSERT_EQ(s.adjustments->size(), 1u) << "an adjustment of an unknown kind is dropped";
    EXPECT_EQ(s.adjustments->count("EUR"), 1u);
    ASSERT_EQ(s.history->size(), 1u) << "entries missing members are dropped one by one";
    EXPECT_EQ(s.history->front().id, "a");
    EXPECT_TRUE(s.haptics);
}

} // namespace
} // namespace zorpa::state
