#include "ui/view_actions.hpp"

#include <cstdlib>
#include <nlohmann/json.hpp>

namespace zorpa::ui {

namespace {

using nlohmann::json;
using namespace described;

template <class T> struct IsVariant : std::false_type {};
template <class... T> struct IsVariant<std::variant<T...>> : std::true_type {};

// Reads `out` from `j` as its description says; the refusal's text, empty when it read.
template <class T> std::string read(const json &j, T &out) {
    if constexpr (IsStruct<T>) {
        std::string error;
        forEachMember<T>([&](const auto &m) {
            if (!error.empty()) {
                return;
            }
            auto found = j.find(m.name);
            if (found == j.end()) {
                error = "has no \"" + std::string(m.name) + "\"";
            } else if (std::string e = read(*found, out.*m.member); !e.empty()) {
                error = "\"" + std::string(m.name) + "\" " + e;
            }
        });
        return error;
    } else if constexpr (IsEnum<T>) {
        auto value = j.is_string() ? named<T>(j.get_ref<const std::string &>()) : std::nullopt;
        if (!value) {
            return "is not one of the " + std::string(Enum<T>::name) + " names";
        }
        out = *value;
        return {};
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!j.is_string()) {
            return "is not a text";
        }
        out = j.get_ref<const std::string &>();
        return {};
    } else if constexpr (std::is_same_v<T, bool>) {
        if (!j.is_boolean()) {
            return "is not true or false";
        }
        out = j.get<bool>();
        return {};
    } else {
        static_assert(std::is_same_v<T, double>);
        if (!j.is_number()) {
            return "is not a number";
        }
        out = j.get<double>();
        return {};
    }
}

// The alternative of V whose tag is `type`, read from `j`.
template <class V, std::size_t I = 0>
std::string readAlternative(const json &j, std::string_view type, std::optional<V> &out) {
    if constexpr (I == std::variant_size_v<V>) {
        return "unknown action \"" + std::string(type) + "\"";
    } else {
        using A = std::variant_alternative_t<I, V>;
        if (Struct<A>::name != type) {
            return readAlternative<V, I + 1>(j, type, out);
        }
        A action{};
        if (std::string error = read(j, action); !error.empty()) {
            return "action \"" + std::string(type) + "\" " + error;
        }
        out = std::move(action);
        return {};
    }
}

template <class V> std::string readUnion(const json &j, std::optional<V> &out) {
    if (!j.is_object()) {
        return "an action must be an object";
    }
    auto tag = j.find(Union<V>::tag);
    if (tag == j.end() || !tag->is_string()) {
        return "an action needs a \"" + std::string(Union<V>::tag) + "\" text";
    }
    return readAlternative(j, tag->template get_ref<const std::string &>(), out);
}

template <class V> std::string parse(std::string_view text, std::optional<V> &out) {
    const json j = json::parse(text, nullptr, false);
    if (j.is_discarded()) {
        return "an action must be JSON";
    }
    return readUnion(j, out);
}

// The name of the one member of the alternative tagged `type`; empty when it has none.
template <class V, std::size_t I = 0> std::string_view onlyMember(std::string_view type) {
    if constexpr (I == std::variant_size_v<V>) {
        return {};
    } else {
        using A = std::variant_alternative_t<I, V>;
        if (Struct<A>::name != type) {
            return onlyMember<V, I + 1>(type);
        }
        std::string_view name;
        forEachMember<A>([&](const auto &m) { name = m.name; });
        return name;
    }
}

void pointer(LongPress &gesture, PressEvent event) {
    switch (event) {
    case PressEvent::down:
        return gesture.pointerDown();
    case PressEvent::up:
        return gesture.pointerUp();
    case PressEvent::leave:
        return gesture.pointerLeave();
    case PressEvent::cancel:
        return gesture.pointerCancel();
    case PressEvent::menu:
        return gesture.contextMenu();
    }
}

SwipeToggle &swipeControl(MainScreen &screen, SwipeControl control) {
    return control == SwipeControl::hide ? screen.hideHandle() : screen.showBar();
}

} // namespace

ParsedScreenAction parseScreenAction(std::string_view json) {
    ParsedScreenAction parsed;
    parsed.error = parse(json, parsed.action);
    return parsed;
}

ParsedSheetAction parseSheetAction(std::string_view json) {
    ParsedSheetAction parsed;
    parsed.error = parse(json, parsed.action);
    return parsed;
}

ParsedSheetAction sheetActionNamed(std::string_view type, std::string_view argument) {
    json j = {{Union<SheetAction>::tag, type}};
    if (std::string_view member = onlyMember<SheetAction>(type); !member.empty()) {
        j[std::string(member)] = argument;
    }
    ParsedSheetAction parsed;
    parsed.error = readUnion(j, parsed.action);
    return parsed;
}

std::optional<DragMoment> dragMomentNamed(std::string_view name) {
    return named<DragMoment>(name);
}

void perform(MainScreen &screen, state::AppStore &store, const ScreenAction &action) {
    namespace a = screen_actions;
    std::visit(
        Overloaded{
            [&](const a::Key &x) { screen.keyDown(x); },
            [&](const a::KeypadClick &x) { screen.keypadClick(x.key); },
            [&](const a::BackPress &x) { pointer(screen.backPress(), x.event); },
            [&](const a::RowPress &x) { pointer(screen.rowPress(x.code), x.event); },
            [&](const a::Swipe &x) {
                SwipeToggle &toggle = swipeControl(screen, x.control);
                switch (x.event) {
                case SwipeEvent::down:
                    return toggle.pointerDown(x.y);
                case SwipeEvent::up:
                    return toggle.pointerUp(x.y);
                case SwipeEvent::cancel:
                    return toggle.pointerCancel();
                }
            },
            [&](const a::SwipeClick &x) { swipeControl(screen, x.control).click(x.fromPointer); },
            [&](const a::RowClick &x) { screen.rowClick(x.code); },
            [&](const a::RemoveRow &x) { screen.removeRow(x.code); },
            [&](const a::Reorder &x) { screen.reorder(x.dragged, x.target); },
            [&](const a::Header &x) {
                switch (x.id) {
                case HeaderButton::history:
                    return screen.openSheet({SheetKind::history, {}});
                case HeaderButton::share:
                    return screen.shareSummary();
                case HeaderButton::edit:
                    return screen.toggleEditing();
                case HeaderButton::add:
                    return screen.openSheet({SheetKind::add, {}});
                case HeaderButton::settings:
                    return screen.openSheet({SheetKind::settings, {}});
                }
            },
            [&](const a::OpenPicker &) {
                screen.openSheet({SheetKind::add, {}});
            },
            [&](const a::CloseSheet &) { screen.closeSheet(); },
            [&](const a::RefreshRates &) { screen.refreshRates(); },
            [&](const a::OpenRatesSource &) { screen.openRatesSource(); },
            [&](const a::InstallUpdate &) { screen.installUpdate(); },
            [&](const a::SetKeypadOpen &x) { store.setKeypadOpen(x.open); },
            [&](const a::Visibility &x) { screen.visibilityChanged(x.visible); },
            [&](const a::Pointer &x) { screen.setFinePointer(x.fine); },
            [&](const a::ToastAction &) { screen.undo(); },
            [&](const a::ToastHold &x) { screen.holdToast(x.held); },
            [&](const a::Paste &x) { screen.paste(x.text); },
        },
        action);
}

} // namespace zorpa::ui
