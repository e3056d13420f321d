#pragma once

namespace zorpa::platform {

enum class HapticKind { tap, success };

// Touch feedback of the device.
class Haptics {
  public:
    virtual ~Haptics() = default;
    // Tap or success feedback where the host has any; otherwise nothing.
    virtual void hapticFeedback(HapticKind kind) = 0;
};

} // namespace zorpa::platform
