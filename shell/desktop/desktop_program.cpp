#include "shell/desktop/desktop_program.hpp"

#include "shell/desktop/clipboard_facility.hpp"
#include "shell/desktop/command_line.hpp"
#include "shell/desktop/embedded_assets.hpp"
#include "shell/desktop/host_storage.hpp"
#include "shell/desktop/instance_rendezvous.hpp"
#include "shell/desktop/opener_facility.hpp"
#include "shell/desktop/restart_facility.hpp"
#include "shell/desktop/startup.hpp"
#include "shell/desktop/updater_facility.hpp"
#include "shell/desktop/window_shell.hpp"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <glib.h>
#include <optional>
#include <string>
#include <vector>

namespace zorpa::desktop {
namespace {

// How long a second start waits for the running window, which may itself be starting.
constexpr std::chrono::milliseconds handOverPatience{10000};

// The options of this run, once the command line asks for the window.
ShellOptions optionsOf(const CommandLine &line) {
    ShellOptions options;
    options.startedAtUs = g_get_real_time();
    options.automation = line.automation;
    if (!line.startSum.empty()) {
        // A sum the page could not read would only be dropped there, without a word.
        if (std::optional<std::string> why = unreadableSum(line.startSum)) {
            std::fprintf(stderr, "zorpa: starting with an empty sum: cannot read \"%s\": %s\n",
                         line.startSum.c_str(), why->c_str());
        } else {
            options.startSum = line.startSum;
        }
    }
    if (const char *trace = std::getenv("ZORPA_TRACE_STARTUP"); trace && *trace) {
        options.traceStartup = true;
        options.exitAfterPaint = std::strcmp(trace, "exit") == 0;
    }
    return options;
}

// Answers --help, --version and a usage error without a display; none when the window is asked.
std::optional<int> answerCommandLine(const CommandLine &line) {
    switch (line.action) {
    case CommandLine::Action::help:
        std::fputs(usageText().c_str(), stdout);
        return 0;
    case CommandLine::Action::version:
        std::printf("zorpa %s\n", compiledBuildSettings().version.c_str());
        return 0;
    case CommandLine::Action::usageError:
        std::fprintf(stderr, "zorpa: %s\nTry 'zorpa --help' for the options.\n",
                     line.error.c_str());
        return usageErrorStatus;
    case CommandLine::Action::run:
        break;
    }
    return std::nullopt;
}

// The token the desktop handed this start to raise its window with (Wayland, then X11's).
std::string activationToken() {
    for (const char *name : {"XDG_ACTIVATION_TOKEN", "DESKTOP_STARTUP_ID"}) {
        if (const char *token = g_getenv(name); token && *token) {
            return token;
        }
    }
    return {};
}

// One window per data folder, which has one writer so: this start owns the rendezvous, or hands
// its request to the window that does. A driven program (WebDriver's) opens its own window.
InstanceClaim claimWindow(const ShellOptions &options) {
    if (options.automation) {
        return std::unique_ptr<InstanceOwner>();
    }
    auto place = rendezvousOf(storageFileOf(appIdentifier).parent_path(),
                              std::filesystem::path(g_get_user_cache_dir()) / appIdentifier);
    if (auto *why = std::get_if<std::string>(&place)) {
        // No place to meet: a window of its own beats no window.
        std::fprintf(stderr, "zorpa: a later start cannot find this window: %s\n", why->c_str());
        return std::unique_ptr<InstanceOwner>();
    }
    return claimInstance(std::get<Rendezvous>(place), {options.startSum, activationToken()},
                         handOverPatience);
}

} // namespace

int runDesktopProgram(int argc, char **argv) {
    const CommandLine line = readCommandLine(argc, argv);
    if (std::optional<int> status = answerCommandLine(line)) {
        return *status;
    }
    const std::vector<std::string> &arguments = line.restartArguments;
    const ShellOptions options = optionsOf(line);
    InstanceClaim claim = claimWindow(options);
    if (std::holds_alternative<HandedOver>(claim)) {
        return 0;
    }
    if (auto *why = std::get_if<std::string>(&claim)) {
        std::fprintf(stderr, "zorpa: %s\n", why->c_str());
        return startFailureStatus;
    }
    std::unique_ptr<InstanceOwner> owner = std::move(std::get<0>(claim));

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
        return startFailureStatus;
    }
    if (std::optional<std::string> error = shell->build(config.value())) {
        std::fprintf(stderr, "zorpa: failed to build the application: %s\n", error->c_str());
        return startFailureStatus;
    }
    if (owner) {
        owner->serve([&shell](const InstanceRequest &request) { shell->takeRequest(request); });
    }
    const int status = shell->run();
    // Later starts wait for the lock, which goes once the shell has written what it holds.
    if (owner) {
        owner->stopServing();
    }
    shell.reset();
    return status;
}

} // namespace zorpa::desktop
