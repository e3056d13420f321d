#include "shell/platform/native/stored_items.hpp"

#include "core/json_read.hpp"

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <pwd.h>
#include <sstream>
#include <unistd.h>

namespace zorpa::platform {

namespace {

std::filesystem::path homeFolder() {
    if (const char *home = std::getenv("HOME"); home && *home) {
        return home;
    }
    const passwd *entry = ::getpwuid(::getuid());
    return entry && entry->pw_dir ? entry->pw_dir : "/";
}

} // namespace

std::filesystem::path storageFileOf(const std::string &identifier) {
    const char *dataHome = std::getenv("XDG_DATA_HOME");
    std::filesystem::path folder =
        dataHome && *dataHome ? std::filesystem::path(dataHome) : homeFolder() / ".local/share";
    return folder / identifier / "storage.json";
}

StoredItems readStoredItems(const std::filesystem::path &file) {
    StoredItems stored;
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec) {
        return stored; // no file yet
    }
    if (size > maxStoredFileBytes) {
        stored.unreadable = "is larger than " + std::to_string(maxStoredFileBytes) + " bytes";
        return stored;
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    auto read = core::readJsonUnordered(text.str(), {maxStoredFileBytes, 32, maxStoredFileBytes});
    if (!read) {
        stored.unreadable = "does not read (" + read.error().message + ")";
        return stored;
    }
    if (!read.value().is_object()) {
        stored.unreadable = "is not a stored item list";
        return stored;
    }
    for (auto it = read.value().begin(); it != read.value().end(); ++it) {
        if (!it.value().is_string()) {
            ++stored.leftOut;
            continue;
        }
        std::string value = it.value().get<std::string>();
        stored.bytes += it.key().size() + value.size();
        stored.items.emplace(it.key(), std::move(value));
    }
    return stored;
}

} // namespace zorpa::platform
