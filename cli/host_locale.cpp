/*
 * Builds the platform's locale services and installs them for the core.
 */
#include "cli/host_locale.hpp"

#include "core/locale_services.hpp"
#include "shell/platform/locale.hpp"

namespace zorpa::cli {

void useHostLocale() {
    core::installLocale(platform::makeHostLocale());
}

} // namespace zorpa::cli
