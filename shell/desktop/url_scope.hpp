#pragma once

#include <string_view>

namespace zorpa::desktop {

// Whether the system's URL opener may be handed this address: http and https addresses with a
// host, mailto: and tel: addresses, without spaces or control characters.
bool isOpenableUrl(std::string_view url);

} // namespace zorpa::desktop
