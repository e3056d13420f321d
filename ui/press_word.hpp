#pragma once

#include <string>

namespace zorpa::ui {

// The word for pressing something on the screen: "click" where the main pointer is fine (a mouse
// or a touchpad), "tap" on a touch screen; `capital` for the start of a sentence.
inline std::string pressWord(bool finePointer, bool capital = false) {
    if (finePointer)
        return capital ? "Click" : "click";
    return capital ? "Tap" : "tap";
}

} // namespace zorpa::ui
