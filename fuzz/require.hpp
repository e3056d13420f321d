#pragma once

#include <cstdlib>

namespace zorpa::fuzzing {

// Ends the run as a finding when a property of the input does not hold.
inline void require(bool condition) {
    if (!condition)
        std::abort();
}

} // namespace zorpa::fuzzing
