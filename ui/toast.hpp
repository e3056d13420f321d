#pragma once

#include "ports/clock.hpp"

#include <functional>
#include <optional>
#include <string>

namespace zorpa::ui {

// A short message that clears itself `duration` ms after it was last set. A message with an
// action (a button such as "Undo") stays longer, since it asks to be read and reached; the action
// goes with the message.
class Toast {
  public:
    static constexpr platform::Millis duration = 1600;
    static constexpr platform::Millis actionDuration = 5000;

    struct Action {
        std::string label;
        std::function<void()> run;
    };

    Toast(platform::Scheduler &scheduler, std::function<void()> onChange);
    ~Toast();
    Toast(const Toast &) = delete;
    Toast &operator=(const Toast &) = delete;

    // Shows `text`, or removes the toast on nothing; every new text gets the full duration.
    void show(std::optional<std::string> text, std::optional<Action> action = std::nullopt);
    const std::optional<std::string> &text() const { return text_; }
    // The action's label while a toast with an action shows.
    std::optional<std::string> actionLabel() const;
    // Removes the toast and runs its action; false when there is none.
    bool runAction();
    // While the pointer rests on a toast with an action or the focus is in it, the toast stays;
    // let go, it has its full time again. A new toast is not held.
    void hold(bool held);

  private:
    void startTimer();
    void stopTimer();

    platform::Scheduler &scheduler_;
    std::function<void()> onChange_;
    std::optional<std::string> text_;
    std::optional<Action> action_;
    std::optional<platform::Scheduler::TimerId> timer_;
    bool held_ = false;
};

} // namespace zorpa::ui
