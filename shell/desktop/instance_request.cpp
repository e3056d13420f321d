#include "shell/desktop/instance_request.hpp"

#include "core/json_read.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace zorpa::desktop {
namespace {

// Startup ids and activation tokens are short printable ASCII, which GTK hands on as it is.
constexpr std::size_t maxTokenBytes = 256;

bool isToken(const std::string &text) {
    return text.size() <= maxTokenBytes &&
           std::all_of(text.begin(), text.end(), [](char c) { return c > ' ' && c < 0x7f; });
}

std::optional<InstanceRequest> refused(std::string *why, const char *reason) {
    if (why) {
        *why = reason;
    }
    return std::nullopt;
}

} // namespace

std::optional<std::string> requestLine(const InstanceRequest &request) {
    nlohmann::json message = nlohmann::json::object();
    if (!request.sum.empty()) {
        message["sum"] = request.sum;
    }
    if (!request.activationToken.empty() && isToken(request.activationToken)) {
        message["activation"] = request.activationToken;
    }
    std::string line = message.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    line += '\n';
    if (line.size() > maxRequestBytes) {
        return std::nullopt;
    }
    return line;
}

std::optional<InstanceRequest> readRequestLine(std::string_view line, std::string *why) {
    if (line.size() >= maxRequestBytes) {
        return refused(why, "the request is too long");
    }
    auto read = core::readJsonUnordered(line, {maxRequestBytes, 1, 2});
    if (!read || !read.value().is_object()) {
        return refused(why, "the request is not a JSON object of at most two members");
    }
    const nlohmann::json &message = read.value();
    InstanceRequest request;
    for (const auto &[name, value] : message.items()) {
        if (!value.is_string()) {
            return refused(why, "a member of the request is not text");
        }
        if (name == "sum") {
            request.sum = value.get<std::string>();
        } else if (name == "activation") {
            request.activationToken = value.get<std::string>();
        } else {
            return refused(why, "the request has a member it does not know");
        }
    }
    if (!isToken(request.activationToken)) {
        return refused(why, "the activation token is not printable ASCII");
    }
    return request;
}

} // namespace zorpa::desktop
