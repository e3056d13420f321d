#pragma once

#include <string>
#include <string_view>

namespace zorpa::desktop {

// The script the shell puts into the interface's page before the page's own scripts: it gives
// the page window.zorpaHost (invoke, storage, the program's version), the drag regions, and in
// trace mode a message after the first frame. The stored items arrive as a JSON object text;
// `startSum`, a search the program was started with, reaches the page as zorpaHost.startSum.
std::string bridgeScript(std::string_view origin, std::string_view version,
                         std::string_view itemsJson, bool trace, std::string_view startSum = {});

} // namespace zorpa::desktop
