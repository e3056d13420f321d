#include "cli/command.hpp"

namespace zorpa::cli {

int runEval(const std::vector<std::string> &, std::ostream &, std::ostream &);
int runKeys(const std::vector<std::string> &, std::ostream &, std::ostream &);

// One line per command; each lives in its own cmd_*.cpp.
const std::vector<Command> &commands() {
    static const std::vector<Command> all = {
        {"eval", "eval [--strict] [--] EXPR", "evaluate a sum and print its exact value", runEval},
        {"keys", "keys [--] KEY...", "apply key presses to the empty expression", runKeys},
    };
    return all;
}

} // namespace zorpa::cli
