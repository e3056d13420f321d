// Times formatAmount for every offered currency of the shipped snapshot, as one key press does,
// and prints "currencies<TAB>ns per key press<TAB>checksum of the texts", the same output as
// format_intl.mjs, so that the WebAssembly build can be compared with plain Intl in Node.
#include "bench/format_amounts.hpp"
#include "core/format.hpp"
#include "core/locale_services.hpp"
#include "ports/locale.hpp"
#include "shell/platform/shared/host_locale.hpp"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

int main(int argc, char **argv) {
    using namespace zorpa;
    const long iterations = argc > 1 ? std::atol(argv[1]) : 2000;
    const char *locale = argc > 2 ? argv[2] : "en-US";
    const bool list = argc > 3 && std::strcmp(argv[3], "--list") == 0;
    core::installLocale(platform::makeHostLocale());
    const auto amounts = bench::keyPressAmounts();

    // FNV-1a over every text of one pass, so that both sides can be seen to agree.
    std::uint32_t checksum = 2166136261u;
    for (const auto &[code, value] : amounts) {
        const std::string text = core::formatAmount(value, code, locale);
        if (list)
            std::printf("%s\t%s\t%s\n", code.c_str(), value.toFixed().c_str(), text.c_str());
        for (unsigned char c : text + "\n")
            checksum = (checksum ^ c) * 16777619u;
    }
    if (list)
        return 0;

    std::size_t sink = 0;
    for (long i = 0; i < iterations / 10; ++i)
        for (const auto &[code, value] : amounts)
            sink += core::formatAmount(value, code, locale).size();
    const auto start = std::chrono::steady_clock::now();
    for (long i = 0; i < iterations; ++i)
        for (const auto &[code, value] : amounts)
            sink += core::formatAmount(value, code, locale).size();
    const auto elapsed = std::chrono::steady_clock::now() - start;
    const double ns = std::chrono::duration<double, std::nano>(elapsed).count() / iterations;
    std::printf("%zu\t%.0f\t%08x\n", amounts.size(), ns, static_cast<unsigned>(checksum));
    return sink == 0;
}
