#pragma once

#include "shell/platform/native/latest_file_writer.hpp"

#include <cstddef>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace zorpa::desktop {

// The main screen as the page last drew it, kept in the cache folder so that the next start can
// show it inside the start page itself, before the interface's scripts and engine have loaded;
// the page draws its own over it as soon as it can. A screen is shown only by the build of the
// start page that kept it, since another build's styles may not fit its markup.
class FirstScreen {
  public:
    // `pageKey` names the start page's build; `show` false keeps screens but shows none (a start
    // with a sum of its own, which the kept screen would contradict). Temporary files of writes
    // an earlier run left unfinished beside `file` are removed.
    FirstScreen(std::filesystem::path file, std::string pageKey, bool show = true);

    // The start page with the kept screen inside its root element; the page as it is when none
    // is kept, another build kept it, or the file does not read as a main screen
    // (cleanScreenMarkup).
    std::string into(std::string page) const;

    // Keeps `html` for the next start without what a main screen does not hold; refuses (returns
    // why) text that is not UTF-8, is larger than maxBytes or is not a main screen.
    std::optional<std::string> keep(std::string html);

    void flush() { writer_.flush(); }

    // Names the kept screen and the start page's build, for what is kept beside it; empty when
    // none is kept or, with `onlyShown`, when the start page does not show it.
    std::string keptKey(bool onlyShown) const;

    // Whether the start page shows the kept screen from now on.
    void setShown(bool show) {
        std::lock_guard<std::mutex> lock(mutex_);
        show_ = show;
    }

    static constexpr std::size_t maxBytes = 512 * 1024;
    // Where the screen goes in the start page.
    static constexpr std::string_view rootElement = "<div id=\"root\"></div>";

  private:
    std::string header() const;
    const std::optional<std::string> &kept() const;

    std::filesystem::path file_;
    std::string pageKey_;
    bool show_;
    mutable std::mutex mutex_;
    mutable bool read_ = false;
    mutable std::optional<std::string> kept_;
    platform::LatestFileWriter writer_;
};

// A name for the start page's bytes: the same bytes give the same name in every build.
std::string pageKeyOf(std::string_view page);

} // namespace zorpa::desktop
