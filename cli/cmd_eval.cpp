#include "cli/command.hpp"
#include "core/expression.hpp"

#include <ostream>

namespace zorpa::cli {

int runEval(const Command &self, ParsedArgs parsed, std::ostream &out, std::ostream &err) {
    if (parsed.operands.size() != 1)
        return usageError(self, "expects exactly one expression", err);
    const std::string &expression = parsed.operands[0];

    if (parsed.flags.count("--strict")) {
        auto result = core::evaluate(expression);
        if (!result) {
            out << result.error().message << "\n";
            return 1;
        }
        out << result.value().toFixed() << "\n";
        return 0;
    }
    auto value = core::evaluateLenient(expression);
    out << (value ? value->toFixed() : "no result") << "\n";
    return 0;
}

} // namespace zorpa::cli
