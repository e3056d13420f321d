#include "ui/view_session.hpp"

#include <algorithm>
#include <array>
#include <utility>

namespace zorpa::ui {
namespace {

constexpr std::array<std::pair<SheetKind, std::string_view>, 5> sheetNames{{
    {SheetKind::none, "none"},
    {SheetKind::add, "add"},
    {SheetKind::history, "history"},
    {SheetKind::settings, "settings"},
    {SheetKind::rate, "rate"},
}};

bool isCode(std::string_view text) {
    return text.size() == 3 &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

} // namespace

ViewSession currentViewSession(const state::AppStore &store, const MainScreen &screen) {
    return {screen.sheet(), store.getState().status == state::RatesStatus::error};
}

std::string viewSessionText(const ViewSession &session) {
    std::string text;
    for (const auto &[kind, name] : sheetNames) {
        if (kind == session.sheet.kind) {
            text = name;
        }
    }
    if (session.sheet.kind == SheetKind::rate) {
        text += " " + session.sheet.code;
    }
    if (session.offline) {
        text += " offline";
    }
    return text;
}

std::optional<ViewSession> parseViewSession(std::string_view text) {
    std::array<std::string_view, 4> words{};
    std::size_t count = 0;
    while (!text.empty() && count < words.size()) {
        std::size_t end = std::min(text.find(' '), text.size());
        words[count++] = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    if (!text.empty() || count == 0) {
        return std::nullopt;
    }
    ViewSession session;
    auto kind = std::find_if(sheetNames.begin(), sheetNames.end(),
                             [&](const auto &entry) { return entry.second == words[0]; });
    if (kind == sheetNames.end()) {
        return std::nullopt;
    }
    session.sheet.kind = kind->first;
    std::size_t next = 1;
    if (session.sheet.kind == SheetKind::rate) {
        if (count < 2 || !isCode(words[1])) {
            return std::nullopt;
        }
        session.sheet.code = std::string(words[1]);
        next = 2;
    }
    if (next < count && words[next] == "offline") {
        session.offline = true;
        ++next;
    }
    if (next != count) {
        return std::nullopt;
    }
    return session;
}

void restoreViewSession(const ViewSession &session, state::AppStore &store, MainScreen &screen) {
    if (session.offline) {
        // Only the view's memory of the failure: nothing is written to storage.
        store.setState([](state::AppState &s) { s.status = state::RatesStatus::error; }, false);
    }
    const auto &codes = *store.getState().currencies;
    if (session.sheet.kind == SheetKind::rate &&
        std::find(codes.begin(), codes.end(), session.sheet.code) == codes.end()) {
        return;
    }
    if (session.sheet.kind != SheetKind::none) {
        screen.openSheet(session.sheet);
    }
}

} // namespace zorpa::ui
