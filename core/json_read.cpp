#include "core/json_read.hpp"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace zorpa::core {

namespace {

// Builds the value from the parser's events on a stack of its own. Members of an open object are
// gathered with their names and put in place once it closes, so that a repeated name is found
// through a hash index instead of a search of the members read so far.
template <class Json> class Builder {
  public:
    // The names nlohmann's SAX interface calls.
    // NOLINTBEGIN(readability-identifier-naming)
    using number_integer_t = typename Json::number_integer_t;
    using number_unsigned_t = typename Json::number_unsigned_t;
    using number_float_t = typename Json::number_float_t;
    using string_t = typename Json::string_t;
    using binary_t = typename Json::binary_t;

    explicit Builder(const JsonLimits &limits) : limits_(limits) {}

    bool null() { return add(Json(nullptr)); }
    bool boolean(bool value) { return add(Json(value)); }
    bool number_integer(number_integer_t value) { return add(Json(value)); }
    bool number_unsigned(number_unsigned_t value) { return add(Json(value)); }
    bool number_float(number_float_t value, const string_t &) { return add(Json(value)); }
    bool string(string_t &value) { return add(Json(std::move(value))); }
    bool binary(binary_t &) { return false; } // JSON text has none

    bool start_object(std::size_t) { return open(Json::object()); }
    bool key(string_t &name) {
        stack_.back().name = std::move(name);
        return true;
    }
    bool end_object() {
        Open top = std::move(stack_.back());
        stack_.pop_back();
        close(top);
        return add(std::move(top.value), false);
    }
    bool start_array(std::size_t) { return open(Json::array()); }
    bool end_array() {
        Json value = std::move(stack_.back().value);
        stack_.pop_back();
        return add(std::move(value), false);
    }

    bool parse_error(std::size_t position, const std::string &,
                     const nlohmann::detail::exception &error) {
        if (!error_) {
            if (error.id == 406) {
                fail(JsonError::Kind::numberOutOfRange,
                     "a number too large for a double at byte " + std::to_string(position));
            } else {
                fail(JsonError::Kind::notJson, "not JSON at byte " + std::to_string(position));
            }
        }
        return false;
    }
    // NOLINTEND(readability-identifier-naming)

    std::optional<JsonError> &error() { return error_; }
    Json &root() { return root_; }

  private:
    struct Open {
        Json value;
        std::string name;                                  // of the member being read
        std::vector<std::pair<std::string, Json>> members; // an object's, as read
    };

    bool fail(JsonError::Kind kind, std::string message) {
        error_ = JsonError{kind, std::move(message)};
        return false;
    }

    bool open(Json value) {
        if (stack_.size() + 1 > limits_.maxDepth) {
            return fail(JsonError::Kind::tooDeep,
                        "nested deeper than " + std::to_string(limits_.maxDepth) + " levels");
        }
        if (!count()) {
            return false;
        }
        stack_.push_back({std::move(value), {}, {}});
        return true;
    }

    bool count() {
        if (!stack_.empty() && ++members_ > limits_.maxMembers) {
            return fail(JsonError::Kind::tooManyMembers,
                        "more than " + std::to_string(limits_.maxMembers) + " members");
        }
        return true;
    }

    // A finished value joins the container that is open, or becomes the root.
    bool add(Json value, bool counts = true) {
        if (counts && !count()) {
            return false;
        }
        if (stack_.empty()) {
            root_ = std::move(value);
            return true;
        }
        Open &top = stack_.back();
        if (top.value.is_object()) {
            top.members.emplace_back(std::move(top.name), std::move(value));
        } else {
            top.value.template get_ref<typename Json::array_t &>().push_back(std::move(value));
        }
        return true;
    }

    static void close(Open &object) {
        auto &target = object.value.template get_ref<typename Json::object_t &>();
        auto &members = object.members;
        if constexpr (std::is_same_v<Json, nlohmann::ordered_json>) {
            std::unordered_map<std::string_view, std::size_t> last; // name -> its last member
            last.reserve(members.size());
            for (std::size_t i = 0; i < members.size(); ++i) {
                last.insert_or_assign(std::string_view(members[i].first), i);
            }
            auto &list = static_cast<typename Json::object_t::Container &>(target);
            list.reserve(last.size());
            if (last.size() == members.size()) {
                for (auto &[name, value] : members) {
                    list.emplace_back(std::move(name), std::move(value));
                }
                return;
            }
            constexpr std::size_t placed = SIZE_MAX;
            for (auto &member : members) {
                auto it = last.find(member.first);
                if (it->second == placed) {
                    continue;
                }
                list.emplace_back(member.first, std::move(members[it->second].second));
                it->second = placed;
            }
        } else {
            for (auto &[name, value] : members) {
                target.insert_or_assign(std::move(name), std::move(value));
            }
        }
    }

    JsonLimits limits_;
    std::vector<Open> stack_;
    Json root_;
    std::size_t members_ = 0;
    std::optional<JsonError> error_;
};

template <class Json>
Result<Json, JsonError> read(std::string_view text, const JsonLimits &limits) {
    if (text.size() > limits.maxBytes) {
        return JsonError{JsonError::Kind::tooLarge,
                         "larger than " + std::to_string(limits.maxBytes) + " bytes"};
    }
    Builder<Json> builder(limits);
    const bool read = Json::sax_parse(text.data(), text.data() + text.size(), &builder);
    if (!read || builder.error()) {
        return builder.error() ? std::move(*builder.error())
                               : JsonError{JsonError::Kind::notJson, "not JSON"};
    }
    return std::move(builder.root());
}

} // namespace

Result<nlohmann::ordered_json, JsonError> readJson(std::string_view text,
                                                   const JsonLimits &limits) {
    return read<nlohmann::ordered_json>(text, limits);
}

Result<nlohmann::json, JsonError> readJsonUnordered(std::string_view text,
                                                    const JsonLimits &limits) {
    return read<nlohmann::json>(text, limits);
}

} // namespace zorpa::core
