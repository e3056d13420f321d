#include "core/expression.hpp"
#include "state/history.hpp"
#include "tests/fakes/fake_locale.hpp"
#include "tests/state/store_fixture.hpp"

#include <gtest/gtest.h>

namespace zorpa::state {
namespace {

class StoreHistory : public ::testing::Test, public testing::StoreFixture {
  protected:
    // Types the keys, then waits 3 s and records, as the idle timer does.
    void typeAndWait(std::string_view keys) {
        type(keys);
        clock.advance(3000);
        store.recordHistory();
    }
    std::vector<std::string> exprs() const {
        std::vector<std::string> list;
        for (const auto &entry : *store.getState().history)
            list.push_back(entry.expr);
        return list;
    }
    using Exprs = std::vector<std::string>;
};

TEST_F(StoreHistory, IdForTheEpochExampleIsBase36) {
    EXPECT_EQ(base36(1735689600000), "m5d4ruo0");
    EXPECT_EQ(base36(35), "z");
}

TEST_F(StoreHistory, TrailingOperatorsAndOpeningBracketsAreTrimmed) {
    const std::pair<const char *, const char *> cases[] = {
        {"12*(", "12"},     {"100+", "100"}, {"5+(", "5"},    {"5%", "5%"},
        {"(5+3)", "(5+3)"}, {"-(", ""},      {"(5+3", "(5+3"}};
    for (auto [in, out] : cases)
        EXPECT_EQ(core::trimTrailingOperators(in), out) << in;
}

TEST_F(StoreHistory, ContinuedCalculationMergesIntoOneEntryWithTheFirstId) {
    typeAndWait("1");
    const std::string firstId = store.getState().history->front().id;
    typeAndWait("0");
    ASSERT_EQ(exprs(), Exprs{"10"});
    EXPECT_EQ(store.getState().history->front().id, firstId);

    typeAndWait("0+50");
    EXPECT_EQ(exprs(), Exprs{"100+50"});
    EXPECT_EQ(store.getState().history->front().id, firstId);
}

TEST_F(StoreHistory, EqualsAfterARecordingAndFreshResultsAddNothing) {
    typeAndWait("100+50");
    store.recordHistory(); // the recording equals makes before it replaces the expression
    store.press("=");
    EXPECT_EQ(store.getState().expr, "150");
    clock.advance(3000);
    store.recordHistory();
    EXPECT_EQ(exprs(), Exprs{"100+50"});

    typeAndWait("2");
    EXPECT_EQ(exprs(), (Exprs{"2", "100+50"}));
}

TEST_F(StoreHistory, SameAmountWithoutAnOperationAddsNothing) {
    typeAndWait("100+50");
    store.press("=");
    store.press("clear");
    typeAndWait("150");
    EXPECT_EQ(exprs(), Exprs{"100+50"});
}

TEST_F(StoreHistory, MergeWindowIsStrictlyUnderSixtySeconds) {
    for (auto [gap, entries] : {std::pair{59'999, 1u}, std::pair{60'000, 2u}}) {
        SCOPED_TRACE(gap);
        History history = mergeHistory({}, {"a", 0, "USD", "100", {{"USD", "100"}}});
        history = mergeHistory(history, {"b", gap, "USD", "100+5", {{"USD", "105"}}});
        EXPECT_EQ(history.size(), entries);
        EXPECT_EQ(history.front().id, entries == 1 ? "a" : "b");
        EXPECT_EQ(history.front().at, gap);
    }
}

TEST_F(StoreHistory, LongPauseStartsANewEntry) {
    typeAndWait("100");
    clock.advance(120'000);
    typeAndWait("+5");
    EXPECT_EQ(exprs(), (Exprs{"100+5", "100"}));
}

TEST_F(StoreHistory, MergeComparesPlainTextsAndTheCurrency) {
    struct Case {
        const char *older;
        const char *newer;
        const char *newerCurrency;
        bool merges;
    };
    const Case cases[] = {{"1", "10", "USD", true},
                          {"12+3", "12+34", "USD", true},
                          {"100+50", "100", "USD", true},
                          {"5+3", "5*3", "USD", false},
                          {"100", "100+5", "EUR", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.older) + " then " + c.newer);
        History history = mergeHistory({}, {"a", 0, "USD", c.older, {{"USD", "1"}}});
        history =
            mergeHistory(history, {"b", 1000, c.newerCurrency, c.newer, {{c.newerCurrency, "2"}}});
        EXPECT_EQ(history.size(), c.merges ? 1u : 2u);
    }
}

TEST_F(StoreHistory, ValuelessZeroAndFreshCalculationsAreNeverRecorded) {
    for (const char *expr : {"0", "5-5", "7/0", "+"}) {
        store.setState([&](AppState &s) { s.expr = expr; });
        store.recordHistory();
    }
    store.setState([](AppState &s) {
        s.expr = "5";
        s.fresh = true;
    });
    store.recordHistory();
    EXPECT_TRUE(store.getState().history->empty());

    store.setKeepHistory(false);
    typeAndWait("42");
    EXPECT_TRUE(store.getState().history->empty());
}

TEST_F(StoreHistory, EntryHoldsCanonicalAmountsInListOrderAndKeepsOpenBrackets) {
    store.addCurrency("XYZ"); // no rate: left out of the values
    typeAndWait("(5+3");
    const HistoryEntry &entry = store.getState().history->front();
    EXPECT_EQ(entry.expr, "(5+3");
    EXPECT_EQ(entry.active, "USD");
    ASSERT_EQ(entry.values.size(), 4u);
    EXPECT_EQ(entry.values[0], (std::pair<std::string, std::string>{"USD", "8"}));
    EXPECT_EQ(entry.values[1].first, "EUR");
    EXPECT_EQ(entry.values[2].first, "GBP");
    EXPECT_EQ(entry.values[3].first, "JPY");
}

TEST_F(StoreHistory, KeepsTheNewestHundred) {
    History history;
    for (int i = 1; i <= 101; ++i)
        history = mergeHistory(
            history, {base36(i), i * 100'000, "USD", std::to_string(i) + "*7", {{"USD", "1"}}});
    ASSERT_EQ(history.size(), maxHistoryEntries);
    EXPECT_EQ(history.front().expr, "101*7");
    EXPECT_EQ(history.back().expr, "2*7");
}

TEST_F(StoreHistory, RestoringAnUnlistedCurrencyAppendsItAndMakesItActive) {
    typeAndWait("12+3");
    HistoryEntry entry = store.getState().history->front();
    entry.active = "CHF";
    store.restoreHistory(entry);
    EXPECT_EQ(store.getState().currencies->back(), "CHF");
    EXPECT_EQ(store.getState().active, "CHF");
    EXPECT_EQ(store.getState().expr, "12+3");
    EXPECT_TRUE(store.getState().fresh);
    EXPECT_EQ(store.getState().history->size(), 1u);

    store.removeHistory(entry.id);
    EXPECT_TRUE(store.getState().history->empty());
}

// A locale whose days are plain UTC days of 24 hours, with one 23-hour day in March 2025.
class DaysLocale : public fakes::FakeLocale {
  public:
    static constexpr std::int64_t day = 86'400'000;
    static constexpr std::int64_t shortDayStart = 1741478400000; // 2025-03-09, one hour short
    std::optional<platform::LocalDay> localDay(std::int64_t ms) const override {
        std::int64_t start = ms - ((ms % day) + day) % day;
        if (start > shortDayStart)
            start -= 3'600'000;
        const std::int64_t year = start < 1735689600000   ? 2024
                                  : start < 1767225600000 ? 2025
                                                          : 2026;
        return platform::LocalDay{static_cast<int>(year), 1, 1, start};
    }
    std::optional<std::string> formatDate(std::string_view, std::int64_t,
                                          platform::DatePattern pattern) const override {
        return pattern == platform::DatePattern::weekdayDayMonth ? "weekday" : "with year";
    }
};

TEST_F(StoreHistory, DayLabelsCountCalendarDays) {
    DaysLocale days;
    constexpr std::int64_t jan2 = 1767312000000; // 2026-01-02 00:00 UTC
    constexpr std::int64_t hour = 3'600'000;
    struct Case {
        std::int64_t at;
        std::int64_t now;
        const char *label;
    };
    const Case cases[] = {
        {jan2 + hour, jan2 + 20 * hour, "Today"},
        {jan2 - hour / 6, jan2 + hour / 2, "Yesterday"}, // 23:50 seen at 00:30
        {jan2 - 2 * DaysLocale::day, jan2, "with year"}, // 31 Dec of the year before
        {jan2 + 3 * DaysLocale::day, jan2, "weekday"},   // after now: a date, not "Today"
        {DaysLocale::shortDayStart + hour, DaysLocale::shortDayStart + DaysLocale::day,
         "Yesterday"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(dayLabel(c.at, c.now, days), c.label) << c.at;
}

TEST_F(StoreHistory, GroupsJoinOnlyNeighbouringEntriesOfOneDay) {
    DaysLocale days;
    constexpr std::int64_t now = 1767312000000 + 10 * 3'600'000;
    History history = {{"a", now - 1000, "USD", "1", {}},
                       {"b", now - 2000, "USD", "2", {}},
                       {"c", now - DaysLocale::day, "USD", "3", {}},
                       {"d", now - 3000, "USD", "4", {}}};
    auto groups = groupByDay(history, now, days);
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups[0].label, "Today");
    EXPECT_EQ(groups[0].entries.size(), 2u);
    EXPECT_EQ(groups[1].label, "Yesterday");
    EXPECT_EQ(groups[2].label, "Today");
}

} // namespace
} // namespace zorpa::state
