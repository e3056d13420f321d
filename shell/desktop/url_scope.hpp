#pragma once

#include <string_view>

namespace zorpa::desktop {

// Whether the system's URL opener may be handed this address: http and https addresses with a
// host, mailto: addresses with at most a subject and a body, and tel: numbers of digits (with a
// leading "+"), without spaces or control characters.
bool isOpenableUrl(std::string_view url);

} // namespace zorpa::desktop
