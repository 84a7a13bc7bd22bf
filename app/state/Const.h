#pragma once
#include "state/Settings.h"

#include <string>

// The app's named constants: scenes, templates and the names given to their instances,
// the fonts, preference keys, store links, the panels' animation parameter and the share texts.
class Const {
  public:
    Const() = delete;

    inline static const std::string SCENE_HOME = "Home";
    inline static const std::string SCENE_FLASHCARDS = "Flashcards";
    inline static const std::string SCENE_QUIZ = "Quiz";
    inline static const std::string SCENE_LISTEN = "Listen";

    inline static const std::string PREFAB_PATH_FLASHCARD_MENU = "Prefabs/FlashcardMenu";
    inline static const std::string PREFAB_PATH_FLASHCARD_PREVIEW = "Prefabs/FlashcardPreview";
    inline static const std::string PREFAB_PATH_UI_CREDITS = "Prefabs/UICredits";
    inline static const std::string PREFAB_PATH_UI_QUIZGAME_END = "Prefabs/UIQuizGameEnd";
    // A missed card on the result panel.
    inline static const std::string PREFAB_PATH_MISSED_CARD = "Prefabs/MissedCard";
    inline static const std::string PREFAB_PATH_UI_PROGRESS = "Prefabs/UIProgress";
    inline static const std::string PREFAB_PATH_PROGRESS_ROW = "Prefabs/ProgressRow";
    // Lower-case on purpose: the rate-us template lives under "prefabs/".
    inline static const std::string PREFAB_PATH_UI_RATE_US = "prefabs/UIRateUs";

    inline static const std::string PREFAB_NAME_CARD_MENU = "FlashcardMenu";
    inline static const std::string PREFAB_NAME_FLASHCARD_PREVIEW = "FlashcardPreview";
    inline static const std::string PREFAB_NAME_UI_CREDITS = "UICredits";
    inline static const std::string PREFAB_NAME_UI_QUIZGAME_END = "UIQuizGameEnd";
    inline static const std::string PREFAB_NAME_MISSED_CARD = "MissedCard";
    inline static const std::string PREFAB_NAME_UI_QUIZGAME_SCENE = "UIQuizScene";
    inline static const std::string PREFAB_NAME_UI_RATE_US = "UIRateUs";
    inline static const std::string PREFAB_NAME_UI_PROGRESS = "UIProgress";
    inline static const std::string PREFAB_NAME_PROGRESS_ROW = "ProgressRow";
    // The object that reads a caption aloud; one at a time.
    inline static const std::string OBJECT_NAME_CAPTION_AUDIO = "CaptionAudio";
    // Where the recordings of the captions are, one per caption (ReadAloud::CaptionPath).
    inline static const std::string SOUND_PATH_CAPTIONS = "Sounds/Captions/";

    // The two faces of every text, under the resource root.
    inline static const std::string FONT_PATH_REGULAR = "Fonts/FlashcardsSans-Regular.ttf";
    inline static const std::string FONT_PATH_BOLD = "Fonts/FlashcardsSans-Bold.ttf";

    inline static const std::string KEY_BG_MUSIC = "KEY_BG_MUSIC";
    inline static const std::string KEY_SOUND_EFFECT = "KEY_SOUND_EFFECT";
    inline static const std::string KEY_ALREADY_RATE_US = "KEY_ALREADY_RATE_US";
    inline static const std::string KEY_RATE_US_COUNT = "KEY_RATE_US_COUNT";
    // 1 while the captions are read aloud as keyboard focus moves; off (absent or any other value)
    // by default.
    inline static const std::string KEY_READ_ALOUD = "KEY_READ_ALOUD";

    static constexpr int VALUE_INTERSTITIAL_ADS_SHOW = 2;

    inline static const std::string URL_RATE_US_AOS{Settings::URL_STORE_ANDROID};
    inline static const std::string URL_MORE_GAMES_AOS{Settings::URL_DEVELOPER_ANDROID};

    inline static const std::string ANIM_MENU_CLOSE = "Close";
    inline static const std::string ANIM_POPUP_CLOSE = "Close";

    inline static const std::string SHARE_SUBJECT = "Let's learn English vocabulary!";
    inline static const std::string SHARE_TEXT =
        "Let's learn English vocabulary!\n Android: " + std::string(Settings::URL_STORE_ANDROID) +
        "\n iOS: " + std::string(Settings::URL_STORE_IOS);
    inline static const std::string SHARE_SUBJECT_QUIZ_END =
        "I've finished English vocabulary quiz. Beat me!";
    // {0} is the category's caption, {1} the score.
    inline static const std::string SHARE_TEXT_QUIZ_END =
        "I've finished English quiz in category : {0}. My score is: {1}. Beat me!";
};
