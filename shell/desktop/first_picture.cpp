// The kept screen's picture: taken from the view when the page keeps its screen, drawn by GTK in
// a drawing area over the view until the page's first paint. The two toolkits differ in what a
// snapshot gives (a cairo surface in GTK 3, a texture in GTK 4) and in how a drawing area draws.
#include "shell/desktop/first_picture.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <utility>

namespace zorpa::desktop {
namespace {

int widthOf(GtkWidget *widget) {
#if GTK_MAJOR_VERSION >= 4
    return gtk_widget_get_width(widget);
#else
    return gtk_widget_get_allocated_width(widget);
#endif
}

int heightOf(GtkWidget *widget) {
#if GTK_MAJOR_VERSION >= 4
    return gtk_widget_get_height(widget);
#else
    return gtk_widget_get_allocated_height(widget);
#endif
}

struct PngReader {
    std::string_view bytes;
    std::size_t at = 0;
};

cairo_status_t readPng(void *closure, unsigned char *data, unsigned int length) {
    auto *reader = static_cast<PngReader *>(closure);
    if (reader->bytes.size() - reader->at < length) {
        return CAIRO_STATUS_READ_ERROR;
    }
    std::copy_n(reader->bytes.data() + reader->at, length, data);
    reader->at += length;
    return CAIRO_STATUS_SUCCESS;
}

#if GTK_MAJOR_VERSION < 4
cairo_status_t writePng(void *closure, const unsigned char *data, unsigned int length) {
    static_cast<std::string *>(closure)->append(reinterpret_cast<const char *>(data), length);
    return CAIRO_STATUS_SUCCESS;
}
#endif

std::optional<std::string> readWhole(const std::filesystem::path &file, std::size_t limit) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    if (ec || size > limit) {
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        return std::nullopt;
    }
    return text;
}

// The snapshot as PNG bytes and the scale it was taken at; none when WebKit gave none.
std::optional<std::pair<std::string, int>> snapshotPng(WebKitWebView *view, GAsyncResult *result) {
    g_autoptr(GError) error = nullptr;
    std::string png;
    const int width = widthOf(GTK_WIDGET(view));
#if GTK_MAJOR_VERSION >= 4
    GObjectPtr<GdkTexture> texture(webkit_web_view_get_snapshot_finish(view, result, &error));
    if (!texture || width <= 0) {
        return std::nullopt;
    }
    Owned<GBytes, g_bytes_unref> bytes(gdk_texture_save_to_png_bytes(texture.get()));
    gsize size = 0;
    const auto *data = static_cast<const char *>(g_bytes_get_data(bytes.get(), &size));
    png.assign(data, size);
    const int scale = static_cast<int>(std::lround(
        static_cast<double>(gdk_texture_get_width(texture.get())) / static_cast<double>(width)));
#else
    CairoSurfacePtr surface(webkit_web_view_get_snapshot_finish(view, result, &error));
    if (!surface || width <= 0 ||
        cairo_surface_write_to_png_stream(surface.get(), writePng, &png) != CAIRO_STATUS_SUCCESS) {
        return std::nullopt;
    }
    const int scale = static_cast<int>(
        std::lround(static_cast<double>(cairo_image_surface_get_width(surface.get())) /
                    static_cast<double>(width)));
#endif
    return std::make_pair(std::move(png), std::max(scale, 1));
}

} // namespace

FirstPicture::FirstPicture(std::filesystem::path file, std::int64_t traceSince)
    : file_(std::move(file)), traceSince_(traceSince), cancel_(g_cancellable_new()),
      writer_(file_) {}

FirstPicture::~FirstPicture() {
    g_cancellable_cancel(cancel_.get());
}

void FirstPicture::showOver(WebKitWebView *view, const std::string &key) {
    GtkWidget *overlay = gtk_widget_get_parent(GTK_WIDGET(view));
    const auto text = readWhole(file_, maxBytes);
    const auto kept = text ? readPictureFile(*text, key) : std::nullopt;
    if (!kept || !GTK_IS_OVERLAY(overlay)) {
        return;
    }
    PngReader reader{kept->png};
    CairoSurfacePtr picture(cairo_image_surface_create_from_png_stream(readPng, &reader));
    if (cairo_surface_status(picture.get()) != CAIRO_STATUS_SUCCESS) {
        return;
    }
    cairo_surface_set_device_scale(picture.get(), kept->scale, kept->scale);
    picture_ = std::move(picture);
    scale_ = kept->scale;
    keptKey_ = key;
    area_ = gtk_drawing_area_new();
    g_object_add_weak_pointer(G_OBJECT(area_), reinterpret_cast<gpointer *>(&area_));
    gtk_overlay_add_overlay(GTK_OVERLAY(overlay), area_);
#if GTK_MAJOR_VERSION >= 4
    // Under the window buttons, which come after the view.
    gtk_widget_insert_after(area_, overlay, GTK_WIDGET(view));
    gtk_widget_set_can_target(area_, FALSE);
    gtk_drawing_area_set_draw_func(
        GTK_DRAWING_AREA(area_),
        +[](GtkDrawingArea *area, cairo_t *cr, int, int, gpointer self) {
            static_cast<FirstPicture *>(self)->draw(GTK_WIDGET(area), cr);
        },
        this, nullptr);
#else
    gtk_overlay_reorder_overlay(GTK_OVERLAY(overlay), area_, 0);
    gtk_overlay_set_overlay_pass_through(GTK_OVERLAY(overlay), area_, TRUE);
    g_signal_connect(area_, "draw",
                     G_CALLBACK(+[](GtkWidget *area, cairo_t *cr, gpointer self) -> gboolean {
                         static_cast<FirstPicture *>(self)->draw(area, cr);
                         return FALSE;
                     }),
                     this);
    gtk_widget_show(area_);
#endif
}

// Only a picture of the view's very size and scale: another would show another layout first.
void FirstPicture::draw(GtkWidget *area, cairo_t *cr) const {
    if (!picture_ || gtk_widget_get_scale_factor(area) != scale_) {
        return;
    }
    const int width = cairo_image_surface_get_width(picture_.get()) / scale_;
    const int height = cairo_image_surface_get_height(picture_.get()) / scale_;
    if (width != widthOf(area) || height != heightOf(area)) {
        return;
    }
    cairo_set_source_surface(cr, picture_.get(), 0, 0);
    cairo_paint(cr);
    if (traceSince_ != 0 && !drawn_) {
        const std::int64_t now = g_get_real_time();
        std::fprintf(
            stderr, "zorpa: kept picture drawn at %.3f ms since the epoch, %.1f ms after start\n",
            static_cast<double>(now) / 1000.0, static_cast<double>(now - traceSince_) / 1000.0);
        std::fflush(stderr);
    }
    drawn_ = true;
}

void FirstPicture::pagePainted() {
    if (area_ == nullptr) {
        return;
    }
    // The frame that shows the page is one the view has drawn since: the picture goes after it.
    gtk_widget_add_tick_callback(
        area_,
        +[](GtkWidget *, GdkFrameClock *, gpointer self) -> gboolean {
            static_cast<FirstPicture *>(self)->removeArea();
            return G_SOURCE_REMOVE;
        },
        this, nullptr);
}

void FirstPicture::removeArea() {
    if (area_ != nullptr) {
        gtk_widget_set_visible(area_, FALSE);
    }
    picture_.reset();
}

void FirstPicture::keepFrom(WebKitWebView *view, const std::string &key) {
    if (key.empty() || key == keptKey_ || key == pendingKey_) {
        return;
    }
    pendingKey_ = key;
    webkit_web_view_get_snapshot(view, WEBKIT_SNAPSHOT_REGION_VISIBLE, WEBKIT_SNAPSHOT_OPTIONS_NONE,
                                 cancel_.get(), onSnapshot, this);
}

void FirstPicture::onSnapshot(GObject *view, GAsyncResult *result, gpointer data) {
    if (g_cancellable_is_cancelled(G_CANCELLABLE(g_task_get_cancellable(G_TASK(result))))) {
        return;
    }
    auto *self = static_cast<FirstPicture *>(data);
    const std::string key = std::exchange(self->pendingKey_, std::string());
    if (auto png = snapshotPng(WEBKIT_WEB_VIEW(view), result)) {
        self->writer_.write(pictureFile(key, png->second, png->first));
        self->keptKey_ = key;
    }
}

} // namespace zorpa::desktop
