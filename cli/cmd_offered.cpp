#include "cli/command.hpp"
#include "core/currency_catalogue.hpp"

#include <ostream>

namespace zorpa::cli {

int runOffered(const std::vector<std::string> &args, std::ostream &out, std::ostream &err) {
    const Command &self = commandNamed("offered");
    auto parsed = parseArgs(args, {});
    if (int status = checkArgs(self, parsed, out, err); status >= 0)
        return status;
    if (parsed.operands.size() != 1)
        return usageError(self, "expects exactly one currency code", err);
    out << (core::isOffered(parsed.operands[0]) ? "yes" : "no") << "\n";
    return 0;
}

} // namespace zorpa::cli
