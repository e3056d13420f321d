#pragma once

#include "ui/main_screen_model.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace zorpa::ui {

// The model as the view reads it: compact JSON with the members named as in the structs.
std::string modelJson(const MainScreenModel &model);

// True when the models differ at most in the rows' amounts, amount sizes and expressions, the
// texts that change with every key.
bool differsOnlyInLiveTexts(const MainScreenModel &previous, const MainScreenModel &next);

// {"live":[[code, amount, amountSize, expression], ...]} for the rows whose live texts changed;
// `next` must differ from `previous` only in those texts.
std::string liveTextsJson(const MainScreenModel &previous, const MainScreenModel &next);

// The same for the rows at `changed`, positions in `model.rows`.
std::string liveRowsJson(const MainScreenModel &model, const std::vector<std::size_t> &changed);

// Texts and keypad keys that stay the same for the run; the decimal key shows `decimalSeparator`.
std::string screenTextsJson(std::string_view decimalSeparator);

std::string_view sheetKindName(SheetKind kind);

} // namespace zorpa::ui
