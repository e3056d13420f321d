#include "shell/desktop/desktop_program.hpp"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <glib.h>

#include "shell/desktop/clipboard_facility.hpp"
#include "shell/desktop/embedded_assets.hpp"
#include "shell/desktop/host_storage.hpp"
#include "shell/desktop/instance_rendezvous.hpp"
#include "shell/desktop/opener_facility.hpp"
#include "shell/desktop/restart_facility.hpp"
#include "shell/desktop/startup.hpp"
#include "shell/desktop/updater_facility.hpp"
#include "shell/desktop/window_shell.hpp"

namespace zorpa::desktop {
namespace {

// How long a second start waits for the running window, which may itself be starting.
constexpr std::chrono::milliseconds kHandOverPatience{10000};

// The options of this run; `arguments` gets what a restart passes on.
ShellOptions readOptions(int argc, char **argv, std::vector<std::string> &arguments) {
    ShellOptions options;
    options.startedAtUs = g_get_real_time();
    // A restart keeps the options but the search, which the stored state has taken in by then.
    arguments = {argv[0]};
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
    return options;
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
    auto place = rendezvousOf(storageFileOf(kAppIdentifier).parent_path(),
                              std::filesystem::path(g_get_user_cache_dir()) / kAppIdentifier);
    if (auto *why = std::get_if<std::string>(&place)) {
        // No place to meet: a window of its own beats no window.
        std::fprintf(stderr, "zorpa: a later start cannot find this window: %s\n", why->c_str());
        return std::unique_ptr<InstanceOwner>();
    }
    return claimInstance(std::get<Rendezvous>(place), {options.startSum, activationToken()},
                         kHandOverPatience);
}

} // namespace

int runDesktopProgram(int argc, char **argv) {
    std::vector<std::string> arguments;
    const ShellOptions options = readOptions(argc, argv, arguments);
    InstanceClaim claim = claimWindow(options);
    if (std::holds_alternative<HandedOver>(claim)) {
        return 0;
    }
    if (auto *why = std::get_if<std::string>(&claim)) {
        std::fprintf(stderr, "zorpa: %s\n", why->c_str());
        return kStartFailureStatus;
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
        return kStartFailureStatus;
    }
    if (std::optional<std::string> error = shell->build(config.value())) {
        std::fprintf(stderr, "zorpa: failed to build the application: %s\n", error->c_str());
        return kStartFailureStatus;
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
