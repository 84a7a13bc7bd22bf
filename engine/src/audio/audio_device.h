#pragma once
// The sound output on SDL2_mixer. Sounds always decode and keep time, even when nothing can be
// heard: without a device (or headless) the mixer runs on SDL's dummy driver.
#include <filesystem>
#include <memory>
#include <optional>

namespace engine {
class AudioClip;
class AudioSource;
}

namespace engine::audio {

// Opens the output: the system's device, or SDL's dummy driver when `headless` or when no
// device opens (then "audio: no audio device (<SDL error>), running silent" is logged, once per
// process). Calling it again does nothing, except that a real device is tried when only the
// dummy driver was opened on demand (a clip decoded before the engine started its audio).
void open(bool headless);
// Stops every sound and closes the output.
void close();
bool is_open();
// Whether sounds are heard (false on the dummy driver or when closed).
bool audible();

// Decodes an Ogg Vorbis (or WAV) file; null and one log line when it does not decode. Opens the
// dummy output first when nothing is open, so clips decode without an Engine.
std::shared_ptr<AudioClip> load_clip_file(const std::filesystem::path& file);

// Seconds of app time until the first playing, non-looping source reaches its end, if any.
std::optional<double> next_end_in();

namespace detail {
// Plays the clip on a free channel for `owner`; the channel, or -1 when none could be had.
int play(const AudioClip& clip, bool loop, float volume, const AudioSource* owner);
// Acts on the channel only while `owner` still owns it (a finished channel may serve another).
void halt(int channel, const AudioSource* owner);
void set_volume(int channel, const AudioSource* owner, float volume);
void track(AudioSource* source);
void untrack(AudioSource* source);
}

}
