#pragma once

#include <optional>
#include <string_view>

namespace zorpa::desktop {

// How WebKit draws the page: composited on the GPU, or painted on the CPU without compositing.
enum class RenderPath { gpu, cpu };

// The path for a machine whose OpenGL names itself `renderer` (GL_RENDERER), or has none. Mesa's
// software rasterizers crash WebKit's GPU painting and threaded compositor, and gain nothing over
// the CPU anyway, so they count as no GPU.
RenderPath renderPathFor(std::optional<std::string_view> renderer);

} // namespace zorpa::desktop
