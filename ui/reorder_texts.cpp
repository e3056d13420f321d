#include "ui/reorder_texts.hpp"

namespace zorpa::ui {

std::string reorderInstructions() {
    return "To move a currency, press Space or Enter, move it with the arrow keys, then press "
           "Space "
           "or Enter to drop it or Escape to cancel.";
}

std::string reorderAnnouncement(DragMoment moment, std::string_view code, std::string_view target) {
    const std::string c(code);
    const std::string t(target);
    switch (moment) {
    case DragMoment::start:
        return "Picked up " + c + ".";
    case DragMoment::over:
        return t.empty() ? c + " is over no currency." : c + " is over " + t + ".";
    case DragMoment::end:
        return t.empty() || t == c ? c + " was dropped where it was."
                                   : c + " was dropped in the place of " + t + ".";
    case DragMoment::cancel:
        return "Moving " + c + " was cancelled.";
    }
    return {};
}

} // namespace zorpa::ui
