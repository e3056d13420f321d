#pragma once

#include <iosfwd>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace zorpa::cli {

constexpr int exitUsage = 2;

struct Command {
    std::string_view name;
    std::string_view usage;   // shown by --help and after a usage error
    std::string_view summary; // one line for the command list
    int (*run)(const std::vector<std::string> &args, std::ostream &out, std::ostream &err);
};

// Options before operands, "--" ends them. Flags named in `flags` are boolean; "--help" is always
// known. Anything else that starts with "-" (and is not just "-") is an unknown option.
struct ParsedArgs {
    std::set<std::string> flags;
    std::vector<std::string> operands;
    std::string unknown; // the first unknown option, if any
};
ParsedArgs parseArgs(const std::vector<std::string> &args, const std::set<std::string> &flags);

// Handles --help and unknown options for a command; returns -1 when the command should go on.
int checkArgs(const Command &command, const ParsedArgs &parsed, std::ostream &out,
              std::ostream &err);
// Prints a usage error for the command and returns the usage exit status.
int usageError(const Command &command, std::string_view message, std::ostream &err);

// Every command of the tool, in the order --help lists them.
const std::vector<Command> &commands();

} // namespace zorpa::cli
