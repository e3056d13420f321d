#pragma once

#include <optional>
#include <string_view>

namespace zorpa::desktop {

// What the window shows before the page's first paint: the page's own background, light or dark.
enum class Shade { light, dark };

// The page's backgrounds (zinc 100 and zinc 950), as "#rrggbb".
const char *backgroundOf(Shade shade);

// The user's choice in the stored state (the page's stored text: {"state": {"theme": ...}}):
// "light" or "dark"; none for "system", no choice, or a text that does not read.
std::optional<Shade> storedShade(std::optional<std::string_view> storedText);

// Whether a GTK theme name asks for the dark variant: "Adwaita-dark", "Adwaita:dark".
bool darkThemeName(std::string_view name);

} // namespace zorpa::desktop
