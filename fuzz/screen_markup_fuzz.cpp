#include "fuzz_check.hpp"
#include "shell/desktop/screen_markup.hpp"

using namespace zorpa;
using fuzz::require;

// A kept main screen as read from the cache file: what is served is one marked element, no larger
// than the file, and reads back as itself, so nothing in it is parsed otherwise than it was here.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const std::string_view markup = fuzz::textOf(data, size);
    auto clean = desktop::cleanScreenMarkup(markup);
    if (!clean) {
        require(!clean.error().reason.empty());
        return 0;
    }
    const std::string &served = clean.value();
    require(served.size() <= markup.size());
    require(served.starts_with("<div ") && served.ends_with("</div>"));
    auto again = desktop::cleanScreenMarkup(served);
    require(again && again.value() == served);
    return 0;
}
