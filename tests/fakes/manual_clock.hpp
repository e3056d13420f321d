#pragma once

#include "ports/clock.hpp"

#include <map>
#include <utility>

namespace zorpa::fakes {

// A scheduler whose time moves only when a test advances it; due timers run in time order.
class ManualScheduler : public platform::Scheduler {
  public:
    explicit ManualScheduler(platform::Millis start = 0) : now_(start) {}

    platform::Millis now() const override { return now_; }

    TimerId setTimeout(platform::Millis delay, Callback callback) override {
        return add(delay, 0, std::move(callback));
    }
    TimerId setInterval(platform::Millis period, Callback callback) override {
        return add(period, period, std::move(callback));
    }
    void cancel(TimerId id) override { timers_.erase(id); }

    // Moves the time forward by `ms`, running every timer that falls due on the way.
    void advance(platform::Millis ms) {
        const platform::Millis end = now_ + ms;
        while (true) {
            auto next = timers_.end();
            for (auto it = timers_.begin(); it != timers_.end(); ++it)
                if (it->second.due <= end &&
                    (next == timers_.end() || it->second.due < next->second.due))
                    next = it;
            if (next == timers_.end())
                break;
            now_ = next->second.due;
            Callback callback = next->second.callback;
            if (next->second.period > 0)
                next->second.due += next->second.period;
            else
                timers_.erase(next);
            callback();
        }
        now_ = end;
    }

    std::size_t pending() const { return timers_.size(); }

  private:
    struct Timer {
        platform::Millis due;
        platform::Millis period;
        Callback callback;
    };
    TimerId add(platform::Millis delay, platform::Millis period, Callback callback) {
        timers_.emplace(++lastId_,
                        Timer{now_ + (delay < 0 ? 0 : delay), period, std::move(callback)});
        return lastId_;
    }

    platform::Millis now_;
    TimerId lastId_ = 0;
    std::map<TimerId, Timer> timers_;
};

} // namespace zorpa::fakes
