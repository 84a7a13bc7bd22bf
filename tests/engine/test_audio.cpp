// Sounds keep app time whether or not a device makes them heard; without a device the app goes
// on silent, says so once, and its clips still have their lengths.
#include "ui_test_support.h"

#include "audio/audio_device.h"
#include "engine/audio.h"

#include <cstdlib>

namespace engine::test {
namespace {

struct AudioTest : UiFixture {
    AudioTest() { audio::open(true); }
    ~AudioTest() override {
        audio::close();
        unsetenv("SDL_AUDIODRIVER");
    }

    AudioSource& source(std::shared_ptr<AudioClip> clip, bool loop = false) {
        Object& o = world->create_object("Sound");
        auto& s = o.add_component<AudioSource>();
        s.clip = std::move(clip);
        s.loop = loop;
        return s;
    }
    void advance_to(double t) { world->set_time(t); }
};

TEST_F(AudioTest, NoDeviceRunsSilentWithClipsThatKeepTheirLength) {
    audio::close();
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    audio::open(false);
    EXPECT_TRUE(audio::is_open());
    EXPECT_FALSE(audio::audible());
    ASSERT_EQ(log.count({"audio: no audio device (", "no-such-driver", "), running silent"}), 1u) << log.joined();

    const auto clip = resources.load<AudioClip>("Pictures/tone");
    ASSERT_NE(clip, nullptr);
    EXPECT_NEAR(clip->length(), 0.5f, 0.01f);
    AudioSource& s = source(clip);
    s.play();
    advance_to(0.3);
    EXPECT_TRUE(s.is_playing());
    advance_to(0.6);
    EXPECT_FALSE(s.is_playing());

    // Trying again (another engine in the same process) does not repeat the message.
    audio::open(false);
    audio::close();
    audio::open(false);
    EXPECT_FALSE(audio::audible());
    EXPECT_EQ(log.count({"audio: no audio device"}), 1u);
}

TEST_F(AudioTest, PlaysForExactlyItsLengthInAppTime) {
    const auto clip = resources.load<AudioClip>("Pictures/tone");
    ASSERT_NE(clip, nullptr);
    const float length = clip->length();
    AudioSource& once = source(clip);
    AudioSource& looping = source(clip, true);
    EXPECT_FALSE(once.is_playing());
    advance_to(1.0);
    once.play();
    looping.play();
    advance_to(1.0 + length * 0.5);
    EXPECT_TRUE(once.is_playing());
    EXPECT_NEAR(once.time(), length * 0.5f, 1e-4f);
    ASSERT_TRUE(audio::next_end_in().has_value());
    EXPECT_NEAR(*audio::next_end_in(), length * 0.5f, 1e-4f);
    advance_to(1.0 + length + 0.001);
    EXPECT_FALSE(once.is_playing());
    EXPECT_FALSE(audio::next_end_in().has_value()); // only the looping one plays on
    advance_to(1.0 + length * 20.25);
    EXPECT_TRUE(looping.is_playing());
    EXPECT_NEAR(looping.time(), length * 0.25f, 1e-3f);
    looping.stop();
    EXPECT_FALSE(looping.is_playing());

    // Played again, the clip starts over.
    once.play();
    EXPECT_TRUE(once.is_playing());
    EXPECT_EQ(once.time(), 0.0f);

    once.set_volume(3.0f);
    EXPECT_EQ(once.volume(), 1.0f);
    once.set_volume(-1.0f);
    EXPECT_EQ(once.volume(), 0.0f);

    // A source without a clip never plays.
    AudioSource& empty = source(nullptr);
    empty.play();
    EXPECT_FALSE(empty.is_playing());
}

TEST_F(AudioTest, ManySoundsAtOnceAllPlay) {
    const auto clip = resources.load<AudioClip>("Pictures/tone");
    std::vector<AudioSource*> sources;
    for (int i = 0; i < 80; ++i) {
        sources.push_back(&source(clip));
        sources.back()->play();
    }
    advance_to(world->time() + 0.1);
    for (AudioSource* s : sources)
        EXPECT_TRUE(s->is_playing());
}

TEST_F(AudioTest, SourceFromAFilePlaysOnAwakeAndStopsWithItsObject) {
    show_scene(R"({"objects": [{"name": "BGM", "components": [
        {"type": "AudioSource", "clip": "Pictures/tone", "volume": 0.25, "loop": false, "play_on_awake": true}]}]})");
    AudioSource& s = *at("BGM").get_component<AudioSource>();
    EXPECT_TRUE(s.is_playing());
    EXPECT_EQ(s.volume(), 0.25f);
    ASSERT_TRUE(audio::next_end_in().has_value());
    world->destroy(at("BGM"));
    world->flush_destroyed();
    EXPECT_FALSE(audio::next_end_in().has_value());
}

TEST_F(AudioTest, SoundThatDoesNotDecodeIsNoClip) {
    std::filesystem::copy_file(dir.path() / "Pictures" / "broken.png", dir.path() / "Pictures" / "broken.ogg");
    EXPECT_EQ(resources.load<AudioClip>("Pictures/broken"), nullptr);
    EXPECT_EQ(log.count({"audio: cannot decode", "broken.ogg"}), 1u);
}

}
}
