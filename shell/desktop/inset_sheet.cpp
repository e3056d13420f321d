#include "shell/desktop/inset_sheet.hpp"

#include <cstdio>

namespace zorpa::desktop {

InsetSheet::InsetSheet(WebKitUserContentManager *content, const std::string &origin)
    : content_(content), allowPattern_(origin + "/*") {
    install();
}

void InsetSheet::set(int left, int right) {
    if (left == left_ && right == right_) {
        return;
    }
    left_ = left;
    right_ = right;
    install();
}

void InsetSheet::install() {
    if (sheet_) {
        webkit_user_content_manager_remove_style_sheet(content_, sheet_.get());
    }
    char css[160];
    std::snprintf(css, sizeof css, ":root{--zorpa-controls-left:%dpx;--zorpa-controls-right:%dpx}",
                  left_, right_);
    const char *allow[] = {allowPattern_.c_str(), nullptr};
    sheet_.reset(webkit_user_style_sheet_new(css, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                             WEBKIT_USER_STYLE_LEVEL_USER, allow, nullptr));
    webkit_user_content_manager_add_style_sheet(content_, sheet_.get());
}

bool liesLeft(GtkWidget *widget) {
    const bool start = gtk_widget_get_halign(widget) == GTK_ALIGN_START;
    return start == (gtk_widget_get_direction(widget) != GTK_TEXT_DIR_RTL);
}

} // namespace zorpa::desktop
