#pragma once

#include "state/app_store.hpp"
#include "ui/described.hpp"
#include "ui/main_screen.hpp"
#include "ui/model_descriptions.hpp"
#include "ui/reorder_texts.hpp"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <variant>

// What the view sends: one tagged union for the main screen and one for the open sheet, each
// parsed once where it enters the engine; an action the engine does not know is refused there.
namespace zorpa::ui {

enum class PressEvent { down, up, leave, cancel, menu };
enum class SwipeControl { hide, show };
enum class SwipeEvent { down, up, cancel };

namespace screen_actions {
// A key press outside the keypad.
using Key = KeyEvent;
struct KeypadClick {
    std::string key;
};
struct BackPress {
    PressEvent event;
};
struct RowPress {
    std::string code;
    PressEvent event;
};
struct Swipe {
    SwipeControl control;
    SwipeEvent event;
    double y = 0;
};
struct SwipeClick {
    SwipeControl control;
    bool fromPointer = false;
};
struct RowClick {
    std::string code;
};
struct RemoveRow {
    std::string code;
};
struct Reorder {
    std::string dragged;
    std::string target;
};
struct Header {
    HeaderButton id;
};
struct OpenPicker {};
struct CloseSheet {};
struct RefreshRates {};
struct OpenRatesSource {};
struct InstallUpdate {};
struct SetKeypadOpen {
    bool open = true;
};
struct Visibility {
    bool visible = true;
};
struct Pointer {
    bool fine = false; // the main pointer is a mouse or a touchpad
};
struct ToastAction {};
struct Paste {
    std::string text; // the clipboard's plain text
};
struct ToastHold {
    bool held = false; // the pointer rests on the toast or the focus is in it
};
} // namespace screen_actions

using ScreenAction =
    std::variant<screen_actions::Key, screen_actions::KeypadClick, screen_actions::BackPress,
                 screen_actions::RowPress, screen_actions::Swipe, screen_actions::SwipeClick,
                 screen_actions::RowClick, screen_actions::RemoveRow, screen_actions::Reorder,
                 screen_actions::Header, screen_actions::OpenPicker, screen_actions::CloseSheet,
                 screen_actions::RefreshRates, screen_actions::OpenRatesSource,
                 screen_actions::InstallUpdate, screen_actions::SetKeypadOpen,
                 screen_actions::Visibility, screen_actions::Pointer, screen_actions::ToastAction,
                 screen_actions::ToastHold, screen_actions::Paste>;

namespace sheet_actions {
struct Close {};
struct Back {};
struct Escape {}; // back where the sheet has somewhere to go back to, else close
struct Search {
    std::string text;
};
struct Toggle {
    std::string code;
};
struct AddFirstResult {}; // Enter in the picker's search field
struct Compare {
    std::string code;
};
struct Mode {
    RateMode mode;
};
struct Fee {
    std::string text;
};
struct Preset {
    std::string text; // the preset's text, its percent
};
struct Rate {
    std::string text;
};
struct Flip {};
struct Range {
    std::string id; // month, year
};
struct Save {};
struct Restore {
    std::string id;
};
struct Remove {
    std::string id;
};
struct Clear {};
struct Switch {
    std::string id;
};
struct Theme {
    state::Theme theme = state::Theme::system;
};
struct Link {
    std::string id;
};
struct About {};
} // namespace sheet_actions

using SheetAction =
    std::variant<sheet_actions::Close, sheet_actions::Back, sheet_actions::Escape,
                 sheet_actions::Search, sheet_actions::Toggle, sheet_actions::AddFirstResult,
                 sheet_actions::Compare, sheet_actions::Mode, sheet_actions::Fee,
                 sheet_actions::Preset, sheet_actions::Rate, sheet_actions::Flip,
                 sheet_actions::Range, sheet_actions::Save, sheet_actions::Restore,
                 sheet_actions::Remove, sheet_actions::Clear, sheet_actions::Switch,
                 sheet_actions::Theme, sheet_actions::Link, sheet_actions::About>;

// An action from its JSON text ({"type": "rowClick", "code": "EUR"}), or why it was refused.
struct ParsedScreenAction {
    std::optional<ScreenAction> action;
    std::string error;
};
struct ParsedSheetAction {
    std::optional<SheetAction> action;
    std::string error;
};
ParsedScreenAction parseScreenAction(std::string_view json);
ParsedSheetAction parseSheetAction(std::string_view json);
// A sheet action from its type and the text of its one member, if it has one.
ParsedSheetAction sheetActionNamed(std::string_view type, std::string_view argument);

// One visitor from several lambdas, for std::visit over the actions.
template <class... F> struct Overloaded : F... { using F::operator()...; };
template <class... F> Overloaded(F...) -> Overloaded<F...>;

// Carries out a main screen action.
void perform(MainScreen &screen, state::AppStore &store, const ScreenAction &action);

std::optional<DragMoment> dragMomentNamed(std::string_view name);

} // namespace zorpa::ui

namespace zorpa::ui::described {

// A union of actions told apart by the member `tag`; each alternative's Struct name is its tag.
template <class V> struct Union;
template <> struct Union<ScreenAction> {
    static constexpr std::string_view name = "ScreenAction";
    static constexpr std::string_view tag = "type";
};
template <> struct Union<SheetAction> {
    static constexpr std::string_view name = "SheetAction";
    static constexpr std::string_view tag = "type";
};

template <> struct Enum<PressEvent> {
    static constexpr std::string_view name = "PressEvent";
    static constexpr std::array<std::string_view, 5> names{"down", "up", "leave", "cancel", "menu"};
};
template <> struct Enum<SwipeControl> {
    static constexpr std::string_view name = "SwipeControl";
    static constexpr std::array<std::string_view, 2> names{"hide", "show"};
};
template <> struct Enum<SwipeEvent> {
    static constexpr std::string_view name = "SwipeEvent";
    static constexpr std::array<std::string_view, 3> names{"down", "up", "cancel"};
};
template <> struct Enum<DragMoment> {
    static constexpr std::string_view name = "DragMoment";
    static constexpr std::array<std::string_view, 4> names{"start", "over", "end", "cancel"};
};

// An action: its tag, and its members.
#define ZORPA_ACTION(Type, tagText, ...)                                                           \
    template <> struct Struct<Type> {                                                              \
        using A = Type;                                                                            \
        static constexpr std::string_view name = tagText;                                          \
        static constexpr auto fields = std::tuple{__VA_ARGS__};                                    \
    }

namespace sa = screen_actions;
ZORPA_ACTION(sa::Key, "key", field("key", &A::key), field("alt", &A::alt),
             field("control", &A::control), field("command", &A::command),
             field("inTextField", &A::inTextField), field("textSelected", &A::textSelected),
             field("onControl", &A::onControl));
ZORPA_ACTION(sa::KeypadClick, "keypadClick", typedText("key", &A::key, keyIdType));
ZORPA_ACTION(sa::BackPress, "backPress", field("event", &A::event));
ZORPA_ACTION(sa::RowPress, "rowPress", field("code", &A::code), field("event", &A::event));
ZORPA_ACTION(sa::Swipe, "swipe", field("control", &A::control), field("event", &A::event),
             field("y", &A::y));
ZORPA_ACTION(sa::SwipeClick, "swipeClick", field("control", &A::control),
             field("fromPointer", &A::fromPointer));
ZORPA_ACTION(sa::RowClick, "rowClick", field("code", &A::code));
ZORPA_ACTION(sa::RemoveRow, "removeRow", field("code", &A::code));
ZORPA_ACTION(sa::Reorder, "reorder", field("dragged", &A::dragged), field("target", &A::target));
ZORPA_ACTION(sa::Header, "header", field("id", &A::id));
ZORPA_ACTION(sa::OpenPicker, "openPicker");
ZORPA_ACTION(sa::CloseSheet, "closeSheet");
ZORPA_ACTION(sa::RefreshRates, "refreshRates");
ZORPA_ACTION(sa::OpenRatesSource, "openRatesSource");
ZORPA_ACTION(sa::InstallUpdate, "installUpdate");
ZORPA_ACTION(sa::SetKeypadOpen, "setKeypadOpen", field("open", &A::open));
ZORPA_ACTION(sa::Visibility, "visibility", field("visible", &A::visible));
ZORPA_ACTION(sa::Pointer, "pointer", field("fine", &A::fine));
ZORPA_ACTION(sa::ToastAction, "toastAction");
ZORPA_ACTION(sa::ToastHold, "toastHold", field("held", &A::held));
ZORPA_ACTION(sa::Paste, "paste", field("text", &A::text));

namespace sh = sheet_actions;
ZORPA_ACTION(sh::Close, "close");
ZORPA_ACTION(sh::Back, "back");
ZORPA_ACTION(sh::Escape, "escape");
ZORPA_ACTION(sh::Search, "search", field("text", &A::text));
ZORPA_ACTION(sh::Toggle, "toggle", field("code", &A::code));
ZORPA_ACTION(sh::AddFirstResult, "addFirstResult");
ZORPA_ACTION(sh::Compare, "compare", field("code", &A::code));
ZORPA_ACTION(sh::Mode, "mode", field("mode", &A::mode));
ZORPA_ACTION(sh::Fee, "fee", field("text", &A::text));
ZORPA_ACTION(sh::Preset, "preset", field("text", &A::text));
ZORPA_ACTION(sh::Rate, "rate", field("text", &A::text));
ZORPA_ACTION(sh::Flip, "flip");
ZORPA_ACTION(sh::Range, "range", field("id", &A::id));
ZORPA_ACTION(sh::Save, "save");
ZORPA_ACTION(sh::Restore, "restore", field("id", &A::id));
ZORPA_ACTION(sh::Remove, "remove", field("id", &A::id));
ZORPA_ACTION(sh::Clear, "clear");
ZORPA_ACTION(sh::Switch, "switch", field("id", &A::id));
ZORPA_ACTION(sh::Theme, "theme", field("theme", &A::theme));
ZORPA_ACTION(sh::Link, "link", field("id", &A::id));
ZORPA_ACTION(sh::About, "about");

#undef ZORPA_ACTION

} // namespace zorpa::ui::described
