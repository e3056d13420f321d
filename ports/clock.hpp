#pragma once

#include <cstdint>
#include <functional>

namespace zorpa::platform {

// Milliseconds since the Unix epoch.
using Millis = std::int64_t;

// The current time.
class Clock {
  public:
    virtual ~Clock() = default;
    // Now, in milliseconds since the epoch.
    virtual Millis now() const = 0;
};

// Timers on the interface thread. Callbacks run later, never inside the call that set them.
class Scheduler : public Clock {
  public:
    using TimerId = std::uint64_t;
    using Callback = std::function<void()>;

    // Runs `callback` once after `delay` ms; returns an id for cancel.
    virtual TimerId setTimeout(Millis delay, Callback callback) = 0;
    // Runs `callback` every `period` ms until cancelled.
    virtual TimerId setInterval(Millis period, Callback callback) = 0;
    // Stops a timer; an unknown or finished id is ignored.
    virtual void cancel(TimerId id) = 0;
};

} // namespace zorpa::platform
