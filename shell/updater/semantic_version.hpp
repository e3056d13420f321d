#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zorpa::updater {

// A version as MAJOR.MINOR.PATCH[-PRERELEASE][+BUILD]; build metadata takes no part in ordering.
struct SemanticVersion {
    std::uint64_t major = 0;
    std::uint64_t minor = 0;
    std::uint64_t patch = 0;
    std::vector<std::string> prerelease;
    std::string build;

    // Reads a version; leading "v" characters are dropped first.
    static std::optional<SemanticVersion> parse(std::string_view text);

    // Precedence order: a prerelease comes before its release.
    std::strong_ordering operator<=>(const SemanticVersion &other) const;
    bool operator==(const SemanticVersion &other) const { return (*this <=> other) == 0; }
};

// Drops every leading "v" of a version text.
std::string_view withoutLeadingV(std::string_view text);

// True when both texts are versions and `candidate` is strictly newer than `running`.
bool isNewerVersion(std::string_view candidate, std::string_view running);

// Equality as versions (build metadata included) when both read as versions, as text otherwise;
// leading "v" dropped either way.
bool sameVersion(std::string_view a, std::string_view b);

} // namespace zorpa::updater
