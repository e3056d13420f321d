#include "cli/command.hpp"

namespace zorpa::cli {

int runEval(const std::vector<std::string> &, std::ostream &, std::ostream &);
int runKeys(const std::vector<std::string> &, std::ostream &, std::ostream &);
int runFormat(const std::vector<std::string> &, std::ostream &, std::ostream &);
int runExpr(const std::vector<std::string> &, std::ostream &, std::ostream &);
int runName(const std::vector<std::string> &, std::ostream &, std::ostream &);
int runFlag(const std::vector<std::string> &, std::ostream &, std::ostream &);
int runOffered(const std::vector<std::string> &, std::ostream &, std::ostream &);
int runDefaults(const std::vector<std::string> &, std::ostream &, std::ostream &);
int runAgo(const std::vector<std::string> &, std::ostream &, std::ostream &);
int runCalc(const std::vector<std::string> &, std::ostream &, std::ostream &);
int runRates(const std::vector<std::string> &, std::ostream &, std::ostream &);
int runSession(const std::vector<std::string> &, std::ostream &, std::ostream &);

// One line per command; each lives in its own cmd_NAME.cpp.
const std::vector<Command> &commands() {
    static const std::vector<Command> all = {
        {"eval", "eval [--strict] [--] EXPR", "evaluate a sum and print its exact value", runEval},
        {"keys", "keys [--] KEY...", "apply key presses to the empty expression", runKeys},
        {"format", "format [--locale TAG] [--canonical] [--] AMOUNT CODE", "print an amount",
         runFormat},
        {"expr", "expr [--locale TAG] [--] EXPR", "print an expression for display", runExpr},
        {"name", "name [--] CODE", "print a currency's English name", runName},
        {"flag", "flag [--] CODE", "print a currency's flag image name, or none", runFlag},
        {"offered", "offered [--] CODE", "print yes or no: is a currency offered", runOffered},
        {"defaults", "defaults [--locale TAG]", "print a new user's first currencies", runDefaults},
        {"ago", "ago [--now ISO-TIME] [--] ISO-TIME", "print the English age of a time", runAgo},
        {"calc",
         "calc [--in CODE] [--to CODE,CODE,...] [--locale TAG] [--rates FILE] "
         "[--fee CODE=PERCENT]... [--rate CODE=PER:VALUE[:flipped]]... [--] EXPR",
         "convert a sum into several currencies", runCalc},
        {"rates",
         "rates fetch [--cacert FILE] [--timeout SECONDS] [--] [URL...] | rates check [--] FILE | "
         "rates build [--cacert FILE] [--timeout SECONDS] [--allow-shrink] --out FILE [--] "
         "INPUT...",
         "download and check the rate sources, check a rates file, or publish the feed file",
         runRates},
        {"session", "session [--state FILE] [--locale TAG] [--now ISO-TIME]",
         "drive the application store with commands read from standard input", runSession},
    };
    return all;
}

} // namespace zorpa::cli
