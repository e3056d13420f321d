/*
 * Merges rates documents from addresses, files or standard input into one feed file. buildFeed
 * collects the inputs that can be read, merges them, asks refusal whether the result may replace
 * the file already there, and only then writes it in one atomic step. An input that fails is noted
 * and passed over, so the run stops for it only when none is left. readInputFile and httpOptions
 * also serve the fetch and check subcommands.
 */
#include "cli/rates_inputs.hpp"
#include "core/iso_instant.hpp"
#include "core/rates_merge.hpp"
#include "shell/platform/native/atomic_file.hpp"
#include "shell/platform/native/curl_http.hpp"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <system_error>

namespace zorpa::cli {

std::optional<std::string> readInputFile(const std::string &path, std::size_t limit) {
    std::ifstream file;
    std::istream *in = &std::cin;
    if (path != "-") {
        file.open(path, std::ios::binary);
        if (!file)
            return std::nullopt;
        in = &file;
    }
    std::string text;
    char buffer[1 << 16];
    // The last read usually comes up short and sets the fail state, so gcount() lets its bytes
    // through; the read after that yields 0 and ends the loop. A file of 70000 bytes arrives as
    // 65536 and then 4464.
    while (in->read(buffer, sizeof buffer) || in->gcount() > 0) {
        text.append(buffer, static_cast<std::size_t>(in->gcount()));
        // Checked per block, so an oversized or endless input is dropped at most one buffer past
        // the limit; exactly limit bytes still pass.
        if (text.size() > limit)
            return std::nullopt;
    }
    // End of input sets only the eof and fail bits; bad() means the read itself broke, and a
    // partial text must not pass as whole.
    if (in->bad())
        return std::nullopt;
    return text;
}

std::optional<platform::CurlHttpOptions> httpOptions(const Command &self, const ParsedArgs &parsed,
                                                     std::ostream &err) {
    platform::CurlHttpOptions options;
    if (auto cacert = parsed.values.find("--cacert"); cacert != parsed.values.end())
        options.caFile = cacert->second;
    if (auto timeout = parsed.values.find("--timeout"); timeout != parsed.values.end()) {
        char *end = nullptr;
        const double seconds = std::strtod(timeout->second.c_str(), &end);
        // A rest such as the s in 5s leaves *end nonzero, and the range test on its own would let
        // NaN through.
        if (timeout->second.empty() || *end || !std::isfinite(seconds) || seconds <= 0 ||
            seconds > 3600) {
            usageError(self, "--timeout takes seconds above 0, at most 3600", err);
            return std::nullopt;
        }
        // Rounding up keeps a tiny timeout from becoming 0: 0.0001 seconds is 0.1 ms and turns
        // into 1, while 1.5 gives 1500.
        options.timeoutMs = std::lround(std::ceil(seconds * 1000));
    }
    return options;
}

core::RatesResult readRatesInput(platform::Http &http, const std::string &input) {
    if (input.rfind("https://", 0) == 0 || input.rfind("http://", 0) == 0) {
        // Stays empty if the callback does not run before fetchRates returns, which is then
        // reported as a failure of its own.
        std::optional<core::RatesResult> outcome;
        core::fetchRates(http, input, [&](const core::RatesResult &result) { outcome = result; });
        return outcome ? *outcome : core::RatesResult(core::RatesFailure{"no answer"});
    }
    auto text = readInputFile(input, platform::maxHttpBodyBytes);
    if (!text)
        return core::RatesFailure{"cannot read the file, or it holds more than " +
                                  std::to_string(platform::maxHttpBodyBytes) + " bytes"};
    return core::readRatesDocument(*text);
}

namespace {

// Why the merged document must not replace the one published in `file`, if it must not.
std::optional<std::string> refusal(const core::RatesSnapshot &merged, const std::string &file,
                                   bool allowShrink) {
    // With an error_code exists() does not throw; a missing file gives no error and means a first
    // publication, while a failed lookup refuses.
    std::error_code error;
    if (!std::filesystem::exists(file, error))
        return error ? std::optional<std::string>("cannot look at " + file) : std::nullopt;
    auto text = readInputFile(file, platform::maxHttpBodyBytes);
    auto published = text ? core::readRatesDocument(*text)
                          : core::RatesResult(core::RatesFailure{"cannot read it"});
    if (!published)
        return "it holds no valid rates document (" + published.error().message +
               "); move it away to publish";
    auto before = core::instantMillis(published.value().updatedAt());
    auto after = core::instantMillis(merged.updatedAt());
    // Equal times pass, so the same rates can be published again; the test is skipped if either
    // time cannot be read.
    if (before && after && *after < *before)
        return "the rates of " + merged.updatedAt() + " are older than those of " +
               published.value().updatedAt() + " it holds";
    const std::size_t had = published.value().rates().size();
    const std::size_t has = merged.rates().size();
    // Whole numbers avoid rounding: with 170 codes published, 153 pass since 1530 is not below
    // 1530, and 152 are refused. allowShrink lifts this test alone.
    if (!allowShrink && has * 10 < had * 9)
        return "the result holds " + std::to_string(has) + " codes, fewer than 90 % of the " +
               std::to_string(had) + " it holds (--allow-shrink publishes it)";
    return std::nullopt;
}

} // namespace

int buildFeed(const Command &self, const std::vector<std::string> &args, std::ostream &out,
              std::ostream &err) {
    auto parsed = parseArgs(args, {"--allow-shrink"}, {"--cacert", "--timeout", "--out"});
    if (int status = checkArgs(self, parsed, out, err); status >= 0)
        return status;
    auto options = httpOptions(self, parsed, err);
    if (!options)
        return exitUsage;
    auto outFile = parsed.values.find("--out");
    if (outFile == parsed.values.end() || outFile->second.empty())
        return usageError(self, "rates build needs --out FILE", err);
    if (parsed.operands.empty())
        return usageError(self, "rates build needs at least one input", err);
    const std::string file = outFile->second;

    auto http = platform::makeCurlHttp(*options);
    std::vector<core::RatesSnapshot> documents;
    std::string skipped; // every input that could not be read, with its reason
    for (const std::string &input : parsed.operands) {
        auto result = readRatesInput(*http, input);
        if (result)
            documents.push_back(result.value());
        else
            skipped += (skipped.empty() ? "" : "; ") + input + ": " + result.error().message;
    }
    // A refusal is one line, with the inputs that were skipped on the way.
    auto refuse = [&](const std::string &reason) {
        err << "zorpa-cli rates: not writing " << file << ": " << reason;
        if (!skipped.empty())
            err << " (skipped " << skipped << ")";
        err << "\n";
        return 1;
    };
    if (documents.empty())
        return refuse("no input could be read");
    auto merged = core::mergeRates(documents);
    if (!merged)
        return refuse(merged.error().message);
    if (auto reason = refusal(merged.value(), file, parsed.flags.count("--allow-shrink") > 0))
        return refuse(*reason);
    if (auto error = platform::writeFileAtomically(file, merged.value().toJson() + "\n", 0644))
        return refuse(*error);
    // Skipped inputs do not change the exit status once the file is written.
    if (!skipped.empty())
        err << "zorpa-cli rates: skipped " << skipped << "\n";
    out << "wrote " << file << ": " << merged.value().rates().size() << " codes, updated "
        << merged.value().updatedAt() << "\n";
    return 0;
}

} // namespace zorpa::cli
