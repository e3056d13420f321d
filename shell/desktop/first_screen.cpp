#include "shell/desktop/first_screen.hpp"

#include "core/utf8.hpp"
#include "shell/desktop/screen_markup.hpp"
#include "shell/platform/native/atomic_file.hpp"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>

namespace zorpa::desktop {

FirstScreen::FirstScreen(std::filesystem::path file, std::string pageKey, bool show)
    : file_(std::move(file)), pageKey_(std::move(pageKey)), show_(show), writer_(file_) {
    platform::removeAbandonedTemporaries(file_);
}

std::string FirstScreen::header() const {
    return "<!-- zorpa first screen " + pageKey_ + " -->\n";
}

// Read once, on the first start page served; later ones use what was kept since.
const std::optional<std::string> &FirstScreen::kept() const {
    if (read_) {
        return kept_;
    }
    read_ = true;
    std::error_code ec;
    const auto size = std::filesystem::file_size(file_, ec);
    if (ec || size > maxBytes + header().size()) {
        return kept_;
    }
    std::ifstream in(file_, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string head = header();
    if (in.bad() || !text.starts_with(head) || !core::isValidUtf8(text)) {
        return kept_;
    }
    // The file may have been written by anyone: only the screen the view could have drawn shows.
    auto clean = cleanScreenMarkup(std::string_view(text).substr(head.size()));
    if (!clean) {
        std::fprintf(stderr, "zorpa: the kept first screen is not shown: it has %s\n",
                     clean.error().reason.c_str());
        return kept_;
    }
    kept_ = std::move(clean.value());
    return kept_;
}

std::string FirstScreen::into(std::string page) const {
    std::lock_guard lock(mutex_);
    if (!show_) {
        return page;
    }
    const std::optional<std::string> &screen = kept();
    const std::size_t at = page.find(rootElement);
    if (!screen || screen->empty() || at == std::string::npos) {
        return page;
    }
    page.insert(at + rootElement.size() - std::string_view("</div>").size(), *screen);
    return page;
}

std::string FirstScreen::keptKey(bool onlyShown) const {
    std::lock_guard lock(mutex_);
    const std::optional<std::string> &screen = kept();
    if ((onlyShown && !show_) || !screen || screen->empty()) {
        return "";
    }
    return pageKeyOf(header() + *screen);
}

std::optional<std::string> FirstScreen::keep(std::string html) {
    if (html.size() > maxBytes) {
        return "a first screen of " + std::to_string(html.size()) + " bytes is over " +
               std::to_string(maxBytes);
    }
    if (!core::isValidUtf8(html)) {
        return std::string("a first screen that is not valid UTF-8 text is refused");
    }
    auto clean = cleanScreenMarkup(html);
    if (!clean) {
        return "a first screen with " + clean.error().reason + " is refused";
    }
    std::lock_guard lock(mutex_);
    if (read_ && kept_ == clean.value()) {
        return std::nullopt;
    }
    writer_.write(header() + clean.value());
    read_ = true;
    kept_ = std::move(clean.value());
    return std::nullopt;
}

std::string pageKeyOf(std::string_view page) {
    // FNV-1a, 64 bits: stable across builds and compilers, unlike std::hash.
    std::uint64_t hash = 14695981039346656037ULL;
    for (unsigned char c : page) {
        hash = (hash ^ c) * 1099511628211ULL;
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

} // namespace zorpa::desktop
