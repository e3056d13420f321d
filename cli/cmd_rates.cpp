#include "cli/command.hpp"
#include "core/json_read.hpp"
#include "core/rates_fetch.hpp"
#include "core/rates_validation.hpp"
#include "shell/platform/http.hpp"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <ostream>
#include <sstream>

namespace zorpa::cli {

namespace {

std::optional<std::string> readFile(const std::string &path) {
    if (path == "-")
        return std::string(std::istreambuf_iterator<char>(std::cin), {});
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad())
        return std::nullopt;
    return text.str();
}

int fetch(const Command &self, const std::vector<std::string> &args, std::ostream &out,
          std::ostream &err) {
    auto parsed = parseArgs(args, {}, {"--cacert", "--timeout"});
    if (int status = checkArgs(self, parsed, out, err); status >= 0)
        return status;
    if (parsed.operands.size() > 1)
        return usageError(self, "rates fetch takes at most one URL", err);
    platform::CurlHttpOptions options;
    if (auto cacert = parsed.values.find("--cacert"); cacert != parsed.values.end())
        options.caFile = cacert->second;
    if (auto timeout = parsed.values.find("--timeout"); timeout != parsed.values.end()) {
        char *end = nullptr;
        const double seconds = std::strtod(timeout->second.c_str(), &end);
        if (timeout->second.empty() || *end || !std::isfinite(seconds) || seconds <= 0 ||
            seconds > 3600)
            return usageError(self, "--timeout takes seconds above 0, at most 3600", err);
        options.timeoutMs = std::lround(std::ceil(seconds * 1000));
    }
    const std::string url =
        parsed.operands.empty() ? std::string(core::ratesFeedUrl()) : parsed.operands[0];

    auto http = platform::makeCurlHttp(options);
    int exitStatus = 1;
    core::fetchRates(*http, url, [&](const core::RatesResult &result) {
        if (!result) {
            out << result.error().message << "\n";
            return;
        }
        out << result.value().updatedAt() << " " << result.value().rates().size() << " codes\n";
        exitStatus = 0;
    });
    return exitStatus;
}

int check(const Command &self, const std::vector<std::string> &args, std::ostream &out,
          std::ostream &err) {
    auto parsed = parseArgs(args, {});
    if (int status = checkArgs(self, parsed, out, err); status >= 0)
        return status;
    if (parsed.operands.size() != 1)
        return usageError(self, "rates check expects one file", err);
    auto text = readFile(parsed.operands[0]);
    if (!text) {
        err << "zorpa-cli rates: cannot read " << parsed.operands[0] << "\n";
        return 1;
    }
    auto document = core::readJson(*text);
    using Kind = core::JsonError::Kind;
    // A file beyond the reader's limits says why; any other invalid file is just invalid.
    if (!document && document.error().kind != Kind::notJson &&
        document.error().kind != Kind::numberOutOfRange)
        err << "zorpa-cli rates: " << parsed.operands[0] << ": " << document.error().message
            << "\n";
    const bool valid = document && core::isValidRates(document.value());
    out << (valid ? "valid" : "invalid") << "\n";
    return valid ? 0 : 1;
}

} // namespace

int runRates(const std::vector<std::string> &args, std::ostream &out, std::ostream &err) {
    const Command &self = commandNamed("rates");
    if (args.empty())
        return usageError(self, "expects fetch or check", err);
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    if (args[0] == "fetch")
        return fetch(self, rest, out, err);
    if (args[0] == "check")
        return check(self, rest, out, err);
    if (args[0] == "--help") {
        out << "usage: zorpa-cli " << self.usage << "\n";
        return 0;
    }
    return usageError(self, "unknown subcommand " + args[0], err);
}

} // namespace zorpa::cli
