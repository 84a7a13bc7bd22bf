#pragma once
#include <string_view>

// The app's ad accounts: the three ad units of the advertising SDK and the game id of the second
// ad service. They live here and nowhere else.
namespace AdSettings {

inline constexpr std::string_view BANNER_UNIT_ID = "flashcards-kids/banner-bottom";
inline constexpr std::string_view INTERSTITIAL_UNIT_ID = "flashcards-kids/interstitial-back";
inline constexpr std::string_view REWARDED_VIDEO_UNIT_ID = "flashcards-kids/rewarded-video";
inline constexpr std::string_view GAME_ID = "flashcards-kids";

// The app is for children: every ad request asks for child-directed treatment.
inline constexpr bool TAG_FOR_CHILD_DIRECTED_TREATMENT = true;

} // namespace AdSettings
