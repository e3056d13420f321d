#include "shell/desktop/command_line.hpp"

#include "core/rates_snapshot.hpp"
#include "shell/platform/shared/host_locale.hpp"
#include "ui/search_query.hpp"

#include <algorithm>
#include <string_view>

namespace zorpa::desktop {
namespace {

struct Option {
    std::string_view name;
    std::string_view operand; // empty for an option without one
    std::string_view summary;
};

constexpr Option commandOptions[] = {
    {"--help", "", "print this help and exit"},
    {"--version", "", "print the program's version and exit"},
    {"--sum", "SUM", "show SUM typed in its currency, such as \"250 chf to jpy\""},
    {"--automation", "", "let WebKit's WebDriver drive the window, for automated tests"},
};

} // namespace

CommandLine readCommandLine(int argc, const char *const *argv) {
    CommandLine line;
    line.restartArguments = {argc > 0 ? argv[0] : "zorpa"};
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--help") {
            line.action = CommandLine::Action::help;
        } else if (argument == "--version") {
            if (line.action == CommandLine::Action::run) {
                line.action = CommandLine::Action::version;
            }
        } else if (argument == "--automation") {
            line.automation = true;
            line.restartArguments.emplace_back(argument);
        } else if (argument == "--sum" && i + 1 < argc) {
            line.startSum = argv[++i];
        } else if (argument.substr(0, 6) == "--sum=") {
            line.startSum = argument.substr(6);
        } else {
            line.action = CommandLine::Action::usageError;
            line.error = argument == "--sum" ? "the option --sum needs a sum"
                         : argument.substr(0, 1) == "-"
                             ? "unknown option " + std::string(argument)
                             : "unexpected argument " + std::string(argument);
            return line;
        }
    }
    return line;
}

std::string usageText() {
    std::string text = "usage: zorpa [OPTION...]\n\nopens the Zorpa window; options:\n";
    for (const Option &option : commandOptions) {
        std::string head = "  " + std::string(option.name);
        if (!option.operand.empty()) {
            head += " " + std::string(option.operand);
        }
        head.resize(std::max<std::size_t>(head.size() + 2, 18), ' ');
        text += head + std::string(option.summary) + "\n";
    }
    return text;
}

std::optional<std::string> unreadableSum(const std::string &sum) {
    platform::installHostLocale();
    if (ui::parseSearchQuery(sum, core::shippedSnapshot()->rates().codes())) {
        return std::nullopt;
    }
    if (sum.size() > ui::maxSearchQueryBytes) {
        return "the sum is longer than " + std::to_string(ui::maxSearchQueryBytes) + " bytes";
    }
    return "a sum is a number or a calculation and a currency, such as \"250 chf to jpy\"";
}

} // namespace zorpa::desktop
