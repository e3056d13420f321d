#pragma once

#include <optional>
#include <string>
#include <vector>

namespace zorpa::desktop {

// What the desktop program's arguments ask for.
struct CommandLine {
    enum class Action { run, help, version, usageError };
    Action action = Action::run;
    bool automation = false; // WebKit's WebDriver drives the window
    std::string startSum;    // "--sum TEXT", as given
    std::string error;       // for a usage error: what was wrong, without the program's name
    // What a restart passes on: the program's path and the options but the search, which the
    // stored state has taken in by then.
    std::vector<std::string> restartArguments;
};

// Reads the arguments; the first option that is not the program's makes a usage error.
CommandLine readCommandLine(int argc, const char *const *argv);

// The usage lines of --help, one per option, each ending in a newline.
std::string usageText();

// The exit status of a usage error, as of every POSIX utility.
inline constexpr int usageErrorStatus = 2;

// Why the engine cannot read `sum` as a sum typed in a currency ("250 chf to jpy"), or none when
// it can. Reads with the user's locale, which it installs.
std::optional<std::string> unreadableSum(const std::string &sum);

} // namespace zorpa::desktop
