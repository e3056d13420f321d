#include "ui/toast.hpp"

#include <utility>

namespace zorpa::ui {

Toast::Toast(platform::Scheduler &scheduler, std::function<void()> onChange)
    : scheduler_(scheduler), onChange_(std::move(onChange)) {}

Toast::~Toast() {
    stopTimer();
}

void Toast::show(std::optional<std::string> text) {
    stopTimer();
    const bool changed = text != text_;
    text_ = std::move(text);
    if (text_) {
        timer_ = scheduler_.setTimeout(duration, [this] {
            timer_.reset();
            text_.reset();
            onChange_();
        });
    }
    if (changed)
        onChange_();
}

void Toast::stopTimer() {
    if (timer_) {
        scheduler_.cancel(*timer_);
        timer_.reset();
    }
}

} // namespace zorpa::ui
