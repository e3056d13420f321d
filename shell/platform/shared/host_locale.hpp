#pragma once

#include "ports/locale.hpp"

#include <memory>

namespace zorpa::platform {

// The build's own Locale adapter: ICU natively, the browser's Intl in the WebAssembly build.
std::unique_ptr<Locale> makeHostLocale();
// One host adapter, made at the first call and kept for the run.
const std::shared_ptr<const Locale> &hostLocale();
// Gives the engine the host's locale services for this run.
void installHostLocale();

} // namespace zorpa::platform
