#pragma once

#include "ports/clock.hpp"
#include "state/app_store.hpp"
#include "state/history.hpp"
#include "ui/sheet_frame.hpp"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zorpa::ui {

// Timings of the history sheet, in milliseconds.
inline constexpr platform::Millis historyClockPeriod = 60'000;
inline constexpr platform::Millis clearDisarmDelay = 3000;

struct HistoryRowModel {
    std::string id;
    std::string expression;            // "100 + 50 = " for a compound expression, else empty
    std::string amount;                // "150.00 USD"
    std::string time;                  // "14:05"
    std::optional<std::string> others; // "75.00 EUR · 22,500 JPY"
    bool operator==(const HistoryRowModel &) const = default;
};

// One recorded amount as a row shows it: the stored canonical text in its currency's display
// form, a space and the code; an em dash for a text that does not read.
std::string historyAmount(const std::string &code, const std::string &canonical);
HistoryRowModel historyRow(const state::HistoryEntry &entry);

struct HistoryGroupModel {
    std::string label;
    std::vector<HistoryRowModel> rows;
    bool operator==(const HistoryGroupModel &) const = default;
};

struct HistorySheetModel {
    SheetFrameModel frame;
    std::optional<std::string> clearLabel; // none while the history is empty
    bool clearArmed = false;
    std::optional<std::string> emptyText; // set while the history is empty
    std::vector<HistoryGroupModel> groups;
    std::optional<std::string> footer;
    std::string deleteLabel;
    bool operator==(const HistorySheetModel &) const = default;
};

// The calculation history grouped by day, with restore, delete and a two-step clear.
class HistorySheet {
  public:
    // `onChange` runs when the sheet's own clock or the clear button change what it shows.
    // `finePointer` says whether the texts say click rather than tap.
    HistorySheet(state::AppStore &store, platform::Scheduler &scheduler,
                 std::function<void()> onClose, std::function<void()> onChange,
                 std::function<bool()> finePointer = {});
    ~HistorySheet();
    HistorySheet(const HistorySheet &) = delete;
    HistorySheet &operator=(const HistorySheet &) = delete;

    HistorySheetModel model() const;

    // Takes the entry back into the calculator and closes the sheet; an unknown id does nothing.
    void restore(const std::string &id);
    void remove(const std::string &id) { store_.removeHistory(id); }
    // The first click arms the button for a few seconds, the second one clears the history.
    void clear();

    bool armed() const { return armed_; }
    platform::Millis clock() const { return clock_; }

  private:
    void disarm();

    state::AppStore &store_;
    platform::Scheduler &scheduler_;
    std::function<void()> onClose_;
    std::function<void()> onChange_;
    std::function<bool()> finePointer_;
    platform::Millis clock_;
    bool armed_ = false;
    platform::Scheduler::TimerId clockTimer_;
    std::optional<platform::Scheduler::TimerId> disarmTimer_;
};

} // namespace zorpa::ui
