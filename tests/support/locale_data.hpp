#pragma once

#include "core/locale_services.hpp"
#include "shell/platform/shared/host_locale.hpp"

#include <string>

namespace zorpa::testing {

// The build's own adapter (ICU natively, Intl under Node), made once for the test program.
using platform::hostLocale;
using platform::installHostLocale;

// Where the locale data of the two builds legitimately differ: the value CLDR 42 gives (Debian's
// ICU 72) and the one newer data gives (Node's ICU).
inline std::string byData(std::string cldr42, std::string newer) {
    return hostLocale()->dataVersion().rfind("42.", 0) == 0 ? cldr42 : newer;
}

} // namespace zorpa::testing
