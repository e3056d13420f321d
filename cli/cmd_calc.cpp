#include "cli/command.hpp"
#include "core/apply_key.hpp"
#include "core/expression.hpp"

#include <ostream>

namespace zorpa::cli {

int runEval(const std::vector<std::string> &args, std::ostream &out, std::ostream &err) {
    const Command &self = commands()[0];
    auto parsed = parseArgs(args, {"--strict"});
    if (int status = checkArgs(self, parsed, out, err); status >= 0)
        return status;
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

int runKeys(const std::vector<std::string> &args, std::ostream &out, std::ostream &err) {
    const Command &self = commands()[1];
    auto parsed = parseArgs(args, {});
    if (int status = checkArgs(self, parsed, out, err); status >= 0)
        return status;
    static const std::set<std::string> known = {"clear", "back", "0",  "1", "2", "3", "4",
                                                "5",     "6",    "7",  "8", "9", ".", "%",
                                                "(",     ")",    "()", "+", "-", "*", "/"};
    std::string expression;
    for (const auto &key : parsed.operands) {
        if (!known.count(key))
            return usageError(self, "unknown key " + key, err);
        expression = core::applyKey(expression, key);
    }
    out << expression << "\n";
    return 0;
}

} // namespace zorpa::cli
