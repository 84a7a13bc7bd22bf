// Sounds keep app time whether or not a device makes them heard; without a device the app goes
// on silent, says so once, and its clips still have their lengths, read from their headers
// without decoding. On a device that is heard (the dummy driver standing in for one) clips
// decode on first play, long ones stream, and the output pauses while nothing can be heard.
#include "ui_test_support.h"

#include "audio/audio_clip_backend.h"
#include "audio/audio_device.h"
#include "audio/ogg_length.h"
#include "engine/audio.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string_view>
#include <thread>

namespace engine::test {
namespace {

// Both fixtures here build on this one. The base constructor's true gives an output nobody hears,
// on which nothing is decoded and no mixer channel is used, so these tests measure app time alone.
struct AudioTest : UiFixture {
    AudioTest() { audio::open(true); }
    // This body runs before the UiFixture destructor, so the output is closed while the world and
    // its sources still exist. The driver variable set by one test is removed here, or it would
    // choose the driver for the next.
    ~AudioTest() override {
        audio::close();
        unsetenv("SDL_AUDIODRIVER");
    }

    // Each call makes its own object, so several sources can share one clip and still be stopped
    // or destroyed separately. The world owns the component; the reference is good until that
    // object is destroyed. Nothing plays until play() is called.
    AudioSource& source(std::shared_ptr<AudioClip> clip, bool loop = false) {
        Object& o = world->create_object("Sound");
        auto& s = o.add_component<AudioSource>();
        s.clip = std::move(clip);
        s.loop = loop;
        return s;
    }
    // Takes an absolute time, not a step, and runs no frame, so a test can jump seconds ahead
    // without waiting.
    void advance_to(double t) { world->impl().set_time(t); }
};

TEST_F(AudioTest, NoDeviceRunsSilentWithClipsThatKeepTheirLength) {
    // The constructor has already opened an output. It is closed first so that the open below
    // starts afresh with the driver variable in place.
    audio::close();
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    audio::open(false);
    EXPECT_TRUE(audio::is_open());
    EXPECT_FALSE(audio::audible());
    // The fragments pin the driver's name and the outcome but leave the rest of the reason open,
    // since that wording belongs to SDL.
    ASSERT_EQ(log.count({"audio: no audio device (", "no-such-driver", "), running silent"}), 1u)
        << log.joined();

    const auto clip = resources.load<AudioClip>("Pictures/tone");
    ASSERT_NE(clip, nullptr);
    EXPECT_NEAR(clip->length(), 0.5f, 0.01f);
    AudioSource& s = source(clip);
    s.play();
    // The tone lasts 0.5 s, so 0.3 falls inside it and 0.6 past its end. That the sound ends here
    // at all shows the app clock ending it, as no device consumes samples.
    advance_to(0.3);
    EXPECT_TRUE(s.is_playing());
    advance_to(0.6);
    EXPECT_FALSE(s.is_playing());

    // Trying again (another engine in the same process) does not repeat the message.
    audio::open(false);
    // The open above met an output that was already open; after this close the next one has to try
    // the device again. The count at the end covers the whole test, so it must still be 1.
    audio::close();
    audio::open(false);
    EXPECT_FALSE(audio::audible());
    EXPECT_EQ(log.count({"audio: no audio device"}), 1u);
}

// A window begins opening the device on a thread of its own while it starts; open() then takes
// what came of it, the driver's error included (SDL keeps errors per thread).
TEST_F(AudioTest, AnOutputOpenedAheadIsTheOneOpenTakes) {
    struct Case {
        const char* driver;
        bool headless;
    };
    for (const Case& c : {Case{"dummy", false}, Case{"no-such-driver", false}, Case{"dummy", true}}) {
        SCOPED_TRACE(std::string(c.driver) + (c.headless ? ", headless" : ""));
        audio::close();
        log.clear();
        audio::detail::forget_no_device_reported(); // whatever ran before in this process
        setenv("SDL_AUDIODRIVER", c.driver, 1);
        audio::open_ahead();
        audio::open(c.headless);
        EXPECT_TRUE(audio::is_open());
        const bool opened = std::string(c.driver) == "dummy" && !c.headless;
        // The dummy driver mixes, so the output is open at the smallest buffer.
        EXPECT_EQ(audio::output_frames(), opened ? 256 : 0) << log.joined();
        if (std::string(c.driver) == "no-such-driver") {
            EXPECT_EQ(log.count({"audio: no audio device (", "no-such-driver", "), running silent"}), 1u)
                << log.joined();
        }
    }
    // Opened ahead and then closed before anyone took it: nothing stays open.
    audio::close();
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    audio::open_ahead();
    audio::close();
    EXPECT_FALSE(audio::is_open());
    EXPECT_EQ(audio::output_frames(), 0);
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
    // With a 0.5 s tone started at 1.0, this is 1.25: 0.25 s have been played and 0.25 s remain
    // until the next end.
    advance_to(1.0 + length * 0.5);
    EXPECT_TRUE(once.is_playing());
    EXPECT_NEAR(once.time(), length * 0.5f, 1e-4f);
    ASSERT_TRUE(audio::next_end_in().has_value());
    EXPECT_NEAR(*audio::next_end_in(), length * 0.5f, 1e-4f);
    // The extra millisecond keeps the check clear of rounding, as the length is a float and the
    // clock a double.
    advance_to(1.0 + length + 0.001);
    EXPECT_FALSE(once.is_playing());
    EXPECT_FALSE(audio::next_end_in().has_value()); // only the looping one plays on
    // Counted from the start at 1.0, 20.25 lengths are twenty full rounds and a quarter, so the
    // position wraps to 0.25 of the length, 0.125 s for this tone.
    advance_to(1.0 + length * 20.25);
    EXPECT_TRUE(looping.is_playing());
    EXPECT_NEAR(looping.time(), length * 0.25f, 1e-3f);
    looping.stop();
    EXPECT_FALSE(looping.is_playing());

    // Played again, the clip starts over.
    once.play();
    EXPECT_TRUE(once.is_playing());
    // Exact equality is sound because the clock has not moved since play().
    EXPECT_EQ(once.time(), 0.0f);

    // Volume is clamped to 0..1 when it is set, so a reader gets 1 back for 3 and 0 for -1.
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
    // Far more sources than the 8 channels SDL_mixer starts with, so a limit on channels must not
    // show in is_playing().
    for (int i = 0; i < 80; ++i) {
        sources.push_back(&source(clip));
        sources.back()->play();
    }
    advance_to(world->time() + 0.1);
    for (AudioSource* s : sources)
        EXPECT_TRUE(s->is_playing());
}

TEST_F(AudioTest, SourceFromAFilePlaysOnAwakeAndStopsWithItsObject) {
    // No play() follows in this test: play_on_awake alone has to start the source while the scene
    // is built.
    show_scene(R"({"objects": [{"name": "BGM", "components": [
        {"type": "AudioSource", "clip": "Pictures/tone", "volume": 0.25, "loop": false, "play_on_awake": true}]}]})");
    AudioSource& s = *at("BGM").get_component<AudioSource>();
    EXPECT_TRUE(s.is_playing());
    EXPECT_EQ(s.volume(), 0.25f);
    ASSERT_TRUE(audio::next_end_in().has_value());
    world->destroy(at("BGM"));
    // No frame runs here, so the destruction is carried through by hand. Afterwards the reference
    // s is dangling, which is why the check asks the audio side whether an end is still due.
    world->impl().flush_destroyed();
    EXPECT_FALSE(audio::next_end_in().has_value());
}

// A file that cannot be opened gives an empty vector, not an error, so callers have to check the
// size.
std::vector<unsigned char> bytes_of(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(OggLength, ReadFromThePageHeaders) {
    const auto tone = bytes_of(ui_fixture("tone.ogg"));
    const auto long_tone = bytes_of(ui_fixture("long_tone.ogg"));
    // Also guards the cases below: on an empty file, size() - 100 and size() - 10 would wrap
    // around to huge values.
    ASSERT_GT(tone.size(), 1000u);
    auto cut = [](std::vector<unsigned char> b, std::size_t keep) {
        b.resize(keep);
        return b;
    };
    // One flipped bit leaves the size and the page layout as they were, so only the page's
    // checksum can tell that the data changed.
    auto flipped_near_end = [](std::vector<unsigned char> b) {
        b[b.size() - 10] ^= 0x40;
        return b;
    };
    // In Ogg a page's position counts within its own stream. Reading just the last page would give
    // 6.0 s for a file that plays 6.5 s, so such a file gets no length.
    auto chained = [&] {
        std::vector<unsigned char> b = tone;
        b.insert(b.end(), long_tone.begin(), long_tone.end());
        return b;
    };
    const struct {
        const char* what;
        std::vector<unsigned char> bytes;
        std::optional<double> length;
    } cases[] = {
        {"a short clip", tone, 0.5},
        {"a long clip", long_tone, 6.0},
        {"another format", bytes_of(ui_fixture("wide.png")), std::nullopt},
        {"nothing", {}, std::nullopt},
        {"only the first page", cut(tone, 58), std::nullopt},
        {"cut short", cut(tone, tone.size() - 100), std::nullopt},
        {"a damaged last page", flipped_near_end(tone), std::nullopt},
        {"two streams one after the other", chained(), std::nullopt},
    };
    for (const auto& c : cases) {
        const auto length = audio::ogg_vorbis_length(c.bytes.data(), c.bytes.size());
        // Stops the test when only one side has a value, so both can be dereferenced below.
        ASSERT_EQ(length.has_value(), c.length.has_value()) << c.what;
        if (length) {
            EXPECT_NEAR(*length, *c.length, 1e-6) << c.what;
        }
    }
}

TEST_F(AudioTest, SilentOutputNeverDecodesNorRuns) {
    const auto clip = resources.load<AudioClip>("Pictures/tone");
    ASSERT_NE(clip, nullptr);
    AudioSource& s = source(clip, true);
    s.play();
    // Playing is a matter of app time: the source counts as playing although no channel is taken
    // and no samples exist.
    EXPECT_TRUE(s.is_playing());
    EXPECT_EQ(clip->backend()->chunk, nullptr);
    EXPECT_FALSE(audio::status().running);
    EXPECT_EQ(audio::status().channels_playing, 0);
}

TEST_F(AudioTest, SilentOutputPreparesNothing) {
    const auto clip = resources.load<AudioClip>("Pictures/tone");
    ASSERT_NE(clip, nullptr);
    clip->prepare();
    EXPECT_EQ(clip->backend()->chunk, nullptr);
}

TEST_F(AudioTest, SoundThatDoesNotDecodeIsNoClip) {
    // The picture's bytes under a sound's extension: the file is found as a clip but holds nothing
    // that decodes. The load then gives null and one message, and does not throw.
    std::filesystem::copy_file(dir.path() / "Pictures" / "broken.png",
                               dir.path() / "Pictures" / "broken.ogg");
    EXPECT_EQ(resources.load<AudioClip>("Pictures/broken"), nullptr);
    EXPECT_EQ(log.count({"audio: cannot decode", "broken.ogg"}), 1u);
}

// The dummy driver standing in for a device that is heard: it mixes in real time.
struct HeardAudioTest : AudioTest {
    // The base constructor has already opened the unheard output; this call comes after it and
    // puts the heard one in place. The long clip is copied into the test's own folder so that it
    // loads by name like the tone.
    HeardAudioTest() {
        audio::open_heard_dummy();
        std::filesystem::copy_file(ui_fixture("long_tone.ogg"), dir.path() / "Pictures" / "long_tone.ogg");
    }

    // Waits (up to a few seconds of real time) until the output is paused.
    bool pauses() {
        // Polls because the sound ends in real time, not at a call: at most 300 waits of 10 ms, 3
        // s in all, leaving at the first pause seen.
        for (int i = 0; i < 300 && audio::status().running; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return !audio::status().running;
    }
};

TEST_F(HeardAudioTest, EffectDecodesOnFirstPlayAndTheOutputPausesAtItsEnd) {
    ASSERT_TRUE(audio::audible());
    const auto clip = resources.load<AudioClip>("Pictures/tone");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->backend()->chunk, nullptr) << "decoded before anything played it";
    EXPECT_FALSE(audio::status().running) << "an output with nothing to play runs";

    AudioSource& s = source(clip);
    s.play();
    EXPECT_NE(clip->backend()->chunk, nullptr);
    EXPECT_EQ(audio::status().channels_playing, 1);
    EXPECT_TRUE(audio::status().running);
    // App time stands still here; it is the dummy driver consuming 0.5 s of samples that ends the
    // sound.
    EXPECT_TRUE(pauses()) << "the output kept running after the only sound ended";
    EXPECT_EQ(audio::status().channels_playing, 0);

    // Played again, it starts the output again.
    s.play();
    EXPECT_TRUE(audio::status().running);
    s.stop();
    EXPECT_FALSE(audio::status().running);
}

TEST_F(HeardAudioTest, APreparedEffectIsDecodedBeforeItPlaysAndALongOneStillStreams) {
    const auto clip = resources.load<AudioClip>("Pictures/tone");
    ASSERT_NE(clip, nullptr);
    clip->prepare();
    // Kept to compare addresses: the same pointer after play() shows that the samples were not
    // decoded a second time.
    const Mix_Chunk* decoded = clip->backend()->chunk;
    EXPECT_NE(decoded, nullptr);
    EXPECT_FALSE(audio::status().running) << "preparing plays nothing";
    AudioSource& s = source(clip);
    s.play();
    EXPECT_EQ(clip->backend()->chunk, decoded) << "played from the samples prepared";
    EXPECT_EQ(audio::status().channels_playing, 1);
    s.stop();

    const auto long_clip = resources.load<AudioClip>("Pictures/long_tone");
    ASSERT_NE(long_clip, nullptr);
    long_clip->prepare();
    EXPECT_EQ(long_clip->backend()->chunk, nullptr) << "a long sound is streamed, never decoded whole";
    AudioSource& music = source(long_clip);
    music.play();
    EXPECT_TRUE(audio::status().streaming);
}

// A damaged page in the middle of a clip leaves its first and last pages, and so its length,
// whole: the damage is found and logged once as the clip is decoded or streamed.
TEST_F(HeardAudioTest, ADamagedMiddlePageIsLoggedOnceWhenTheClipIsDecodedOrStreamed) {
    // Six seconds of noise in eleven pages: a byte of the sixth page's body is flipped.
    std::ifstream in(ui_fixture("long_noise.ogg"), std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string_view all(bytes.data(), bytes.size());
    std::size_t page = 0;
    for (int n = 0; n < 5; ++n)
        page = all.find("OggS", page + 1);
    ASSERT_NE(page, std::string_view::npos);
    const std::size_t body = page + 27 + static_cast<unsigned char>(bytes[page + 26]);
    ASSERT_LT(body + 100, all.find("OggS", page + 1));
    bytes[body + 100] ^= 0x21;
    // A file for each case: the log tells each file's damage once in the process.
    for (const char* name : {"streamed", "decoded"})
        std::ofstream(dir.path() / "Pictures" / (std::string(name) + ".ogg"), std::ios::binary)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));

    for (const bool streamed : {true, false}) {
        SCOPED_TRACE(streamed ? "streamed" : "decoded, while another sound holds the stream");
        log.clear();
        const auto other = resources.load<AudioClip>("Pictures/long_tone");
        AudioSource& music = source(other, true);
        if (!streamed)
            music.play();
        const std::string name = streamed ? "streamed" : "decoded";
        const auto clip = resources.load<AudioClip>("Pictures/" + name);
        ASSERT_NE(clip, nullptr);
        EXPECT_NEAR(clip->length(), 6.0f, 1e-3f) << "read from the whole first and last pages";
        EXPECT_TRUE(log.lines().empty()) << "nothing is read but those pages at load:\n" << log.joined();
        for (int i = 0; i < 2; ++i) {
            AudioSource& s = source(clip);
            s.play();
            EXPECT_TRUE(audio::status().streaming);
            EXPECT_EQ(clip->backend()->chunk != nullptr, !streamed);
            world->destroy(s.object());
            world->impl().flush_destroyed();
        }
        EXPECT_EQ(log.count({"audio:", name + ".ogg is damaged (a page's checksum is wrong)"}), 1u)
            << log.joined();
        EXPECT_EQ(log.lines().size(), 1u) << log.joined();
        world->destroy(music.object());
        world->impl().flush_destroyed();
    }
}

// The output's pace, buffer by buffer (256 frames at 48 kHz: 5.3 ms each; late past 10.7 ms).
// Five seconds on time are 938 such buffers.
TEST(PaceWatch, LateBuffersCountUntilFiveSecondsOnTimeForgetThem) {
    using Buffer = audio::detail::PaceWatch::Buffer;
    constexpr int frames = 256, frequency = 48000, five_seconds = 938;
    audio::detail::PaceWatch pace;
    const auto on_time_for = [&](int buffers) {
        for (int i = 0; i < buffers; ++i)
            if (Buffer b = pace.note(0.0053, frames, frequency); b != Buffer::OnTime)
                return b;
        return Buffer::OnTime;
    };
    EXPECT_EQ(pace.note(0.0106, frames, frequency), Buffer::OnTime) << "within two buffers' time";
    EXPECT_EQ(pace.note(0.0108, frames, frequency), Buffer::Late);
    EXPECT_EQ(on_time_for(five_seconds - 2), Buffer::OnTime);
    EXPECT_EQ(pace.note(0.05, frames, frequency), Buffer::Late) << "a late one starts the count again";
    EXPECT_EQ(on_time_for(five_seconds - 1), Buffer::OnTime);
    EXPECT_EQ(pace.note(0.0053, frames, frequency), Buffer::LateOnesForgotten);
    EXPECT_EQ(on_time_for(five_seconds - 1), Buffer::OnTime) << "and the next five seconds count afresh";
    pace.restart();
    EXPECT_EQ(on_time_for(five_seconds - 1), Buffer::OnTime) << "a new output counts from nothing";
    // A larger buffer is late only past its own two buffers' time (42.7 ms for 1024 frames).
    pace.restart();
    EXPECT_EQ(pace.note(0.04, 1024, frequency), Buffer::OnTime);
    EXPECT_EQ(pace.note(0.045, 1024, frequency), Buffer::Late);
}

TEST_F(HeardAudioTest, AnOutputThatFallsBehindOpensAgainLargerBetweenEffectsAndTheMusicGoesOn) {
    EXPECT_EQ(audio::output_frames(), 256);
    const auto long_clip = resources.load<AudioClip>("Pictures/long_tone");
    const auto tone = resources.load<AudioClip>("Pictures/tone");
    ASSERT_TRUE(long_clip && tone);
    AudioSource& music = source(long_clip, true);
    music.play();
    ASSERT_TRUE(audio::status().streaming);
    // Stalls the output four times with real time passing in between. It only causes the lag; a
    // larger buffer is chosen in keep_up().
    const auto fall_behind = [] {
        for (int i = 0; i < 4; ++i) {
            audio::detail::hold_output(0.05); // ten buffers of 256 frames
            std::this_thread::sleep_for(std::chrono::milliseconds(15));
        }
    };
    fall_behind();
    // An effect playing is not cut: the output stays as it is until the effect is over.
    AudioSource& effect = source(tone);
    effect.play();
    audio::keep_up();
    EXPECT_EQ(audio::output_frames(), 256);
    EXPECT_EQ(audio::status().channels_playing, 1);
    // No new lag is caused before the next keep_up(), so the lag seen earlier must have been
    // remembered while the effect held the change back.
    effect.stop();
    audio::keep_up();
    EXPECT_EQ(audio::output_frames(), 512);
    EXPECT_EQ(log.count({"audio: the output of 256 frames fell behind; now 512 frames"}), 1u) << log.joined();
    EXPECT_TRUE(audio::status().streaming) << "the music stopped";
    EXPECT_TRUE(audio::status().running);
    EXPECT_TRUE(music.is_playing());

    // Then 1024, and no further.
    for (const int frames : {1024, 1024}) {
        // The first round goes from 512 to 1024 frames; the second falls behind just the same and
        // must stay at 1024.
        fall_behind();
        audio::keep_up();
        EXPECT_EQ(audio::output_frames(), frames);
        EXPECT_TRUE(audio::status().streaming);
    }
    music.set_volume(0.0f);
    EXPECT_FALSE(audio::status().running) << "the music's stream is the mixer's own again";
}

TEST_F(HeardAudioTest, MutedSoundsPauseTheOutputAndVolumeBringsThemBack) {
    const auto clip = resources.load<AudioClip>("Pictures/tone");
    // Both loop, so neither can run out in real time and pause the output for another reason.
    AudioSource& music = source(clip, true);
    AudioSource& effect = source(clip, true);
    music.play();
    effect.play();
    music.set_volume(0.0f);
    EXPECT_TRUE(audio::status().running) << "one sound can still be heard";
    effect.set_volume(0.0f);
    EXPECT_FALSE(audio::status().running);
    EXPECT_EQ(audio::status().channels_playing, 2) << "muting stopped a sound";
    music.set_volume(0.5f);
    EXPECT_TRUE(audio::status().running);
    // The effect still plays at volume 0, so stopping the music leaves no sound to hear, though
    // one channel remains in use.
    music.stop();
    EXPECT_FALSE(audio::status().running);
}

TEST_F(HeardAudioTest, LongSoundStreamsAndASecondOneAtOnceIsDecoded) {
    const auto clip = resources.load<AudioClip>("Pictures/long_tone");
    ASSERT_NE(clip, nullptr);
    EXPECT_NEAR(clip->length(), 6.0f, 1e-4f);
    AudioSource& music = source(clip, true);
    music.play();
    EXPECT_TRUE(audio::status().streaming);
    EXPECT_EQ(clip->backend()->chunk, nullptr);
    EXPECT_TRUE(audio::status().running);
    music.set_volume(0.0f);
    EXPECT_FALSE(audio::status().running) << "muted music kept the output running";
    music.set_volume(1.0f);
    EXPECT_TRUE(audio::status().running);

    // The one stream is taken: another source of the same sound is decoded and mixed.
    AudioSource& other = source(clip);
    other.play();
    EXPECT_NE(clip->backend()->chunk, nullptr);
    // The stream is not counted among the channels: 1 is the decoded source alone, while the music
    // goes on streaming.
    EXPECT_EQ(audio::status().channels_playing, 1);
    EXPECT_TRUE(audio::status().streaming);

    // Destroying the object must free the stream just as stop() would.
    world->destroy(music.object());
    world->impl().flush_destroyed();
    EXPECT_FALSE(audio::status().streaming);
    other.stop();
    EXPECT_FALSE(audio::status().running);
}

TEST_F(HeardAudioTest, ManyEffectsAtOnceAreAllMixed) {
    const auto clip = resources.load<AudioClip>("Pictures/tone");
    std::vector<AudioSource*> sources;
    for (int i = 0; i < 80; ++i) {
        // Looping keeps all 80 going however long the loop takes; a 0.5 s effect could end before
        // the count.
        sources.push_back(&source(clip, true));
        sources.back()->play();
    }
    EXPECT_EQ(audio::status().channels_playing, 80);
    for (AudioSource* s : sources)
        s->stop();
    EXPECT_EQ(audio::status().channels_playing, 0);
    EXPECT_FALSE(audio::status().running);
}

} // namespace
} // namespace engine::test
