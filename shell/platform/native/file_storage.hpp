#pragma once

#include "ports/storage.hpp"

#include <filesystem>
#include <memory>
#include <string>

namespace zorpa::platform {

// One file per key in `folder` (created when missing), each written atomically, so that an end of
// the program at any moment leaves the old text or the new one, never a torn one. Keys are
// limited to letters, digits, "-" and "_"; any other key is refused.
std::unique_ptr<Storage> makeFileStorage(std::filesystem::path folder);
// The one item `key` in `file`, written the same way; copies of it kept aside under
// "KEY-unreadable-..." go beside it as "FILE.unreadable-..."; other keys are refused.
std::unique_ptr<Storage> makeItemFileStorage(std::filesystem::path file, std::string key);

} // namespace zorpa::platform
