#pragma once
#include <string_view>

// Build settings of the app: the store links. They live here and nowhere else, so a release for
// another store account changes one file.
namespace Settings {

// The app's own page in the Android app store (the rate buttons open it).
inline constexpr std::string_view URL_STORE_ANDROID =
    "https://play.google.com/store/apps/details?id=org.englishflashcards.kids";
// The maker's developer page in the Android app store (the more-games button opens it).
inline constexpr std::string_view URL_DEVELOPER_ANDROID =
    "https://play.google.com/store/apps/dev?id=English+Flashcards+Team";
// The app's page in the iOS app store, named in the text shared from the quiz screen.
inline constexpr std::string_view URL_STORE_IOS =
    "https://apps.apple.com/app/english-flashcards-for-kids/id1470316829";

} // namespace Settings
