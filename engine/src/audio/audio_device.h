#pragma once
// The sound output on SDL2_mixer. Sounds always keep time, even when nothing can be heard:
// without a device (or headless) the app runs silent, with no output open at all, and nothing
// is decoded or mixed. On a device that is heard a clip is decoded when first played, and a long
// one is streamed from its file instead. The output is paused while nothing that can be heard
// plays (no sound, or only muted ones), so an idle app costs no mixing.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

namespace engine {
class AudioClip;
class AudioSource;
} // namespace engine

namespace engine::audio {

// Opens the output: the system's device, or silence when `headless` or when no device opens
// (then "audio: no audio device (<SDL error>), running silent" is logged, once per process).
// Calling it again does nothing until close().
void open(bool headless);
// Begins opening the system's device on a thread of its own (where there are threads), for a
// later open(false) to take: loading the mixer and asking the driver for a device take tens of
// milliseconds, and a failed open's release of SDL's audio up to a tenth of a second more, which
// then pass while the window and its renderer start. Does nothing when an output is open.
void open_ahead();
// For tests: opens the dummy driver as if it were a device that is heard, so sounds decode,
// stream, mix and pause exactly as they do on a real one.
void open_heard_dummy();
// Stops every sound and closes the output.
void close();
// Called once a frame: an output that fell behind (its buffers came late a few times, so the
// device ran dry) opens again with the next larger buffer, once no effect plays; the music goes
// on from where it was. 256 frames, then 512, then 1024. Not in a page (see there).
void keep_up();
// Frames of the open output's buffer; 0 when none is open.
int output_frames();
bool is_open();
// Whether sounds are heard (false on the dummy driver or when closed).
bool audible();
// Told each time the output starts (true) or pauses (false) as something audible begins or the
// last one ends, and false when the output closes: a page suspends its browser's sound output
// with it. Called on the thread that changed it, under the output's lock; kept until replaced.
void set_output_listener(std::function<void(bool running)> listener);

// Reads a sound file: an Ogg Vorbis file's length comes from its headers; another format (WAV)
// is decoded at once to learn it, on SDL's dummy driver when no device is open, so clips load
// without an Engine. Null and one log line when it does not decode.
std::shared_ptr<AudioClip> load_clip_file(const std::filesystem::path& file);

// Seconds of app time until the first playing, non-looping source reaches its end, if any.
std::optional<double> next_end_in();

// What the output is doing, for tests.
struct Status {
    bool running = false;     // not paused
    int channels_playing = 0; // mixer channels playing a source's sound
    bool streaming = false;   // a long sound streams from its file
};
Status status();

namespace detail {
// Decodes the clip's samples now when a device is heard and it does not stream.
void prepare(const AudioClip& clip);
// Plays the clip for `owner` when a device is heard; the channel it plays on (music_channel
// when streamed), or -1 when it is not mixed (nothing is heard, or it does not decode).
int play(const AudioClip& clip, bool loop, float volume, const AudioSource* owner);
constexpr int music_channel = -2;
// Acts on the channel only while `owner` still owns it (a finished channel may serve another).
void halt(int channel, const AudioSource* owner);
void set_volume(int channel, const AudioSource* owner, float volume);
void track(AudioSource* source);
// For tests: keeps the mixer from mixing for that long, as a device that falls behind does.
void hold_output(double seconds);
// For tests: the next run without a device says so again, as a new process would.
void forget_no_device_reported();
// The output's pace, judged from the time between buffers mixed one after the other: a buffer
// that came more than two buffers' time after the one before came late (the device ran dry),
// and once the buffers have kept time for five seconds since the last late one, the late ones
// before are forgotten (a moment of load long ago is no reason to grow the buffer now).
class PaceWatch {
  public:
    enum class Buffer { OnTime, Late, LateOnesForgotten };
    // One buffer of `frames` at `frequency` mixed `gap_seconds` after the one before it.
    Buffer note(double gap_seconds, int frames, int frequency);
    // A new output: nothing kept in time yet.
    void restart() { m_on_time_frames = 0; }

  private:
    int m_on_time_frames = 0; // mixed in time since the last late buffer
};
void untrack(AudioSource* source);
} // namespace detail

} // namespace engine::audio
