#pragma once

#include "ports/clock.hpp"

#include <functional>
#include <optional>

namespace zorpa::ui {

// Press and hold: runs its action once per press, after `duration` ms held down or at once on a
// context-menu request. While `fired()` the control ignores its click.
class LongPress {
  public:
    static constexpr platform::Millis defaultDuration = 500;

    LongPress(platform::Scheduler &scheduler, std::function<void()> action,
              platform::Millis duration = defaultDuration);
    ~LongPress();
    LongPress(const LongPress &) = delete;
    LongPress &operator=(const LongPress &) = delete;

    void pointerDown();
    void pointerUp() { stop(); }
    void pointerLeave() { stop(); }
    void pointerCancel() { stop(); }
    // The system menu is always suppressed; the action runs unless this press already ran it.
    void contextMenu();

    bool fired() const { return fired_; }

  private:
    void stop();

    platform::Scheduler &scheduler_;
    std::function<void()> action_;
    platform::Millis duration_;
    std::optional<platform::Scheduler::TimerId> timer_;
    bool fired_ = false;
};

} // namespace zorpa::ui
