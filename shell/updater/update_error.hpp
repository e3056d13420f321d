#pragma once

#include <string>

namespace zorpa::updater {

// Why an update step was refused; the message is for logs, never shown to the user.
struct UpdateError {
    std::string message;
};

// The value of a step that succeeded with nothing to return.
struct Done {};

} // namespace zorpa::updater
