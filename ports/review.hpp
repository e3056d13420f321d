#pragma once

namespace zorpa::platform {

// The system's prompt to review the app.
class Review {
  public:
    virtual ~Review() = default;
    // Counts today as a day of use for the review prompt; nothing outside a native host.
    virtual void countUseDay() = 0;
    // Asks the system for a review when one is due; nothing outside a native host.
    virtual void maybeAskForReview() = 0;
};

} // namespace zorpa::platform
