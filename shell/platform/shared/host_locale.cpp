#include "shell/platform/shared/host_locale.hpp"

#include "core/locale_services.hpp"

namespace zorpa::platform {

const std::shared_ptr<const Locale> &hostLocale() {
    static const std::shared_ptr<const Locale> locale = makeHostLocale();
    return locale;
}

void installHostLocale() {
    core::installLocale(hostLocale());
}

} // namespace zorpa::platform
