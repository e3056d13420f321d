#include "shell/platform/shared/host_locale.hpp"
#include "state/persistence.hpp"
#include "tests/state/store_fixture.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace zorpa::state {
namespace {

using Json = nlohmann::ordered_json;

class PersistedStore : public ::testing::Test, public testing::StoreFixture {
  protected:
    Json stored() const { return Json::parse(storage.items.at(std::string(storageKey))); }
};

TEST_F(PersistedStore, EveryChangeWritesTheEnvelopeWithItsFieldsInOrder) {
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
                                                 "history", "keepHistory", "haptics", "theme"}));
    EXPECT_EQ(envelope["state"]["expr"], "12+");
    const std::string &text = storage.writes.back();
    for (const char *loose : {"\": ", ", \"", "\n", "{ ", "[ "})
        EXPECT_EQ(text.find(loose), std::string::npos) << "compact JSON has no " << loose;
}

TEST_F(PersistedStore, RestartBringsBackTheWholeCalculationAsFresh) {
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

TEST_F(PersistedStore, WhatWasStoredDecidesTheRestore) {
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

TEST_F(PersistedStore, ThemeSurvivesARestartAndAnUnknownOneReadsAsSystem) {
    store.setTheme(Theme::dark);
    EXPECT_EQ(stored()["state"]["theme"], "dark");
    AppStore restarted({http, clock, &storage}, StoreFixture::usdFirst());
    restarted.restoreState();
    EXPECT_EQ(restarted.getState().theme, Theme::dark);

    // Merged over a record whose theme is dark, so that "reads as system" shows.
    struct Case {
        const char *stored;
        Theme theme;
        bool whole;
    };
    const Case cases[] = {
        {R"({"state":{"expr":"7","theme":"light"}})", Theme::light, true},
        {R"({"state":{"expr":"7"}})", Theme::dark, true},
        {R"({"state":{"expr":"7","theme":"sepia"}})", Theme::system, false},
        {R"({"state":{"expr":"7","theme":2}})", Theme::system, false},
    };
    AppState current = StoreFixture::usdFirst();
    current.theme = Theme::dark;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored);
        RestoreResult result = mergeStored(current, std::string_view(c.stored));
        EXPECT_EQ(result.state.theme, c.theme);
        EXPECT_EQ(result.whole, c.whole);
        EXPECT_EQ(result.state.expr, "7") << "the rest of the record is kept";
    }
}

TEST_F(PersistedStore, MissingFieldKeepsItsInitialValue) {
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

TEST_F(PersistedStore, NumbersAndUnknownMembersSurviveTheRoundTrip) {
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

std::string nested(std::size_t levels) {
    return std::string(levels, '[') + std::string(levels, ']');
}

TEST_F(PersistedStore, ARecordThatDoesNotReadWholeIsKeptAsideUnderItsTimeBeforeAnyWrite) {
    store.press("7");
    const std::string good = storage.items.at(std::string(storageKey));
    std::string badByte = good;
    badByte.replace(badByte.find("\"7\""), 3, "\"7\xff\"");
    struct Case {
        const char *name;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"one byte missing", good.substr(0, good.size() - 1)},
        {"an invalid UTF-8 byte", badByte},
        {"another version", R"({"state":{"expr":"9"},"version":2})"},
        {"a field of the wrong kind", R"({"state":{"expr":5,"active":"EUR"},"version":1})"},
        {"an unknown adjustment", R"({"state":{"adjustments":{"EUR":{"kind":"x"}}}})"},
        {"a time no date holds", R"({"state":{"lastChecked":1e300},"version":1})"},
        {"nested too deep", R"({"state":{"rates":{"x":)" + nested(100'000) + "}},\"version\":1}"},
    };
    clock.advance(45'296'789); // 2025-01-01T12:34:56.789Z
    const std::string aside = "zorpa-unreadable-20250101T123456789Z";
    EXPECT_EQ(asideKey(clock.now()), aside);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        fakes::MemoryStorage damaged;
        damaged.items[std::string(storageKey)] = c.text;
        AppStore first({http, clock, &damaged}, StoreFixture::usdFirst());
        first.restoreState();
        EXPECT_EQ(damaged.items[aside], c.text);
        EXPECT_EQ(damaged.items[std::string(storageKey)], c.text) << "nothing written yet";
        first.press("1");
        EXPECT_TRUE(mergeStored(StoreFixture::usdFirst(), damaged.items["zorpa"]).whole);
        // A second damaged record at the same moment takes a name of its own.
        damaged.items[std::string(storageKey)] = "{";
        AppStore second({http, clock, &damaged}, StoreFixture::usdFirst());
        second.restoreState();
        EXPECT_EQ(damaged.items[aside], c.text);
        EXPECT_EQ(damaged.items[aside + "-2"], "{");
    }
    // A record that reads whole is not copied, nor one that holds nothing to keep.
    for (const std::string &text : {good, std::string(), std::string(" \n")}) {
        SCOPED_TRACE(text);
        fakes::MemoryStorage kept;
        kept.items[std::string(storageKey)] = text;
        AppStore restarted({http, clock, &kept}, StoreFixture::usdFirst());
        restarted.restoreState();
        EXPECT_EQ(kept.items.size(), 1u);
    }
}

TEST_F(PersistedStore, AStoredLastCheckedThatNoDateHoldsCountsAsNeverChecked) {
    const std::vector<std::pair<std::string, platform::Millis>> cases = {
        {"1735689000123", 1735689000123},
        {"1735689000123.75", 1735689000123},
        {"-1000", -1000},
        {"8640000000000000", 8'640'000'000'000'000},
        {"8640000000000001", 0},
        {"-8640000000000001", 0},
        {"1e300", 0},
        {"-1e300", 0},
        {"9223372036854775807", 0},
        {"-9223372036854775808", 0},
        {"18446744073709551615", 0},
    };
    for (const auto &[text, expected] : cases) {
        SCOPED_TRACE(text);
        AppState initial = StoreFixture::usdFirst();
        initial.lastChecked = 42;
        auto result = mergeStored(initial, R"({"state":{"lastChecked":)" + text + "}}");
        EXPECT_EQ(result.state.lastChecked, expected);
        EXPECT_EQ(result.whole, expected != 0);
    }
}

TEST_F(PersistedStore, TextThatIsNotUtf8NeverEntersTheRecord) {
    const AppState before = store.getState();
    for (const std::string bad : {"\xff", "E\xffR", "\xc3", "\xed\xa0\x80", "\xc0\xaf"}) {
        SCOPED_TRACE(bad);
        store.addCurrency(bad);
        store.setActive(bad);
        store.setCurrencies({"USD", bad});
        store.setAdjustment(bad, core::Adjustment::fee(2));
        store.setAdjustment("EUR", core::Adjustment::rate(bad, 2));
        store.press(bad);
        store.restoreHistory({"id", 1, bad, "1+1", {}});
    }
    EXPECT_TRUE(storage.writes.empty());
    EXPECT_EQ(store.getState().currencies.get(), before.currencies.get());
    EXPECT_EQ(store.getState().active, before.active);
    EXPECT_EQ(store.getState().adjustments.get(), before.adjustments.get());
    // Valid text of any script still goes in, and what is written reads back whole.
    store.restoreHistory({"id", 1, "EUR", "€Ü😀", {}});
    EXPECT_EQ(store.getState().expr, "€Ü😀");
    EXPECT_TRUE(mergeStored(before, storage.items.at(std::string(storageKey))).whole);
}

TEST_F(PersistedStore, TheListTakesCurrencyCodesOnlySoThatItReadsBackWhole) {
    const AppState before = store.getState();
    for (const std::string bad : {"usd", "EURO", "EU", "", "€Ü😀", "C000001"}) {
        SCOPED_TRACE(bad);
        store.addCurrency(bad);
        store.setCurrencies({"USD", bad});
        store.showSum(bad, "12");
        store.restoreHistory({"id", 1, bad, "1+1", {}});
    }
    EXPECT_TRUE(storage.writes.empty());
    EXPECT_EQ(store.getState().currencies.get(), before.currencies.get());
}

TEST_F(PersistedStore, RestoredListKeepsEachCurrencyCodeOnceAndLeavesOutTheRest) {
    struct Case {
        const char *name;
        const char *list;
        CodeList expected; // empty: the current list stays
        bool whole;
    };
    const Case cases[] = {
        {"codes", R"(["EUR","JPY"])", {"EUR", "JPY"}, true},
        {"a code twice", R"(["EUR","JPY","EUR"])", {"EUR", "JPY"}, true},
        {"non-codes among codes", R"(["EUR","C000001","usd",7,"JPY"])", {"EUR", "JPY"}, false},
        {"no code at all", R"(["C000001",7])", {}, false},
        {"empty", "[]", {}, false},
    };
    const AppState initial = StoreFixture::usdFirst();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto result = mergeStored(initial, std::string(R"({"state":{"currencies":)") + c.list +
                                               R"(,"expr":"12"},"version":1})");
        EXPECT_EQ(*result.state.currencies, c.expected.empty() ? *initial.currencies : c.expected);
        EXPECT_EQ(result.whole, c.whole);
        EXPECT_EQ(result.state.expr, "12");
    }
}

TEST_F(PersistedStore, RestoredListHoldsAtMostTheThreeLetterCodesWhateverWasStored) {
    // Every code of three letters, then each of them again and codes of other forms.
    Json list = Json::array();
    for (int round = 0; round < 2; ++round)
        for (char a = 'A'; a <= 'Z'; ++a)
            for (char b = 'A'; b <= 'Z'; ++b)
                for (char c = 'A'; c <= 'Z'; ++c)
                    list.push_back(round == 0 ? std::string{a, b, c} : std::string{c, b, a});
    for (int i = 0; i < 10'000; ++i)
        list.push_back("C" + std::to_string(i));
    auto result = mergeStored(StoreFixture::usdFirst(),
                              Json{{"state", {{"currencies", list}}}, {"version", 1}}.dump());
    ASSERT_EQ(result.state.currencies->size(), 26u * 26u * 26u);
    EXPECT_EQ(result.state.currencies->front(), "AAA");
    EXPECT_EQ(result.state.currencies->back(), "ZZZ");
    EXPECT_FALSE(result.whole);
}

TEST_F(PersistedStore, RefusedWriteLeavesTheChangeInMemory) {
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
    EXPECT_EQ(*s.currencies, CodeList{"EUR"}) << "a non-code is dropped alone";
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
