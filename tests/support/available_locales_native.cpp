#include "tests/support/available_locales.hpp"

#include <unicode/uloc.h>

namespace zorpa::testing {

std::vector<std::string> availableLocales() {
    std::vector<std::string> tags;
    for (int32_t i = 0, n = uloc_countAvailable(); i < n; ++i) {
        char tag[ULOC_FULLNAME_CAPACITY];
        UErrorCode status = U_ZERO_ERROR;
        uloc_toLanguageTag(uloc_getAvailable(i), tag, sizeof tag, true, &status);
        if (U_SUCCESS(status))
            tags.emplace_back(tag);
    }
    return tags;
}

} // namespace zorpa::testing
