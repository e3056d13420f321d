#pragma once

#include "shell/desktop/picture_file.hpp"
#include "shell/desktop/toolkit.hpp"
#include "shell/platform/native/gobject_ptr.hpp"
#include "shell/platform/native/latest_file_writer.hpp"

#include <cairo.h>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace zorpa::desktop {

using CairoSurfacePtr = Owned<cairo_surface_t, cairo_surface_destroy>;

// The kept main screen as the window last showed it: a picture at the window's scale, kept beside
// the kept markup under the markup's key. WebKit shows nothing of a page before its first paint,
// a good 100 ms after the window maps; GTK draws this picture over the view from the window's
// first frame until then, where it fits the view exactly.
class FirstPicture {
  public:
    // `traceSince`, a wall-clock time in microseconds, reports the picture's first drawing on
    // standard error against it, where it is not 0.
    explicit FirstPicture(std::filesystem::path file, std::int64_t traceSince = 0);
    ~FirstPicture();
    FirstPicture(const FirstPicture &) = delete;
    FirstPicture &operator=(const FirstPicture &) = delete;

    // Shows the picture kept under `key` over `view`, in the overlay that holds the view, until
    // the page paints; nothing when none is kept under it.
    void showOver(WebKitWebView *view, const std::string &key);
    // The page has painted: the picture goes after the view's next frame.
    void pagePainted();
    // Keeps what `view` shows now under `key`, unless that is what is kept already.
    void keepFrom(WebKitWebView *view, const std::string &key);
    void flush() { writer_.flush(); }

    static constexpr std::size_t maxBytes = 32 << 20;

  private:
    static void onSnapshot(GObject *view, GAsyncResult *result, gpointer self);
    void draw(GtkWidget *area, cairo_t *cr) const;
    void removeArea();

    std::filesystem::path file_;
    CairoSurfacePtr picture_;
    int scale_ = 1;
    // Owned by the overlay; cleared when it goes.
    GtkWidget *area_ = nullptr;
    std::int64_t traceSince_;
    mutable bool drawn_ = false;
    std::string keptKey_;
    std::string pendingKey_;
    GObjectPtr<GCancellable> cancel_;
    platform::LatestFileWriter writer_;
};

} // namespace zorpa::desktop
