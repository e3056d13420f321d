#pragma once

#include <string>

namespace zorpa::desktop {

// The origin of an address as WebKit reads it ("zorpa://app", "https://host:port"); "null" for
// none or one without an origin.
std::string originOf(const char *uri);

} // namespace zorpa::desktop
