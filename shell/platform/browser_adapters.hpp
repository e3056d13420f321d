#pragma once

#include "shell/platform/clock.hpp"
#include "shell/platform/host.hpp"
#include "shell/platform/storage.hpp"

#include <memory>
#include <string>
#include <vector>

namespace zorpa::platform {

// Timers on the page's setTimeout and setInterval, the time from Date.now().
std::unique_ptr<Scheduler> makeBrowserScheduler();
// The desktop shell's storage when the shell provides it, else the page's localStorage.
std::unique_ptr<Storage> makeBrowserStorage();
// The rate sources the desktop shell hands the page, in order; empty in a plain browser.
std::vector<std::string> hostRatesSources();
// Clipboard, share, window opening and vibration of the page; flags worked out at this call.
std::unique_ptr<Host> makeBrowserHost();

} // namespace zorpa::platform
