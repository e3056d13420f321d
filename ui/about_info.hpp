#pragma once

#include <string_view>

namespace zorpa::ui {

// What the settings sheet says about the program and where its links lead; fixed at build time.
// The project's version, given by the build (the one the updater compares releases against).
inline constexpr std::string_view productVersion = ZORPA_VERSION;
inline constexpr std::string_view makerName = "Brenlow";
inline constexpr std::string_view makerSiteName = "brenlow.com";
inline constexpr std::string_view privacyPolicyUrl = "https://zorpa.app/privacy";
inline constexpr std::string_view contactUrl = "https://brenlow.com/contact";
inline constexpr std::string_view storeListingUrl =
    "https://play.google.com/store/apps/details?id=com.brenlow.zorpa";
// The licence list among the interface's files, at the root of the site as every file is.
inline constexpr std::string_view licensesPath = "/licenses.txt";

} // namespace zorpa::ui
