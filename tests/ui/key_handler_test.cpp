#include "ui/key_handler.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zorpa::ui {
namespace {

TEST(KeyboardKey, MapsDigitsOperatorsAndNamedKeys) {
    struct Case {
        std::string key;
        std::optional<std::string> id;
    };
    const std::vector<Case> cases{
        {"0", "0"},
        {"7", "7"},
        {"9", "9"},
        {"+", "+"},
        {"-", "-"},
        {"*", "*"},
        {"x", "*"},
        {"X", "*"},
        {"/", "/"},
        {"%", "%"},
        {"(", "("},
        {")", ")"},
        {".", "."},
        {",", "."},
        {"=", "="},
        {"Enter", "="},
        {"Backspace", "back"},
        {"Escape", "clear"},
        {"Delete", "clear"},
        {"a", std::nullopt},
        {" ", std::nullopt},
        {"12", std::nullopt},
        {"Tab", std::nullopt},
        {"", std::nullopt},
        {"enter", std::nullopt},
        {"ArrowLeft", std::nullopt},
        {"\u00f7", std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE("key \"" + c.key + "\"");
        EXPECT_EQ(keyboardKey(c.key), c.id);
    }
}

TEST(DecideKey, FollowsSheetModifiersFieldsSelectionAndMap) {
    struct Case {
        std::string name;
        KeyEvent event;
        bool sheetOpen;
        KeyDecision expected;
    };
    const auto key = [](std::string k) {
        KeyEvent e;
        e.key = std::move(k);
        return e;
    };
    const auto with = [](KeyEvent e, auto change) {
        change(e);
        return e;
    };
    const std::vector<Case> cases{
        {"digit", key("5"), false, {KeyAction::press, "5"}},
        {"enter is equals", key("Enter"), false, {KeyAction::press, "="}},
        {"escape clears", key("Escape"), false, {KeyAction::press, "clear"}},
        {"comma is the point", key(","), false, {KeyAction::press, "."}},
        {"unmapped letter", key("q"), false, {}},
        {"space stays with the focused control", key(" "), false, {}},
        {"sheet open ignores digits", key("5"), true, {}},
        {"sheet open ignores escape", key("Escape"), true, {}},
        {"sheet open ignores copy",
         with(key("c"), [](KeyEvent &e) { e.control = true; }),
         true,
         {}},
        {"alt held", with(key("5"), [](KeyEvent &e) { e.alt = true; }), false, {}},
        {"text field", with(key("5"), [](KeyEvent &e) { e.inTextField = true; }), false, {}},
        {"control c copies",
         with(key("c"), [](KeyEvent &e) { e.control = true; }),
         false,
         {KeyAction::copyActive, ""}},
        {"command c copies",
         with(key("c"), [](KeyEvent &e) { e.command = true; }),
         false,
         {KeyAction::copyActive, ""}},
        {"copy with a selection is the system's",
         with(key("c"),
              [](KeyEvent &e) {
                  e.control = true;
                  e.textSelected = true;
              }),
         false,
         {}},
        {"upper-case C with control is not copy",
         with(key("C"), [](KeyEvent &e) { e.control = true; }),
         false,
         {}},
        {"c alone is unmapped", key("c"), false, {}},
        {"control with a digit stays a shortcut",
         with(key("1"), [](KeyEvent &e) { e.control = true; }),
         false,
         {}},
        {"command with plus stays a shortcut",
         with(key("+"), [](KeyEvent &e) { e.command = true; }),
         false,
         {}},
        {"arrow up", key("ArrowUp"), false, {KeyAction::previous, ""}},
        {"arrow down", key("ArrowDown"), false, {KeyAction::next, ""}},
        {"arrow in a text field",
         with(key("ArrowUp"), [](KeyEvent &e) { e.inTextField = true; }),
         false,
         {}},
        {"shifted plus counts by its character", key("+"), false, {KeyAction::press, "+"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(decideKey(c.event, c.sheetOpen), c.expected);
    }
}

} // namespace
} // namespace zorpa::ui
