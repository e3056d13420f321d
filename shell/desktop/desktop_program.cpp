#include "shell/desktop/desktop_program.hpp"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <glib.h>

#include "shell/desktop/clipboard_facility.hpp"
#include "shell/desktop/embedded_assets.hpp"
#include "shell/desktop/opener_facility.hpp"
#include "shell/desktop/restart_facility.hpp"
#include "shell/desktop/startup.hpp"
#include "shell/desktop/updater_facility.hpp"
#include "shell/desktop/window_shell.hpp"

namespace zorpa::desktop {

int runDesktopProgram(int argc, char **argv) {
    ShellOptions options;
    options.startedAtUs = g_get_real_time();
    // A restart keeps the options but the search, which the stored state has taken in by then.
    std::vector<std::string> arguments{argv[0]};
    for (int i = 1; i < argc; ++i) {
        // WebKit's WebDriver starts the program with this one option; it takes no other.
        if (std::strcmp(argv[i], "--automation") == 0) {
            options.automation = true;
            arguments.emplace_back(argv[i]);
        } else if (std::strcmp(argv[i], "--sum") == 0 && i + 1 < argc) {
            options.startSum = argv[++i];
        } else if (std::strncmp(argv[i], "--sum=", 6) == 0) {
            options.startSum = argv[i] + 6;
        } else {
            std::fprintf(stderr, "zorpa: ignoring the argument %s\n", argv[i]);
            arguments.emplace_back(argv[i]);
        }
    }
    if (const char *trace = std::getenv("ZORPA_TRACE_STARTUP"); trace && *trace) {
        options.traceStartup = true;
        options.exitAfterPaint = std::strcmp(trace, "exit") == 0;
    }

    std::unique_ptr<WindowShell> shell = createWindowShell(options);
    shell->addFacility(std::make_shared<OpenerFacility>(*shell));
    shell->addFacility(std::make_shared<RestartFacility>(*shell, arguments));
    shell->addFacility(std::make_shared<UpdaterFacility>(
        *shell, std::vector<std::string>(arguments.begin() + 1, arguments.end())));
    shell->addFacility(std::make_shared<ClipboardFacility>(*shell));
    shell->setStartupHook([] {});

    Result<ShellConfig, std::string> config = buildConfigOnThread(
        [] { return buildShellConfig(compiledBuildSettings(), AssetTable(embeddedAssets())); });
    if (!config) {
        std::fprintf(stderr, "zorpa: %s\n", config.error().c_str());
        return kStartFailureStatus;
    }
    if (std::optional<std::string> error = shell->build(config.value())) {
        std::fprintf(stderr, "zorpa: failed to build the application: %s\n", error->c_str());
        return kStartFailureStatus;
    }
    return shell->run();
}

} // namespace zorpa::desktop
