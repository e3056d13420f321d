#pragma once

#include "ports/clock.hpp"

#include <functional>
#include <optional>
#include <string>

namespace zorpa::ui {

// A short message that clears itself `duration` ms after it was last set.
class Toast {
  public:
    static constexpr platform::Millis duration = 1600;

    Toast(platform::Scheduler &scheduler, std::function<void()> onChange);
    ~Toast();
    Toast(const Toast &) = delete;
    Toast &operator=(const Toast &) = delete;

    // Shows `text`, or removes the toast on nothing; every new text gets the full duration.
    void show(std::optional<std::string> text);
    const std::optional<std::string> &text() const { return text_; }

  private:
    void stopTimer();

    platform::Scheduler &scheduler_;
    std::function<void()> onChange_;
    std::optional<std::string> text_;
    std::optional<platform::Scheduler::TimerId> timer_;
};

} // namespace zorpa::ui
