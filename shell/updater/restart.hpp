#pragma once

#include "ports/result.hpp"
#include "shell/updater/update_error.hpp"

#include <filesystem>
#include <string>
#include <vector>

namespace zorpa::updater {

// The path of the running program; read it at start-up, before an install replaces the file.
Result<std::filesystem::path, UpdateError> currentExecutable();

// Replaces the running process by `executable` with `arguments` and the same environment.
// Returns only when that fails, with the reason.
UpdateError restartProgram(const std::filesystem::path &executable,
                           const std::vector<std::string> &arguments = {});

} // namespace zorpa::updater
