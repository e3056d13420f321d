#pragma once

#include <string_view>

namespace zorpa::desktop {

// The Content-Type an interface file of this name is served with.
std::string_view mimeTypeFor(std::string_view path);

// Whether the file is a script whose digest goes into the content policy.
bool isScriptPath(std::string_view path);

} // namespace zorpa::desktop
