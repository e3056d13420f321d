#pragma once

#include <filesystem>
#include <string>

namespace zorpa::search {

inline constexpr const char *busName = "com.brenlow.zorpa.SearchProvider";
inline constexpr const char *gnomePath = "/com/brenlow/zorpa/SearchProvider";
inline constexpr const char *krunnerPath = "/krunner";

struct ServiceOptions {
    std::filesystem::path storageFile; // the desktop program's stored items
    std::string desktopProgram;        // started with "--sum" to show a search in the window
    int idleSeconds = 30;              // the service ends after this long without a call,
    int holdSeconds = 600;             // or this long while it serves a copied amount
};

// Owns the bus name on the session bus and answers GNOME Shell's and KRunner's searches until it
// has been idle for a while (and no longer serves a copied amount). Returns the exit status.
int runSearchService(const ServiceOptions &options);

} // namespace zorpa::search
