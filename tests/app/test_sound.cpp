// The sound manager's switches and effects, and the one music object, on the real home scene.
#include "app_test_support.h"

#include "content/DBFlashcards.h"
#include "sound/SoundManager.h"
#include "state/Const.h"
#include "state/Game.h"

#include "audio/audio_clip_backend.h"
#include "audio/audio_device.h"

#include <engine/audio.h>
#include <engine/resources.h>
#include <engine/ui/button.h>

#include <functional>

using apptest::HeadlessApp;
using apptest::TempDir;

namespace {

// Returns null when there is no "BGM" root and also when there are several, so a non-null result
// proves that exactly one music object exists.
engine::AudioSource* music_source(HeadlessApp& app) {
    auto music = app.roots_named("BGM");
    return music.size() == 1 ? music.front()->get_component<engine::AudioSource>() : nullptr;
}

} // namespace

// Tests start the app on a temporary data folder, work the switches and effects through the sound
// manager, and read the results from the prefs and from the root objects that carry the sounds.
class SoundTest : public ::testing::Test {
  protected:
    // Starts the app (again) on the same data folder; `before` runs before the first frame.
    void start(const std::function<void(engine::Prefs&)>& before = {}) {
        // The old app has to be gone before the next is built. Assigning the new one directly
        // would construct it while the old one was still alive and sharing the same data folder.
        app.reset();
        app = std::make_unique<HeadlessApp>(data.path());
        if (before)
            before(app->prefs());
        // The stored switches are read while the home scene starts, so values set by `before` must
        // be in place by now.
        app->frames(2);
    }
    // Fetched anew on each call, because start() replaces the app and a kept reference could
    // belong to the earlier one.
    SoundManager& sound() { return Game::instance->GetSoundManager(); }

    // Declared before app, so it is destroyed after it and the folder is still there while the app
    // shuts down.
    TempDir data;
    std::unique_ptr<HeadlessApp> app;
};

TEST_F(SoundTest, FreshInstallStoresBothSwitchesOnAndPlaysEffects) {
    start();
    ASSERT_TRUE(Game::instance->GetIsSoundInit());
    // The fallback of -1 is neither switch value, so a key that was never stored cannot pass for
    // one that was.
    EXPECT_EQ(app->prefs().get_int(Const::KEY_SOUND_EFFECT, -1), 1);
    EXPECT_EQ(app->prefs().get_int(Const::KEY_BG_MUSIC, -1), 1);
    ASSERT_NE(SoundManager::_AudioClip[SoundManager::CLICK], nullptr);

    sound().PlayAudioClip(SoundManager::CLICK);
    auto effects = app->roots_named("EffectAudio");
    ASSERT_EQ(effects.size(), 1u);
    auto* source = effects.front()->get_component<engine::AudioSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(source->is_playing());
    EXPECT_EQ(source->volume(), 1.0f);
    // Persistence is what carries an effect through a scene load that begins in the same handler.
    EXPECT_TRUE(effects.front()->persistent());
}

TEST_F(SoundTest, StoredEffectSwitchOtherThanOneIsOffAndSilencesEveryEffect) {
    start([](engine::Prefs& prefs) { prefs.set_int(Const::KEY_SOUND_EFFECT, 7); });
    // Only 1 counts as on. Start-up turned the stored 7 into 0 and wrote it back.
    EXPECT_EQ(app->prefs().get_int(Const::KEY_SOUND_EFFECT, -1), 0);
    // The same request in its different forms: by enumerator, by plain index, by resource path and
    // by clip. The switch has to silence them all.
    sound().PlayAudioClip(SoundManager::CLICK);
    sound().PlayAudioClip(static_cast<int>(SoundManager::CORRECT));
    sound().PlayAudioClip(std::string("Sounds/Animal/cat"));
    EXPECT_EQ(sound().PlayAudioClip(SoundManager::_AudioClip[SoundManager::WRONG], {}, 0.0f), nullptr);
    app->frames(1);
    EXPECT_TRUE(app->roots_named("EffectAudio").empty());
}

TEST_F(SoundTest, MissingClipLeavesNothingBehind) {
    start();
    // An effect that plays adds a root object of its own, so an unchanged number of roots shows
    // that none was made and then left without a clip.
    const std::size_t roots = app->world().roots().size();
    sound().PlayAudioClip(std::string("Sounds/Animal/no-such-word"));
    sound().PlayAudioClip(99);
    sound().PlayAudioClip(-1);
    EXPECT_EQ(sound().PlayAudioClip(nullptr, {}, 1.0f), nullptr);
    app->frames(1);
    EXPECT_EQ(app->world().roots().size(), roots);
}

TEST_F(SoundTest, ClickStartedWithASceneLoadIsHeardToItsEnd) {
    start();
    const auto clip = SoundManager::_AudioClip[SoundManager::CLICK];
    ASSERT_NE(clip, nullptr);
    // The clip must outlast the two frames run below, or finding it still playing would prove
    // nothing.
    ASSERT_GT(clip->length(), 0.05f);
    // As a tile's tap would: the effect and the load in one handler.
    sound().PlayAudioClip(SoundManager::CLICK);
    engine::load_scene("Home");
    app->frames(2);
    auto effects = app->roots_named("EffectAudio");
    ASSERT_EQ(effects.size(), 1u) << "the click went with the old scene";
    EXPECT_TRUE(effects.front()->get_component<engine::AudioSource>()->is_playing());
    // A handle turns false once its object is destroyed, where a plain pointer would be left
    // dangling.
    const engine::ObjectHandle effect = effects.front()->handle();
    app->wait(clip->length() + 0.05);
    EXPECT_FALSE(effect) << "the effect object outlived its clip";
}

TEST_F(SoundTest, HomeEnteredAgainKeepsOneMusicObjectPlayingOnAndDoesNotReloadSounds) {
    start();
    engine::AudioSource* first = music_source(*app);
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(first->is_playing());
    EXPECT_NEAR(first->volume(), 0.1f, 1e-6f);
    const engine::ObjectHandle music = first->object().handle();
    app->wait(1.0);
    const float played = first->time();
    ASSERT_GT(played, 0.9f);
    // A clip load would write the effect switch back to 0 or 1.
    app->prefs().set_int(Const::KEY_SOUND_EFFECT, 5);

    engine::load_scene("Home");
    app->frames(3);
    auto copies = app->roots_named("BGM");
    ASSERT_EQ(copies.size(), 1u);
    // The same handle shows that the first music object stayed and the copy that came with the
    // scene went, not the other way round.
    EXPECT_EQ(copies.front()->handle(), music);
    engine::AudioSource* after = music_source(*app);
    ASSERT_NE(after, nullptr);
    EXPECT_TRUE(after->is_playing());
    EXPECT_GE(after->time(), played) << "the music started again";
    // 5 is neither on nor off, so it survives only if the start-up step that stores 0 or 1 did not
    // run again.
    EXPECT_EQ(app->prefs().get_int(Const::KEY_SOUND_EFFECT), 5) << "the sounds were loaded again";
}

TEST_F(SoundTest, SwitchesToggleMutePersistAndApplyOnTheNextStart) {
    start();
    // The setters take no value: each call flips its switch, stores it and applies it at once.
    // From a fresh install the first call goes from 1 to 0.
    sound().SetBGMusic();
    EXPECT_EQ(app->prefs().get_int(Const::KEY_BG_MUSIC, -1), 0);
    ASSERT_NE(music_source(*app), nullptr);
    EXPECT_EQ(music_source(*app)->volume(), 0.0f);
    EXPECT_TRUE(music_source(*app)->is_playing()) << "music is muted, never stopped";
    sound().SetSoundEffect();
    EXPECT_EQ(app->prefs().get_int(Const::KEY_SOUND_EFFECT, -1), 0);
    sound().PlayAudioClip(SoundManager::CLICK);
    EXPECT_TRUE(app->roots_named("EffectAudio").empty());

    // A restart on the same folder, with nothing set beforehand, so both switches can be off only
    // because they were stored.
    start();
    ASSERT_NE(music_source(*app), nullptr);
    EXPECT_EQ(music_source(*app)->volume(), 0.0f);
    sound().PlayAudioClip(SoundManager::CLICK);
    EXPECT_TRUE(app->roots_named("EffectAudio").empty());

    sound().SetBGMusic();
    sound().SetSoundEffect();
    // Turning the music on again brings back its usual volume of 0.1, not the full 1.0 used for
    // effects.
    EXPECT_NEAR(music_source(*app)->volume(), 0.1f, 1e-6f);
    EXPECT_EQ(app->prefs().get_int(Const::KEY_BG_MUSIC), 1);
    sound().PlayAudioClip(SoundManager::CLICK);
    EXPECT_EQ(app->roots_named("EffectAudio").size(), 1u);
}

TEST_F(SoundTest, MusicCopyOfAReloadedSceneNeverSoundsAndTheMusicPlaysOn) {
    // Music off, on an output that is heard: the scene's copy of the music object must not start
    // its track, not even for the frame before it goes (the one stream belongs to the music that
    // plays on, so a copy that started would decode the whole track and mix it on a channel).
    start([](engine::Prefs& prefs) {
        prefs.set_int(Const::KEY_BG_MUSIC, 0);
        engine::audio::close();
        engine::audio::open_heard_dummy();
    });
    // On an output that is not heard, the checks for idle channels and undecoded samples could
    // pass without showing anything.
    ASSERT_TRUE(engine::audio::audible());
    // The pointer is kept across the scene loads below, which relies on the music object outliving
    // each scene; the comparison at the end of each round confirms it.
    engine::AudioSource* music = music_source(*app);
    ASSERT_NE(music, nullptr);
    ASSERT_TRUE(music->is_playing());
    EXPECT_EQ(music->volume(), 0.0f);
    ASSERT_NE(music->clip, nullptr);
    app->wait(0.5);
    const float played = music->time();

    for (const char* scene : {"Flashcards", "Quiz", "Home"}) {
        engine::load_scene(scene);
        // A single frame, so that the checks fall while the scene's copy has just had its chance
        // to start. The two frames after them leave time for it to be removed.
        app->frames(1);
        EXPECT_EQ(engine::audio::status().channels_playing, 0) << scene;
        EXPECT_EQ(music->clip->backend()->chunk, nullptr)
            << scene << ": the copy decoded the track to play it";
        app->frames(2);
        ASSERT_EQ(music_source(*app), music) << scene;
    }
    EXPECT_TRUE(music->is_playing());
    EXPECT_GT(music->time(), played) << "the music started again";
    engine::audio::close();
}

TEST_F(SoundTest, APressOnACardReadiesItsClickAndWordSoTheTapDecodesNothing) {
    start([](engine::Prefs&) {
        engine::audio::close();
        engine::audio::open_heard_dummy();
    });
    ASSERT_TRUE(engine::audio::audible());
    Game::instance->FlashcardsMenuIndex = 2;
    engine::load_scene(Const::SCENE_FLASHCARDS);
    app->frames(2);
    engine::Object* card = app->world().find_path("Canvas/Scroll View/Viewport/Content/FlashcardPreview[3]");
    ASSERT_NE(card, nullptr);
    // Copied out of the database. Sound 3 belongs to the tile FlashcardPreview[3], as both count
    // from zero in card order.
    const std::string word = *Game::instance->FlashcardsDB->GetSound(3);

    // The press, through the button's bindings as the engine calls them.
    card->get_component<engine::Button>()->press();
    // Loading alone decodes nothing, as the end of this test shows with the effects off, so
    // samples found here must come from the press.
    const auto prepared = engine::load<engine::AudioClip>(word);
    ASSERT_NE(prepared, nullptr);
    // Remembered to be compared after the tap. The same address then means that the samples were
    // reused and not decoded a second time.
    const Mix_Chunk* samples = prepared->backend()->chunk;
    EXPECT_NE(samples, nullptr) << "the word was not decoded on the press";
    EXPECT_NE(SoundManager::_AudioClip[SoundManager::CLICK]->backend()->chunk, nullptr);

    // The tap plays those very samples, click and word.
    card->get_component<engine::Button>()->click();
    std::vector<std::string> playing;
    for (engine::Object* effect : app->roots_named("EffectAudio"))
        if (auto* source = effect->get_component<engine::AudioSource>()) {
            playing.push_back(source->clip->resource_path());
            if (source->clip->resource_path() == word) {
                EXPECT_EQ(source->clip->backend()->chunk, samples);
            }
        }
    // The order matters too: the click is started before the word.
    EXPECT_EQ(playing, (std::vector<std::string>{"Sounds/click4", word}));
    EXPECT_EQ(engine::audio::status().channels_playing, 2);

    // With the effects off a press readies nothing.
    sound().SetSoundEffect();
    // Time for the click and the word to end. The next card has a word of its own, which the first
    // press did not decode.
    app->wait(3.0);
    engine::Object* other = app->world().find_path("Canvas/Scroll View/Viewport/Content/FlashcardPreview[4]");
    ASSERT_NE(other, nullptr);
    other->get_component<engine::Button>()->press();
    const auto not_kept = engine::load<engine::AudioClip>(*Game::instance->FlashcardsDB->GetSound(4));
    ASSERT_NE(not_kept, nullptr);
    EXPECT_EQ(not_kept->backend()->chunk, nullptr);
    engine::audio::close();
}
