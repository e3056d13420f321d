#pragma once

#include "ports/result.hpp"
#include "shell/platform/native/unique_fd.hpp"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace zorpa::platform {

// An exclusive lock on the lock file beside `file` (".NAME.lock", made when missing), waited for
// and held as long as the descriptor is: writers of one file that take it take turns. Fails when
// that name is not a regular file (a link is not followed, a FIFO not waited on).
Result<UniqueFd, std::string> lockBeside(const std::filesystem::path &file);

// The text of `file`, none when it does not exist. Fails, saying why, when it is anything but a
// regular file (a symbolic link is not followed and a FIFO never waited on), cannot be read, or
// holds more than `limit` bytes.
Result<std::optional<std::string>, std::string> readRegularFile(const std::filesystem::path &file,
                                                                std::size_t limit);

} // namespace zorpa::platform
