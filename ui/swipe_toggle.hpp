#pragma once

#include <functional>
#include <optional>

namespace zorpa::ui {

// A handle that folds or unfolds by a swipe its way, a tap, or keyboard activation.
class SwipeToggle {
  public:
    enum class Direction { down, up };
    // Movements shorter than this either way count as a tap.
    static constexpr double tapSlop = 12;

    SwipeToggle(Direction direction, std::function<void()> action)
        : direction_(direction), action_(std::move(action)) {}

    // Vertical positions in logical pixels, growing downward. The view captures the pointer.
    void pointerDown(double y) { start_ = y; }
    void pointerUp(double y);
    void pointerCancel() { start_.reset(); }
    // Clicks made by a pointer were handled by pointerUp; only keyboard activation counts here.
    void click(bool fromPointer);

  private:
    Direction direction_;
    std::function<void()> action_;
    std::optional<double> start_;
};

} // namespace zorpa::ui
