// zorpa-search-provider: conversions for the desktop's search, started by D-Bus on demand.
#include "core/locale_services.hpp"
#include "ports/locale.hpp"
#include "shell/platform/native/stored_items.hpp"
#include "shell/platform/shared/host_locale.hpp"
#include "shell/search/search_service.hpp"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <glib.h>
#include <unistd.h>

int main(int argc, char **argv) {
    // GLib's slice allocator keeps what a large call's message took for good; plain malloc hands
    // it back. It reads the setting as GLib loads, before main, so the program starts again once.
    if (!std::getenv("G_SLICE") && setenv("G_SLICE", "always-malloc", 1) == 0) {
        execv("/proc/self/exe", argv);
    }
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::printf("Usage: zorpa-search-provider\n"
                    "Answers GNOME Shell's and KRunner's searches for conversions on the session "
                    "bus as %s.\n",
                    zorpa::search::busName);
        return 0;
    }
    if (argc > 1) {
        std::fprintf(stderr, "zorpa-search-provider: takes no arguments\n"
                             "Usage: zorpa-search-provider\n");
        return 2;
    }
    zorpa::core::installLocale(zorpa::platform::makeHostLocale());
    zorpa::search::ServiceOptions options;
    options.storageFile = zorpa::platform::storageFileOf(zorpa::platform::appIdentifier);
    // The program installed beside this one, else the one the search path finds.
    std::error_code ec;
    const std::filesystem::path installed =
        std::filesystem::read_symlink("/proc/self/exe", ec).parent_path() /
        ZORPA_DESKTOP_PROGRAM_FROM_HERE;
    options.desktopProgram = !ec && std::filesystem::exists(installed, ec)
                                 ? installed.lexically_normal().string()
                                 : "zorpa";
    return zorpa::search::runSearchService(options);
}
