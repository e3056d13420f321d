#pragma once

#include <string>
#include <string_view>

namespace zorpa::ui {

// The moments of a drag that assistive technology is told about.
enum class DragMoment { start, over, end, cancel };

// How to reorder from the keyboard, read out when a reorder handle gets the focus.
std::string reorderInstructions();

// What is announced at a moment of dragging `code`; `target` is the row it is over, empty when it
// is over none.
std::string reorderAnnouncement(DragMoment moment, std::string_view code, std::string_view target);

} // namespace zorpa::ui
