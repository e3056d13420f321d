#pragma once

#include <gdk/gdk.h>
#include <optional>
#include <string>
#include <vector>

namespace zorpa::desktop {

// The OpenGL renderer's name on `display` (GL_RENDERER), or nothing where GL cannot start.
std::optional<std::string> glRendererOf(GdkDisplay *display);

// Whether this user can open a DRM render node (/dev/dri/renderD*). Without one GL can only be
// software, and asking for its name would load Mesa and LLVM into the program for nothing.
bool hasGpuRenderNode();

// Keeps the GL driver out of this process, for a page drawn on the CPU: nothing here then needs
// GL, yet GTK asks for it as it opens an X display and WebKit as it starts its web process, which
// with software GL loads Mesa's llvmpipe and LLVM (some 50 MiB). Made before the display opens
// and dropped once it is open; the processes started later (WebKit's web process, which does
// need GL) get the environment as it was.
class GlDriverKeptOut {
  public:
    GlDriverKeptOut();
    GlDriverKeptOut(const GlDriverKeptOut &) = delete;
    GlDriverKeptOut &operator=(const GlDriverKeptOut &) = delete;
    ~GlDriverKeptOut();

  private:
    std::vector<std::optional<std::string>> given_; // GTK's GL switches as they were
};

} // namespace zorpa::desktop
