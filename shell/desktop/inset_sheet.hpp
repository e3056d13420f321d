#pragma once

#include <string>

#include "shell/desktop/gobject_ptr.hpp"
#include "shell/desktop/toolkit.hpp"

namespace zorpa::desktop {

// How far the page keeps its header's content from each side, clear of the window buttons that
// float over it: --zorpa-controls-start and --zorpa-controls-end on the interface's pages.
class InsetSheet {
  public:
    // Puts zero insets into `content` at once, so that the page's first layout has the sheet.
    InsetSheet(WebKitUserContentManager *content, const std::string &origin);

    // Changes the insets, in pixels; the page follows at once.
    void set(int start, int end);

  private:
    void install();

    WebKitUserContentManager *content_;
    std::string allowPattern_;
    int start_ = 0;
    int end_ = 0;
    Owned<WebKitUserStyleSheet, webkit_user_style_sheet_unref> sheet_;
};

} // namespace zorpa::desktop
