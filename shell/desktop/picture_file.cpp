#include "shell/desktop/picture_file.hpp"

#include <charconv>

namespace zorpa::desktop {
namespace {

constexpr std::string_view head = "zorpa first picture ";
constexpr int maxScale = 8;

} // namespace

std::string pictureFile(std::string_view key, int scale, std::string_view png) {
    std::string text(head);
    text.append(key).append(" ").append(std::to_string(scale)).append("\n").append(png);
    return text;
}

std::optional<PictureFile> readPictureFile(std::string_view text, std::string_view key) {
    const std::size_t end = text.find('\n');
    if (key.empty() || end == std::string_view::npos || !text.starts_with(head)) {
        return std::nullopt;
    }
    std::string_view line = text.substr(head.size(), end - head.size());
    if (!line.starts_with(key) || line.size() <= key.size() + 1 || line[key.size()] != ' ') {
        return std::nullopt;
    }
    line.remove_prefix(key.size() + 1);
    int scale = 0;
    const auto [rest, error] = std::from_chars(line.data(), line.data() + line.size(), scale);
    if (error != std::errc() || rest != line.data() + line.size() || scale < 1 ||
        scale > maxScale) {
        return std::nullopt;
    }
    return PictureFile{scale, text.substr(end + 1)};
}

} // namespace zorpa::desktop
