#include "shell/desktop/render_path.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

namespace zorpa::desktop {

RenderPath renderPathFor(std::optional<std::string_view> renderer) {
    if (!renderer || renderer->empty()) {
        return RenderPath::cpu;
    }
    std::string name(*renderer);
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // Mesa's llvmpipe (also behind Zink), softpipe and swrast, and the "Software Rasterizer"
    // and "Microsoft Basic Render Driver" of virtual machines.
    constexpr std::array softwareRenderers = {"llvmpipe", "softpipe", "swrast",
                                              "software rasterizer", "basic render driver"};
    for (const char *software : softwareRenderers) {
        if (name.find(software) != std::string::npos) {
            return RenderPath::cpu;
        }
    }
    return RenderPath::gpu;
}

} // namespace zorpa::desktop
