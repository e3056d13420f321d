#include "cli/rates_inputs.hpp"
#include "core/feed_check.hpp"
#include "core/iso_instant.hpp"
#include "core/rates_merge.hpp"
#include "shell/platform/native/atomic_file.hpp"
#include "shell/platform/native/curl_http.hpp"
#include "shell/platform/native/published_file.hpp"

#include <ostream>

namespace zorpa::cli {

namespace {

// Why the merged document must not replace `published`, the text of the file it would replace.
std::optional<std::string> refusal(const core::RatesSnapshot &merged,
                                   const std::optional<std::string> &published, std::int64_t now,
                                   bool allowShrink) {
    const std::size_t has = merged.rates().size();
    if (has < 2)
        return "the result holds no currency but USD";
    if (!published)
        return std::nullopt;
    auto before = core::readRatesDocument(*published);
    if (!before)
        return "it holds no valid rates document (" + before.error().message +
               "); move it away to publish";
    auto was = core::instantMillis(before.value().updatedAt());
    // Every result would be older than a date far ahead: say so rather than refuse each one.
    if (was && *was - now > core::maxAheadMillis)
        return "it holds rates dated " + before.value().updatedAt() +
               ", more than a day ahead of now; move it away to publish";
    auto is = core::instantMillis(merged.updatedAt());
    if (was && is && *is < *was)
        return "the rates of " + merged.updatedAt() + " are older than those of " +
               before.value().updatedAt() + " it holds";
    const std::size_t had = before.value().rates().size();
    if (!allowShrink && has * 10 < had * 9)
        return "the result holds " + std::to_string(has) + " codes, fewer than 90 % of the " +
               std::to_string(had) + " it holds (--allow-shrink publishes it)";
    return std::nullopt;
}

// The documents of the inputs that could be read; every other input with its reason in `skipped`.
std::vector<core::RatesSnapshot> readInputs(const std::vector<std::string> &inputs,
                                            platform::Http &http, std::int64_t now,
                                            std::string &skipped, std::ostream &err) {
    std::vector<core::RatesSnapshot> documents;
    for (const std::string &input : inputs) {
        auto result = readFeedInput(http, input, now, err);
        if (result)
            documents.push_back(result.value());
        else
            skipped += (skipped.empty() ? "" : "; ") + input + ": " + result.error().message;
    }
    return documents;
}

} // namespace

int buildFeed(const Command &self, const std::vector<std::string> &args, std::ostream &out,
              std::ostream &err) {
    auto parsed = parseArgs(args, {"--allow-shrink"}, {"--cacert", "--timeout", "--out", "--now"});
    if (int status = checkArgs(self, parsed, out, err); status >= 0)
        return status;
    auto options = httpOptions(self, parsed, err);
    const auto now = nowOption(self, parsed, err);
    if (!options || !now)
        return exitUsage;
    auto outFile = parsed.values.find("--out");
    if (outFile == parsed.values.end() || outFile->second.empty())
        return usageError(self, "rates build needs --out FILE", err);
    if (parsed.operands.empty())
        return usageError(self, "rates build needs at least one input", err);
    const std::string file = outFile->second;

    std::string skipped; // every input that could not be read, with its reason
    // A refusal is one line, with the inputs that were skipped on the way.
    auto refuse = [&](const std::string &reason) {
        err << "zorpa-cli rates: not writing " << file << ": " << reason;
        if (!skipped.empty())
            err << " (skipped " << skipped << ")";
        err << "\n";
        return 1;
    };
    // One run at a time, from the look at the published file to the rename over it.
    auto lock = platform::lockBeside(file);
    if (!lock)
        return refuse(lock.error());
    platform::removeAbandonedTemporaries(file);
    auto published = platform::readRegularFile(file, platform::maxHttpBodyBytes);
    if (!published)
        return refuse(published.error());

    auto http = platform::makeCurlHttp(*options);
    auto documents = readInputs(parsed.operands, *http, *now, skipped, err);
    if (documents.empty())
        return refuse("no input could be read");
    auto merged = core::mergeRates(documents);
    if (!merged)
        return refuse(merged.error().message);
    if (auto reason = refusal(merged.value(), published.value(), *now,
                              parsed.flags.count("--allow-shrink") > 0))
        return refuse(*reason);
    const std::string text = merged.value().toJson() + "\n";
    if (auto reason = core::feedRefusal(text, *now))
        return refuse(*reason);
    if (auto error = platform::writeFileAtomically(file, text, 0644))
        return refuse(*error);
    if (!skipped.empty())
        err << "zorpa-cli rates: skipped " << skipped << "\n";
    out << "wrote " << file << ": " << merged.value().rates().size() << " codes, updated "
        << merged.value().updatedAt() << "\n";
    return 0;
}

} // namespace zorpa::cli
