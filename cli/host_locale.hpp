#pragma once

namespace zorpa::cli {

// Gives the engine the host's locale services (ICU) for this run.
void useHostLocale();

} // namespace zorpa::cli
