#pragma once

#include "ports/locale.hpp"

#include <cstdint>
#include <memory>

namespace zorpa::core {

// The locale services the engine formats with. The host installs its adapter once at start; each
// install also drops every cache built from the services installed before. Installed, not passed
// like Http, Clock and Storage: the plain value functions that read it (formatAmount, minorDigits,
// currencyName and the rest) serve every layer, the stored state's writer included.
void installLocale(std::shared_ptr<const platform::Locale> locale);
// The installed services; before any install, a stand-in that has no locale data at all.
const platform::Locale &localeServices();
// Changes with every install, so that caches can tell whose answers they hold.
std::uint64_t localeGeneration();

} // namespace zorpa::core
