#include "cli/command.hpp"
#include "core/format.hpp"
#include "core/iso_instant.hpp"
#include "shell/platform/shared/host_locale.hpp"

#include <chrono>
#include <ostream>

namespace zorpa::cli {

int runAgo(const std::vector<std::string> &args, std::ostream &out, std::ostream &err) {
    const Command &self = commandNamed("ago");
    auto parsed = parseArgs(args, {}, {"--now"});
    if (int status = checkArgs(self, parsed, out, err); status >= 0)
        return status;
    // Also the order "ago TIME --now NOW".
    if (parsed.operands.size() == 3 && parsed.operands[1] == "--now" &&
        !parsed.values.count("--now")) {
        parsed.values["--now"] = parsed.operands[2];
        parsed.operands.resize(1);
    }
    if (parsed.operands.size() != 1)
        return usageError(self, "expects exactly one time", err);
    const std::string &time = parsed.operands[0];
    if (!core::instantMillis(time))
        return usageError(self, "not an ISO 8601 time: " + time, err);

    std::int64_t now = std::chrono::duration_cast<std::chrono::milliseconds>(
                           std::chrono::system_clock::now().time_since_epoch())
                           .count();
    if (auto given = parsed.values.find("--now"); given != parsed.values.end()) {
        auto millis = core::instantMillis(given->second);
        if (!millis)
            return usageError(self, "not an ISO 8601 time: " + given->second, err);
        now = *millis;
    }
    platform::installHostLocale();
    out << core::relativeTime(time, now).value_or("") << "\n";
    return 0;
}

} // namespace zorpa::cli
