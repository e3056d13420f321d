#pragma once

#include "ports/clock.hpp"
#include "ports/host.hpp"
#include "ports/http.hpp"
#include "state/app_store.hpp"
#include "ui/sheet_frame.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zorpa::ui {

inline constexpr platform::Millis settingsClockPeriod = 60'000;

enum class SettingsPage { main, licenses };

struct SwitchRowModel {
    std::string id; // haptics, history
    std::string label;
    std::optional<std::string> hint;
    bool checked = false;
    bool operator==(const SwitchRowModel &) const = default;
};

struct LinkRowModel {
    std::string id; // share, review, privacy, contact, licenses
    std::string label;
    bool external = false;
    bool operator==(const LinkRowModel &) const = default;
};

struct ThemeOptionModel {
    state::Theme id = state::Theme::system;
    std::string label;
    bool checked = false;
    bool operator==(const ThemeOptionModel &) const = default;
};

enum class LicencesState { loading, loaded, failed };

struct SettingsSheetModel {
    SheetFrameModel frame;
    SettingsPage page = SettingsPage::main;

    std::string preferencesTitle;
    std::vector<SwitchRowModel> switches;
    std::string themeLabel; // the name of the theme's radio group
    std::vector<ThemeOptionModel> themes;
    std::string ratesTitle;
    std::string ratesText;
    std::string aboutTitle;
    std::vector<LinkRowModel> links;
    std::string aboutText; // "Zorpa 0.2.0 · Made by Brenlow · "
    std::string aboutLink; // the maker's site, drawn as a link to the product's page

    LicencesState licences = LicencesState::loading;
    std::string licencesText; // "Loading…", the licence list, or the failure text
    bool operator==(const SettingsSheetModel &) const = default;
};

// The preferences, the rates' source and age, the links and the licence list.
class SettingsSheet {
  public:
    // `onChange` runs when the sheet's page, clock or licence text change what it shows;
    // `finePointer` says whether the texts say click rather than tap.
    SettingsSheet(state::AppStore &store, platform::Scheduler &scheduler, platform::Host &host,
                  platform::Http &http, std::function<void()> onChange,
                  std::function<bool()> finePointer = {});
    ~SettingsSheet();
    SettingsSheet(const SettingsSheet &) = delete;
    SettingsSheet &operator=(const SettingsSheet &) = delete;

    SettingsSheetModel model() const;

    // A switch row's click: `on` is the state it asks for.
    void setSwitch(const std::string &id, bool on);
    void setTheme(state::Theme theme);
    // A link row's click; "licenses" opens the licence page, which loads the list again.
    void openLink(const std::string &id);
    // The maker's site in the about line.
    void openProductPage();
    // Back from the licence page to the main page.
    void back();

    SettingsPage page() const { return page_; }
    platform::Millis clock() const { return clock_; }

  private:
    void loadLicences();

    state::AppStore &store_;
    platform::Scheduler &scheduler_;
    platform::Host &host_;
    platform::Http &http_;
    std::function<void()> onChange_;
    std::function<bool()> finePointer_;
    SettingsPage page_ = SettingsPage::main;
    platform::Millis clock_;
    platform::Scheduler::TimerId clockTimer_;
    LicencesState licences_ = LicencesState::loading;
    std::string licencesText_;
    // Each load has its number; an answer for an older one, or after the sheet is gone, is
    // dropped.
    std::shared_ptr<int> load_ = std::make_shared<int>(0);
};

} // namespace zorpa::ui
