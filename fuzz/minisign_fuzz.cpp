#include "fuzz_check.hpp"
#include "shell/updater/minisign.hpp"

#include <cstddef>
#include <span>

using namespace zorpa;
using fuzz::require;

namespace {

// A key made for these seeds: the corpus holds its signatures of signedMessage.
constexpr std::string_view colorSchemeKey =
    "RWQviZhXh46lBnLzojI9zMMldoIZvV8yXMqld38RPfabDyDrX0Q+6bsy";
constexpr std::string_view signedMessage = "zorpa package bytes\n";

} // namespace

// The text is tried as a public key and as a signature of signedMessage by colorSchemeKey.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    static const updater::MinisignPublicKey key =
        updater::parseMinisignPublicKey(colorSchemeKey).value();
    const std::string_view text = fuzz::textOf(data, size);
    const auto parsed = updater::parseMinisignPublicKey(text);
    require(parsed.ok() || !parsed.error().message.empty());

    const auto verified = updater::verifyMinisign(
        key, text, std::as_bytes(std::span(signedMessage.data(), signedMessage.size())));
    if (verified) {
        (void)updater::trustedCommentNamesVersion(verified.value(), "0.3.0");
    } else {
        require(!verified.error().message.empty());
    }
    (void)updater::trustedCommentNamesVersion(text, "v0.3.0");
    return 0;
}
