#pragma once

#include <webkit/webkit.h>

#include "shell/desktop/shell_config.hpp"

namespace zorpa::desktop {

// Serves the interface's files from the executable under the program's own scheme, marked secure
// and CORS-enabled: pages with the content policy, every file with its type and nosniff. Requests
// from another origin, and paths that name no file, are answered "not found".
void serveAssets(WebKitWebContext *context, const ShellConfig &config);

} // namespace zorpa::desktop
