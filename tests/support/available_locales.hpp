#pragma once

#include <string>
#include <vector>

namespace zorpa::testing {

// Language tags of every locale the build's locale services hold: ICU's own list natively; under
// Node, the CLDR locales (tests/core/cldr-locales.txt) that the browser's Intl supports.
std::vector<std::string> availableLocales();

} // namespace zorpa::testing
