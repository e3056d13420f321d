#include "shell/desktop/gl_renderer.hpp"

#include "shell/platform/native/gobject_ptr.hpp"

#include <array>
#include <epoxy/egl.h>
#include <epoxy/gl.h>
#include <filesystem>
#include <gtk/gtk.h>
#include <string_view>
#include <unistd.h>
#include <utility>

namespace zorpa::desktop {

namespace {

std::optional<std::string> variable(const char *name) {
    const char *value = g_getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

void restore(const char *name, const std::optional<std::string> &value) {
    if (value) {
        g_setenv(name, value->c_str(), TRUE);
    } else {
        g_unsetenv(name);
    }
}

// Where GTK reads its GL switch as it opens the display: GTK 3 asks GLX for its visuals, GTK 4
// sets up EGL, or GLX without it.
constexpr std::array<std::pair<const char *, const char *>, 2> gtkGlSwitches = {
    {{"GDK_GL", "disable"}, {"GDK_DEBUG", "gl-disable"}}};

} // namespace

GlDriverKeptOut::GlDriverKeptOut() {
    // libglvnd reads its list of EGL drivers once, at the first EGL call: read now while the list
    // names none, WebKit's GL display in this process finds no driver and goes on without one.
    constexpr const char *vendorList = "__EGL_VENDOR_LIBRARY_FILENAMES";
    const std::optional<std::string> vendors = variable(vendorList);
    g_setenv(vendorList, "/dev/null", TRUE);
    eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    restore(vendorList, vendors);
    for (const auto &[name, off] : gtkGlSwitches) {
        const std::optional<std::string> given = variable(name);
        g_setenv(name, given ? (*given + "," + off).c_str() : off, TRUE);
        given_.push_back(given);
    }
}

GlDriverKeptOut::~GlDriverKeptOut() {
    for (std::size_t i = 0; i < gtkGlSwitches.size(); ++i) {
        restore(gtkGlSwitches[i].first, given_[i]);
    }
}

std::optional<std::string> glRendererOf(GdkDisplay *display) {
    g_autoptr(GError) error = nullptr;
#if GTK_MAJOR_VERSION >= 4
    GObjectPtr<GdkGLContext> context(gdk_display_create_gl_context(display, &error));
#else
    // GTK 3's GL contexts belong to a window: here the screen's root window.
    GdkWindow *root = gdk_screen_get_root_window(gdk_display_get_default_screen(display));
    GObjectPtr<GdkGLContext> context(gdk_window_create_gl_context(root, &error));
#endif
    if (!context || !gdk_gl_context_realize(context.get(), &error)) {
        return std::nullopt;
    }
    gdk_gl_context_make_current(context.get());
    const auto *name = reinterpret_cast<const char *>(glGetString(GL_RENDERER));
    std::optional<std::string> renderer;
    if (name != nullptr) {
        renderer = name;
    }
    gdk_gl_context_clear_current();
    return renderer;
}

bool hasGpuRenderNode() {
    std::error_code ec;
    for (const auto &entry : std::filesystem::directory_iterator("/dev/dri", ec)) {
        const std::string name = entry.path().filename().string();
        if (std::string_view(name).substr(0, 7) == "renderD" &&
            access(entry.path().c_str(), R_OK | W_OK) == 0) {
            return true;
        }
    }
    return false;
}

} // namespace zorpa::desktop
