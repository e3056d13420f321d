#include "fuzz_check.hpp"
#include "shell/desktop/instance_request.hpp"

#include <algorithm>
#include <string>

using namespace zorpa;
using fuzz::require;

// A line a peer sends the running window: one that reads gives a token of printable ASCII and a
// request that, sent again, reads the same.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    std::optional<desktop::InstanceRequest> read =
        desktop::readRequestLine(fuzz::textOf(data, size));
    if (!read) {
        return 0;
    }
    const std::string &token = read->activationToken;
    require(std::all_of(token.begin(), token.end(), [](char c) { return c > ' ' && c < 0x7f; }));
    std::optional<std::string> line = desktop::requestLine(*read);
    require(line.has_value());
    std::optional<desktop::InstanceRequest> again =
        desktop::readRequestLine(std::string_view(*line).substr(0, line->size() - 1));
    require(again && again->sum == read->sum && again->activationToken == token);
    return 0;
}
