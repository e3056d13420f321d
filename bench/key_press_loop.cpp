// One key press of the main screen in either build: each expression of key_press_expressions.txt
// evaluated leniently, converted from US dollars into the first COUNT offered currencies at the
// shipped snapshot's rates and formatted in en-US. Prints "currencies<TAB>ns per key
// press<TAB>checksum of the texts", the same line as key_press_bigjs.mjs.
#include "core/adjustment.hpp"
#include "core/currency_catalogue.hpp"
#include "core/expression.hpp"
#include "core/format.hpp"
#include "core/locale_services.hpp"
#include "ports/locale.hpp"
#include "shell/platform/shared/host_locale.hpp"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

using namespace zorpa;

namespace {

std::vector<std::string> keyPress(const std::string &expression,
                                  const std::vector<std::string> &codes,
                                  const core::RateTable &rates) {
    const auto value = core::evaluateLenient(expression);
    std::vector<std::string> texts;
    texts.reserve(codes.size());
    for (const std::string &code : codes) {
        const auto amount = value ? core::convert(*value, "USD", code, rates) : std::nullopt;
        texts.push_back(amount ? core::formatAmount(*amount, code, "en-US") : "\u2014");
    }
    return texts;
}

} // namespace

int main(int argc, char **argv) {
    if (argc < 2) {
        std::fprintf(stderr,
                     "usage: key_press_loop EXPRESSIONS [COUNT [ITERATIONS [--list|--digits]]]\n");
        return 2;
    }
    const std::size_t count = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 162;
    const long iterations = argc > 3 ? std::atol(argv[3]) : 500;
    const bool list = argc > 4 && std::strcmp(argv[4], "--list") == 0;
    // The currency digits of this build's locale data, for a baseline that compares texts.
    const bool digits = argc > 4 && std::strcmp(argv[4], "--digits") == 0;
    core::installLocale(platform::makeHostLocale());

    std::vector<std::string> expressions;
    std::ifstream in(argv[1]);
    for (std::string line; std::getline(in, line);)
        if (!line.empty())
            expressions.push_back(line);
    const auto rates = core::currentRates(core::shippedSnapshot(), nullptr);
    std::vector<std::string> codes;
    for (const std::string &code : rates->codes())
        if (core::isOffered(code) && codes.size() < count)
            codes.push_back(code);

    if (digits) {
        for (const std::string &code : codes)
            std::printf("%s\t%d\n", code.c_str(), core::minorDigits(code));
        return 0;
    }

    std::uint32_t checksum = 2166136261u;
    for (const std::string &expression : expressions) {
        const auto texts = keyPress(expression, codes, *rates);
        std::string all;
        for (std::size_t i = 0; i < texts.size(); ++i) {
            if (list)
                std::printf("%s\t%s\t%s\n", expression.c_str(), codes[i].c_str(), texts[i].c_str());
            all += (i ? "\n" : "") + texts[i];
        }
        for (unsigned char c : all + "\n")
            checksum = (checksum ^ c) * 16777619u;
    }
    if (list)
        return 0;

    std::size_t sink = 0;
    for (long i = 0; i < iterations / 10; ++i)
        for (const std::string &expression : expressions)
            sink += keyPress(expression, codes, *rates).size();
    const auto start = std::chrono::steady_clock::now();
    for (long i = 0; i < iterations; ++i)
        for (const std::string &expression : expressions)
            sink += keyPress(expression, codes, *rates).size();
    const auto elapsed = std::chrono::steady_clock::now() - start;
    const double ns = std::chrono::duration<double, std::nano>(elapsed).count() /
                      static_cast<double>(iterations * expressions.size());
    std::printf("%zu\t%.0f\t%08x\n", codes.size(), ns, static_cast<unsigned>(checksum));
    return sink == 0;
}
