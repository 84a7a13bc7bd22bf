#pragma once
#include "sound/SoundManager.h"
#include "state/DBFlashcardsMenu.h"

#include <cstdint>
#include <memory>

class DBFlashcards;

namespace engine::ads {
class BannerView;
class InterstitialAd;
class RewardBasedVideoAd;
} // namespace engine::ads

// The application state: one plain object for the whole process, created on first use of
// Instance() and untouched by scene changes.
class Game {
  public:
    // The one state; empty until Instance() first creates it. Most screens read it directly
    // because the home screen has always created it by then.
    static std::unique_ptr<Game>& instance;

  private:
    SoundManager _SoundManager;
    bool _IsSoundInit = false;

  public:
    DBFlashcardsMenu FlashcardsMenuDB;
    // The catalogue of the chosen category; empty until the flashcards screen builds one.
    std::shared_ptr<DBFlashcards> FlashcardsDB;
    std::int32_t FlashcardsMenuIndex = 0;

  private:
    bool _IsAdsInit = false;

  public:
    std::shared_ptr<engine::ads::InterstitialAd> _Interstitial;
    std::shared_ptr<engine::ads::BannerView> _BannerView;
    std::shared_ptr<engine::ads::RewardBasedVideoAd> _RewardBasedVideoAd;
    std::int32_t _InterstitialAdsCount = 0;

    // `instance`, created first when it is empty.
    static Game& Instance();

    SoundManager& GetSoundManager() { return _SoundManager; }
    void SetIsSoundInit(bool value) { _IsSoundInit = value; }
    bool GetIsSoundInit() const { return _IsSoundInit; }
    void SetAdsInit(bool value) { _IsAdsInit = value; }
    bool GetAdsInit() const { return _IsAdsInit; }

    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

  private:
    Game() = default;
};
