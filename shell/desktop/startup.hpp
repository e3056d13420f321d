#pragma once

#include "ports/result.hpp"
#include "shell/desktop/shell_config.hpp"

#include <functional>
#include <string>

namespace zorpa::desktop {

// Exit status of a start that failed.
inline constexpr int startFailureStatus = 101;

// The stack of the thread that builds the configuration.
inline constexpr std::size_t configStackBytes = 8u << 20;

// Runs build on a thread of its own with an 8 MiB stack and waits for it. Fails with the text
// for standard error: "unable to create thread with 8MiB stack" and the system's error, or the
// report that the configuration failed during creation.
Result<ShellConfig, std::string>
buildConfigOnThread(const std::function<Result<ShellConfig, std::string>()> &build);

} // namespace zorpa::desktop
