#include "audio/audio_device.h"

#include "audio/audio_clip_backend.h"
#include "audio/ogg_length.h"
#include "engine/audio.h"
#include "engine/log.h"

#include "audio/mixer_library.h"
#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>
#ifndef __EMSCRIPTEN__
#include <thread>
#endif

namespace engine::audio {

namespace {

// One fixed output format: decoded clips stay valid when the output is closed and opened again.
constexpr int frequency = 48000;
constexpr Uint16 format = AUDIO_S16SYS;
constexpr int channels = 2;
constexpr int first_mix_channels = 32;
constexpr int max_mix_channels = 256;
// A sound at least this long streams from its file while it plays (the music): decoding it
// whole would hold up the frame that starts it and keep megabytes of samples.
constexpr double stream_from_seconds = 5.0;
// The output's buffer, smallest first: a sound waits at most one buffer to be heard (256 frames
// are 5.3 ms at 48 kHz). A device that refuses one size is asked for the next, and so is one
// that falls behind: this many buffers that came late make the output open again, larger, unless
// the output then kept up for a while (a moment of load long ago is forgotten).
constexpr int buffer_frames[] = {256, 512, 1024};
constexpr int late_buffers_to_grow = 3;
constexpr int on_time_seconds_to_forget = 5;
// SDL numbers opened outputs from 2 (1 is its legacy output), at most 16 at once.
constexpr SDL_AudioDeviceID first_device_id = 2, last_device_id = 17;

struct State {
    bool open = false;    // opened by the engine (or a test): heard, or silent
    bool audible = false; // on a device that is heard
    bool mixer = false;   // SDL_mixer's output is open: the device heard, or the dummy driver
    bool reported = false;
    bool reported_unpausable = false;
    // The mixer's SDL output, found when it opened (0 when it could not be told apart: then it
    // is never paused and the mixer's callbacks stay off).
    SDL_AudioDeviceID device = 0;
    bool running = false;

    // Guarded by the output's lock, under which the mixer calls channel_finished and
    // music_finished from its own thread.
    std::vector<const AudioSource*> owners; // per channel; null once it plays nothing of ours
    std::vector<int> volumes;               // per channel, 0..MIX_MAX_VOLUME
    const AudioSource* music_owner = nullptr;
    bool music_playing = false;
    int music_volume = 0;

    // The output falling behind, seen from the mixer's thread: a buffer mixed more than two
    // buffers' time after the one before means the device ran dry in between (an underrun).
    std::atomic<int> late{0};
    std::atomic<bool> watch_afresh{true}; // the next buffer starts the count anew (after a pause)
    Uint64 last_mixed = 0;                // the mixer's thread only
    detail::PaceWatch pace;               // the mixer's thread only

    // Main thread only.
    int buffer = 0;           // frames of the open output's buffer
    std::size_t smallest = 0; // the first of buffer_frames an opening asks for
    bool music_loop = false;
#ifndef __EMSCRIPTEN__
    // Takes SDL's audio down after an output did not open: its drivers' device-watching thread
    // takes up to a tenth of a second to stop, which is kept off the path to the first frame.
    std::thread releasing;
    // Opens the device ahead (open_ahead), while the window and its renderer start; waited for
    // by the first call that needs the output. Its outcome waits in `ahead_opened` until open()
    // takes it, with SDL's error (kept per thread) when it did not open. An SDL thread, so that
    // SDL frees what it keeps for the thread (its error text) when the thread ends.
    SDL_Thread* ahead = nullptr;
    std::optional<bool> ahead_opened;
    std::string ahead_error;
#endif
    Mix_Music* music = nullptr; // the stream playing or last played, freed on the main thread
    std::shared_ptr<const std::vector<unsigned char>> music_bytes; // what it streams from
    std::set<AudioSource*> sources;
    std::function<void(bool)> output_listener;
};

State& state() {
    // Never destroyed: a library may end the process with exit() while the app runs (Xlib does
    // when the display goes), and no static destructor may then act on engine state.
    static State* s = new State;
    return *s;
}

// SDL_mixer, once it is loaded: only called while its output is open (or to open it).
const MixerLibrary& mix() {
    return *mixer_library();
}

// Holds the mixer's output lock, the one its mixing (and so its callbacks) runs under.
class OutputLock {
  public:
    OutputLock()
        : m_device(state().device) {
        if (m_device)
            SDL_LockAudioDevice(m_device);
    }
    ~OutputLock() {
        if (m_device)
            SDL_UnlockAudioDevice(m_device);
    }
    OutputLock(const OutputLock&) = delete;
    OutputLock& operator=(const OutputLock&) = delete;

  private:
    SDL_AudioDeviceID m_device;
};

int mix_volume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

// Pauses the output while nothing that can be heard plays, and starts it again when something
// does. Called under the output lock.
void refresh_running(State& s) {
    if (!s.device)
        return;
    bool heard = s.music_owner && s.music_playing && s.music_volume > 0;
    for (std::size_t c = 0; c < s.owners.size() && !heard; ++c)
        heard = s.owners[c] && s.volumes[c] > 0;
    if (heard != s.running) {
        SDL_PauseAudioDevice(s.device, heard ? 0 : 1);
        s.running = heard;
        s.watch_afresh = true; // the time paused is no lateness
        if (s.output_listener)
            s.output_listener(heard);
    }
}

// From the mixer, under the output lock: a channel came to its end or was halted.
void SDLCALL channel_finished(int channel) {
    State& s = state();
    if (channel >= 0 && channel < static_cast<int>(s.owners.size()))
        s.owners[channel] = nullptr;
    refresh_running(s);
}

void SDLCALL music_finished() {
    State& s = state();
    s.music_playing = false;
    s.music_owner = nullptr;
    refresh_running(s);
}

// Waits for an earlier release of SDL's audio to finish: before SDL's audio starts again, and
// before the program ends.
void finish_release() {
#ifndef __EMSCRIPTEN__
    State& s = state();
    if (s.releasing.joinable())
        s.releasing.join();
#endif
}

// Waits for an opening begun ahead to come to its end. Every entry point that acts on the output
// calls it first; the mixer's own thread never does.
void settle_ahead() {
#ifndef __EMSCRIPTEN__
    State& s = state();
    if (s.ahead)
        SDL_WaitThread(std::exchange(s.ahead, nullptr), nullptr);
#endif
}

// Quits SDL's audio after a failed open, on a thread of its own where there are threads.
void release_audio() {
#ifndef __EMSCRIPTEN__
    State& s = state();
    finish_release();
    try {
        s.releasing = std::thread([] { SDL_QuitSubSystem(SDL_INIT_AUDIO); });
        return;
    } catch (const std::system_error&) {
        // No thread to be had: quit it here.
    }
#endif
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// From the mixer's thread, after each buffer is mixed: notes a buffer that came late.
void SDLCALL watch_output(void*, Uint8*, int) {
    State& s = state();
    const Uint64 now = SDL_GetPerformanceCounter();
    if (!s.watch_afresh.exchange(false) && s.last_mixed != 0) {
        const double gap =
            static_cast<double>(now - s.last_mixed) / static_cast<double>(SDL_GetPerformanceFrequency());
        switch (s.pace.note(gap, s.buffer, frequency)) {
        case detail::PaceWatch::Buffer::Late:
            s.late.fetch_add(1);
            break;
        case detail::PaceWatch::Buffer::LateOnesForgotten:
            s.late = 0;
            break;
        case detail::PaceWatch::Buffer::OnTime:
            break;
        }
    }
    s.last_mixed = now;
}

bool open_mixer() {
    State& s = state();
    finish_release();
    // SDL's audio first: its driver's look for devices then starts while the mixer loads.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return false;
    if (!mixer_library()) {
        release_audio();
        SDL_SetError("SDL_mixer could not be loaded");
        return false;
    }
    std::vector<bool> taken;
    for (SDL_AudioDeviceID id = first_device_id; id <= last_device_id; ++id)
        taken.push_back(SDL_GetAudioDeviceStatus(id) != SDL_AUDIO_STOPPED);
    s.buffer = 0;
    std::string error;
    for (std::size_t i = s.smallest; i < std::size(buffer_frames); ++i) {
        if (mix().OpenAudioDevice(frequency, format, channels, buffer_frames[i], nullptr, 0) == 0) {
            s.buffer = buffer_frames[i];
            break;
        }
        error = SDL_GetError();
    }
    if (!s.buffer) {
        release_audio();
        SDL_SetError("%s", error.c_str());
        return false;
    }
    // SDL_mixer does not say which output it opened: it is the one that was not open before.
    s.device = 0;
    for (SDL_AudioDeviceID id = first_device_id; id <= last_device_id && !s.device; ++id)
        if (!taken[id - first_device_id] && SDL_GetAudioDeviceStatus(id) != SDL_AUDIO_STOPPED)
            s.device = id;
    s.running = true; // the mixer starts its output
    mix().AllocateChannels(first_mix_channels);
    s.owners.assign(first_mix_channels, nullptr);
    s.volumes.assign(first_mix_channels, MIX_MAX_VOLUME);
    s.music_owner = nullptr;
    s.music_playing = false;
    s.late = 0;
    s.pace.restart();
    s.watch_afresh = true;
    mix().SetPostMix(watch_output, nullptr);
    if (!s.device) {
        if (!s.reported_unpausable)
            log::write("audio: cannot tell which output the mixer opened; it keeps running when silent");
        s.reported_unpausable = true;
        return true;
    }
    mix().ChannelFinished(channel_finished);
    mix().HookMusicFinished(music_finished);
    OutputLock lock;
    refresh_running(s);
    return true;
}

// Opens the mixer's output on the named audio driver, over whatever the environment asks for
// (an empty name leaves the choice to SDL). When it does not open, the log says
// "audio: <failed> (<SDL's error>), <outcome>".
bool open_mixer_on(const std::string& driver, std::string_view failed, std::string_view outcome) {
    if (!driver.empty())
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver.c_str(), SDL_HINT_OVERRIDE);
    const bool ok = open_mixer();
    if (!driver.empty())
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (!ok)
        log::write("audio: " + std::string(failed) + " (" + SDL_GetError() + "), " + std::string(outcome));
    return ok;
}

bool open_dummy() {
    // The dummy driver is never picked on its own; ask for it over whatever the environment says.
    return open_mixer_on("dummy", "the dummy audio driver did not open", "sounds are not decoded");
}

// Frees the stream once it has ended on its own (its end is seen on the mixer's thread, which
// must not free it).
void free_finished_music() {
    State& s = state();
    Mix_Music* music = nullptr;
    {
        OutputLock lock;
        if (!s.music || s.music_playing)
            return;
        music = s.music;
        s.music = nullptr;
    }
    mix().FreeMusic(music);
    s.music_bytes.reset();
}

void halt_music() {
    State& s = state();
    {
        OutputLock lock;
        if (s.music_playing)
            mix().HaltMusic(); // calls music_finished
        s.music_playing = false;
        s.music_owner = nullptr;
        refresh_running(s);
    }
    free_finished_music();
}

// What is wrong with the clip's file, read once per clip: every page's checksum is checked as
// the clip is first decoded or streamed (its length came from the first and last pages alone).
std::optional<std::string> damage_of(AudioClip::Backend& b) {
    if (b.pages_checked || !b.bytes)
        return std::nullopt;
    b.pages_checked = true;
    return ogg_damage(b.bytes->data(), b.bytes->size());
}

void tell_damage(const AudioClip::Backend& b, const std::optional<std::string>& damage) {
    if (damage)
        log::write_once(b.file,
                        "audio: " + b.file + " is damaged (" + *damage + "); only what decodes of it plays");
}

Mix_Chunk* decode(AudioClip::Backend& b) {
    if (!b.bytes)
        return nullptr;
    const auto damage = damage_of(b);
    SDL_RWops* rw = SDL_RWFromConstMem(b.bytes->data(), static_cast<int>(b.bytes->size()));
    // The stream is closed here, not by the mixer: it leaves it open when it does not know the
    // format.
    Mix_Chunk* chunk = rw ? mix().LoadWAV_RW(rw, 0) : nullptr;
    if (rw)
        SDL_RWclose(rw);
    if (!chunk)
        log::write_once(b.file, "audio: cannot decode " + b.file + " (" +
                                    (damage ? "damaged: " + *damage + "; " : "") + Mix_GetError() + ")");
    else
        tell_damage(b, damage); // a damaged stream may still decode in part: the sound is cut short
    return chunk;
}

// Decodes the clip whole unless it is decoded already or did not decode before.
void decode_once(AudioClip::Backend& b) {
    if (!b.chunk && !b.decode_failed) {
        b.chunk = decode(b);
        b.decode_failed = !b.chunk;
    }
}

// Starts the bytes as the mixer's one music stream, `position` seconds in; false when they do
// not stream. No other stream may be playing.
bool start_stream(std::shared_ptr<const std::vector<unsigned char>> bytes, bool loop, int volume,
                  const AudioSource* owner, double position = 0.0) {
    State& s = state();
    SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
    Mix_Music* music = rw ? mix().LoadMUS_RW(rw, 1) : nullptr;
    if (!music)
        return false;
    OutputLock lock;
    mix().VolumeMusic(volume);
    if (mix().PlayMusic(music, loop ? -1 : 0) != 0) {
        mix().FreeMusic(music);
        return false;
    }
    if (position > 0.0)
        mix().SetMusicPosition(position);
    s.music = music;
    s.music_bytes = std::move(bytes);
    s.music_loop = loop;
    s.music_owner = owner;
    s.music_playing = true;
    s.music_volume = volume;
    refresh_running(s);
    return true;
}

// Streams a long clip as the mixer's one music stream; music_channel, or -1 when the stream
// serves another source or the file does not stream.
int play_streamed(AudioClip::Backend& b, bool loop, int volume, const AudioSource* owner) {
    State& s = state();
    {
        OutputLock lock;
        if (s.music_owner && s.music_owner != owner)
            return -1;
    }
    halt_music();
    tell_damage(b, damage_of(b));
    return start_stream(b.bytes, loop, volume, owner) ? detail::music_channel : -1;
}

std::shared_ptr<const std::vector<unsigned char>> read_file(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in)
        return nullptr;
    const std::streamoff size = in.tellg();
    if (size < 0)
        return nullptr;
    auto bytes = std::make_shared<std::vector<unsigned char>>(static_cast<std::size_t>(size));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(bytes->data()), size))
        return nullptr;
    return bytes;
}

// Closes SDL_mixer's output. Closing waits for SDL's output thread to drain (a few buffers of
// time), which is why a silent run never opens one.
void close_mixer() {
    State& s = state();
    if (!s.mixer)
        return;
    halt_music();
    {
        OutputLock lock;
        mix().ChannelFinished(nullptr);
        mix().HookMusicFinished(nullptr);
        mix().SetPostMix(nullptr, nullptr);
    }
    mix().HaltChannel(-1);
    mix().CloseAudio();
    finish_release();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0)
        SDL_Quit();
    std::fill(s.owners.begin(), s.owners.end(), nullptr);
    if (s.running && s.output_listener)
        s.output_listener(false);
    s.device = 0;
    s.mixer = s.running = false;
}

} // namespace

void open_ahead() {
#ifndef __EMSCRIPTEN__
    State& s = state();
    if (s.open || s.mixer || s.ahead || s.ahead_opened)
        return;
    const auto opening = [](void*) -> int {
        State& s = state();
        const bool opened = open_mixer();
        s.ahead_error = opened ? std::string() : std::string(SDL_GetError());
        s.mixer = opened;
        s.ahead_opened = opened;
        return 0;
    };
    // Without a thread, open() opens it when it is called.
    s.ahead = SDL_CreateThread(opening, "audio open", nullptr);
#endif
}

void open(bool headless) {
    State& s = state();
    settle_ahead();
    if (s.open)
        return;
#ifndef __EMSCRIPTEN__
    const std::optional<bool> ahead = std::exchange(s.ahead_opened, std::nullopt);
#else
    const std::optional<bool> ahead;
#endif
    if (!headless) {
        bool opened = false;
        if (ahead) {
            opened = *ahead;
#ifndef __EMSCRIPTEN__
            if (!opened)
                SDL_SetError("%s", s.ahead_error.c_str());
#endif
        } else {
            // A dummy output opened to decode a clip gives way to the device.
            close_mixer();
            opened = open_mixer();
        }
        if (opened) {
            s.open = s.audible = s.mixer = true;
            log::write("audio: output of " + std::to_string(s.buffer) + " frames at " +
                       std::to_string(frequency) + " Hz");
            return;
        }
        if (!s.reported) {
            log::write(std::string("audio: no audio device (") + SDL_GetError() + "), running silent");
            s.reported = true;
        }
    }
    // Silent: sounds keep app time and clips know their lengths without any output.
    if (ahead && *ahead)
        close_mixer();
    s.open = true;
    s.audible = false;
}

void open_heard_dummy() {
    close();
    State& s = state();
    s.mixer = open_dummy();
    s.open = s.audible = s.mixer;
}

void close() {
    State& s = state();
    settle_ahead();
#ifndef __EMSCRIPTEN__
    s.ahead_opened.reset();
#endif
    close_mixer();
    finish_release();
    s.open = s.audible = false;
    s.smallest = 0; // an output opened afresh tries the smallest buffer again
}

void keep_up() {
#ifdef __EMSCRIPTEN__
    // A page mixes on its main thread, so a long frame (a grid being built) looks like an
    // underrun without being one; the browser sizes its own output, and opening it again there
    // only adds latency and drops the page's hold on its sound output.
#else
    settle_ahead();
    State& s = state();
    if (!s.mixer || !s.audible || s.late.load() < late_buffers_to_grow)
        return;
    std::size_t at = 0;
    while (at < std::size(buffer_frames) && buffer_frames[at] != s.buffer)
        ++at;
    if (at + 1 >= std::size(buffer_frames)) {
        s.late = 0; // already the largest
        return;
    }
    // Between effects only, since opening the output again would cut them; the music goes on
    // from where it was.
    struct Music {
        std::shared_ptr<const std::vector<unsigned char>> bytes;
        const AudioSource* owner = nullptr;
        int volume = 0;
        bool loop = false;
        double position = 0.0;
    } music;
    {
        OutputLock lock;
        if (std::any_of(s.owners.begin(), s.owners.end(), [](const AudioSource* o) { return o != nullptr; }))
            return;
        if (s.music && s.music_playing)
            music = {s.music_bytes, s.music_owner, s.music_volume, s.music_loop,
                     std::max(0.0, mix().GetMusicPosition(s.music))};
    }
    const int was = s.buffer;
    // The same driver again (the one the environment or a test chose).
    const char* current = SDL_GetCurrentAudioDriver();
    const std::string driver = current ? current : "";
    close_mixer();
    s.smallest = at + 1;
    s.mixer = open_mixer_on(driver, "the output fell behind and did not open again", "running silent");
    s.audible = s.mixer;
    if (!s.mixer)
        return;
    log::write("audio: the output of " + std::to_string(was) + " frames fell behind; now " +
               std::to_string(s.buffer) + " frames");
    if (!music.bytes)
        return;
    start_stream(std::move(music.bytes), music.loop, music.volume, music.owner, music.position);
#endif
}

int output_frames() {
    settle_ahead();
    return state().mixer ? state().buffer : 0;
}

bool is_open() {
    return state().open;
}
bool audible() {
    return state().audible;
}

void set_output_listener(std::function<void(bool running)> listener) {
    settle_ahead();
    OutputLock lock;
    state().output_listener = std::move(listener);
}

std::shared_ptr<AudioClip> load_clip_file(const std::filesystem::path& file) {
    AudioClip::BackendPtr backend(new AudioClip::Backend, [](AudioClip::Backend* b) { delete b; });
    backend->file = file.string();
    backend->bytes = read_file(file);
    if (!backend->bytes) {
        log::write_once(backend->file, "audio: cannot read " + backend->file);
        return nullptr;
    }
    if (const auto length = ogg_vorbis_length(backend->bytes->data(), backend->bytes->size()))
        return std::make_shared<AudioClip>(std::move(backend), static_cast<float>(*length));
    // Another format, or a stream whose length only decoding tells: decoded now, into the
    // mixer's format, so the mixer must be open.
    settle_ahead();
    State& s = state();
    if (!s.mixer)
        s.mixer = open_dummy();
    if (!s.mixer)
        return nullptr;
    backend->chunk = decode(*backend);
    if (!backend->chunk)
        return nullptr;
    int freq = frequency, chans = channels;
    Uint16 fmt = format;
    mix().QuerySpec(&freq, &fmt, &chans);
    const double bytes_per_second = static_cast<double>(freq) * chans * (SDL_AUDIO_BITSIZE(fmt) / 8);
    const float length =
        bytes_per_second > 0 ? static_cast<float>(backend->chunk->alen / bytes_per_second) : 0.0f;
    return std::make_shared<AudioClip>(std::move(backend), length);
}

std::optional<double> next_end_in() {
    std::optional<double> first;
    for (AudioSource* source : state().sources) {
        if (source->loop || !source->clip || !source->is_playing())
            continue;
        const double left = std::max(0.0, static_cast<double>(source->clip->length()) - source->time());
        if (!first || left < *first)
            first = left;
    }
    return first;
}

Status status() {
    settle_ahead();
    State& s = state();
    Status out;
    if (!s.mixer)
        return out;
    OutputLock lock;
    out.running = s.device ? SDL_GetAudioDeviceStatus(s.device) == SDL_AUDIO_PLAYING : true;
    for (std::size_t c = 0; c < s.owners.size(); ++c)
        if (s.owners[c] && mix().Playing(static_cast<int>(c)))
            ++out.channels_playing;
    out.streaming = s.music_playing && mix().PlayingMusic();
    return out;
}

namespace detail {

void prepare(const AudioClip& clip) {
    State& s = state();
    AudioClip::Backend* b = clip.backend();
    if (!s.audible || !s.mixer || !b || clip.length() >= stream_from_seconds)
        return;
    decode_once(*b);
}

int play(const AudioClip& clip, bool loop, float volume, const AudioSource* owner) {
    State& s = state();
    AudioClip::Backend* b = clip.backend();
    // Where nothing is heard a sound lives in app time alone: nothing to decode or mix.
    if (!s.audible || !s.mixer || !b)
        return -1;
    free_finished_music();
    const int vol = mix_volume(volume);
    if (clip.length() >= stream_from_seconds && b->bytes && !b->chunk)
        if (const int channel = play_streamed(*b, loop, vol, owner); channel != -1)
            return channel;
    decode_once(*b);
    if (!b->chunk)
        return -1;
    OutputLock lock;
    int channel = mix().PlayChannel(-1, b->chunk, loop ? -1 : 0);
    while (channel < 0 && static_cast<int>(s.owners.size()) < max_mix_channels) {
        // Every channel is busy: many effects at once. Make more rather than drop the sound.
        const int more = std::min(max_mix_channels, static_cast<int>(s.owners.size()) * 2);
        mix().AllocateChannels(more);
        s.owners.resize(more, nullptr);
        s.volumes.resize(more, MIX_MAX_VOLUME);
        channel = mix().PlayChannel(-1, b->chunk, loop ? -1 : 0);
    }
    if (channel < 0)
        return -1;
    if (channel >= static_cast<int>(s.owners.size())) {
        s.owners.resize(channel + 1, nullptr);
        s.volumes.resize(channel + 1, MIX_MAX_VOLUME);
    }
    // The lock is held, so the mixer mixes nothing of it before its volume is set.
    mix().Volume(channel, vol);
    s.owners[channel] = owner;
    s.volumes[channel] = vol;
    refresh_running(s);
    return channel;
}

void halt(int channel, const AudioSource* owner) {
    State& s = state();
    if (!s.mixer)
        return;
    if (channel == music_channel) {
        bool mine = false;
        {
            OutputLock lock;
            mine = s.music_owner == owner;
        }
        if (mine)
            halt_music();
        return;
    }
    OutputLock lock;
    if (channel < 0 || channel >= static_cast<int>(s.owners.size()) || s.owners[channel] != owner)
        return;
    mix().HaltChannel(channel); // calls channel_finished
    s.owners[channel] = nullptr;
    refresh_running(s);
}

void set_volume(int channel, const AudioSource* owner, float volume) {
    State& s = state();
    if (!s.mixer)
        return;
    const int vol = mix_volume(volume);
    OutputLock lock;
    if (channel == music_channel) {
        if (s.music_owner != owner)
            return;
        mix().VolumeMusic(vol);
        s.music_volume = vol;
    } else {
        if (channel < 0 || channel >= static_cast<int>(s.owners.size()) || s.owners[channel] != owner)
            return;
        mix().Volume(channel, vol);
        s.volumes[channel] = vol;
    }
    refresh_running(s);
}

PaceWatch::Buffer PaceWatch::note(double gap_seconds, int frames, int frequency) {
    if (gap_seconds > 2.0 * frames / frequency) {
        m_on_time_frames = 0;
        return Buffer::Late;
    }
    if ((m_on_time_frames += frames) < on_time_seconds_to_forget * frequency)
        return Buffer::OnTime;
    m_on_time_frames = 0;
    return Buffer::LateOnesForgotten;
}

void forget_no_device_reported() {
    state().reported = false;
}

void hold_output(double seconds) {
    settle_ahead();
    OutputLock lock;
    SDL_Delay(static_cast<Uint32>(seconds * 1000.0));
}

void track(AudioSource* source) {
    state().sources.insert(source);
}
void untrack(AudioSource* source) {
    state().sources.erase(source);
}

} // namespace detail

} // namespace engine::audio
