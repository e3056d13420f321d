#include "cli/command.hpp"
#include "core/apply_key.hpp"

#include <ostream>

namespace zorpa::cli {

int runKeys(const std::vector<std::string> &args, std::ostream &out, std::ostream &err) {
    const Command &self = commandNamed("keys");
    auto parsed = parseArgs(args, {});
    if (int status = checkArgs(self, parsed, out, err); status >= 0)
        return status;
    std::string expression;
    for (const auto &key : parsed.operands) {
        if (!core::isEditingKey(key))
            return usageError(self, "unknown key " + key, err);
        expression = core::applyKey(expression, key);
    }
    out << expression << "\n";
    return 0;
}

} // namespace zorpa::cli
