#pragma once

#include "ui/main_screen.hpp"
#include "ui/main_screen_model.hpp"
#include "ui/model_descriptions.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace zorpa::ui {

// The model as the view reads it: compact JSON with the members named as their description says.
std::string modelJson(const MainScreenModel &model);

// A whole model for the view, and whether its rows changed in more than their live texts (when
// not, the view keeps drawing the rows it has).
struct ModelUpdate {
    const MainScreenModel *model = nullptr;
    bool rowsChanged = true;
};

// The member of an update that carries only the live texts of rows, [code, live texts...] each.
inline constexpr std::string_view liveUpdateMember = "live";

// {"model": {...}, "rowsChanged": true}
std::string modelUpdateJson(const MainScreenModel &model, bool rowsChanged);

// True when the models differ at most in the rows' live texts, those that change with every key.
bool differsOnlyInLiveTexts(const MainScreenModel &previous, const MainScreenModel &next);

// {"live":[[code, amount, amountSize, expression], ...]} for the rows whose live texts changed;
// `next` must differ from `previous` only in those texts.
std::string liveTextsJson(const MainScreenModel &previous, const MainScreenModel &next);

// The same for the rows at `changed`, positions in `model.rows`.
std::string liveRowsJson(const MainScreenModel &model, const std::vector<std::size_t> &changed);

// Moves a key press's texts into the row drawn before; true when they differed from it.
bool takeLiveTexts(CurrencyRowModel &row, LiveTexts::Row &live);

// Texts and keypad keys that stay the same for the run; the decimal key shows `decimalSeparator`.
std::string screenTextsJson(std::string_view decimalSeparator);

} // namespace zorpa::ui

namespace zorpa::ui::described {

template <> struct Struct<LiveTexts::Row> {
    using M = LiveTexts::Row;
    static constexpr std::string_view name = "LiveTexts";
    static constexpr auto fields =
        std::tuple{field("amount", &M::amount), field("amountSize", &M::amountSize),
                   field("expression", &M::expression)};
};

template <> struct Struct<ModelUpdate> {
    static constexpr std::string_view name = "ModelUpdate";
    static constexpr auto fields = std::tuple{field("model", &ModelUpdate::model),
                                              field("rowsChanged", &ModelUpdate::rowsChanged)};
};

static_assert(sameLiveMembers<CurrencyRowModel, LiveTexts::Row>(),
              "a key press's texts are the rows' live members");

} // namespace zorpa::ui::described
