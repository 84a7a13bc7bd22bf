#include "audio/audio_device.h"

#include "audio/audio_clip_backend.h"
#include "engine/audio.h"
#include "engine/log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace engine::audio {

namespace {

// One fixed output format: decoded clips stay valid when the output is closed and opened again.
constexpr int frequency = 48000;
constexpr Uint16 format = AUDIO_S16SYS;
constexpr int channels = 2;
constexpr int first_mix_channels = 32;
constexpr int max_mix_channels = 256;

struct State {
    bool open = false;
    bool audible = false;
    bool on_demand = false; // opened silent by a clip load, not by the engine
    bool reported = false;
    std::vector<const AudioSource*> owners;
    std::set<AudioSource*> sources;
};

State& state() {
    static State s;
    return s;
}

bool open_mixer() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return false;
    if (Mix_OpenAudioDevice(frequency, format, channels, 1024, nullptr, 0) != 0) {
        const std::string error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        SDL_SetError("%s", error.c_str());
        return false;
    }
    Mix_AllocateChannels(first_mix_channels);
    state().owners.assign(first_mix_channels, nullptr);
    return true;
}

bool open_dummy() {
    // The dummy driver is never picked on its own; ask for it over whatever the environment says.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    const bool ok = open_mixer();
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (!ok)
        log::write(std::string("audio: the dummy audio driver did not open (") + SDL_GetError() +
                   "), sounds are not decoded");
    return ok;
}

}

void open(bool headless) {
    State& s = state();
    if (s.open) {
        if (headless || s.audible || !s.on_demand)
            return;
        close();
    }
    s.on_demand = false;
    if (!headless) {
        if (open_mixer()) {
            s.open = s.audible = true;
            return;
        }
        if (!s.reported) {
            log::write(std::string("audio: no audio device (") + SDL_GetError() + "), running silent");
            s.reported = true;
        }
    }
    s.open = open_dummy();
    s.audible = false;
}

void close() {
    State& s = state();
    if (!s.open)
        return;
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0)
        SDL_Quit();
    std::fill(s.owners.begin(), s.owners.end(), nullptr);
    s.open = s.audible = s.on_demand = false;
}

bool is_open() {
    return state().open;
}
bool audible() {
    return state().audible;
}

std::shared_ptr<AudioClip> load_clip_file(const std::filesystem::path& file) {
    State& s = state();
    if (!s.open) {
        open(true);
        s.on_demand = s.open;
    }
    if (!s.open)
        return nullptr;
    SDL_RWops* rw = SDL_RWFromFile(file.string().c_str(), "rb");
    // The stream is closed here, not by the mixer: it leaves it open when it does not know the
    // format.
    Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 0) : nullptr;
    if (rw)
        SDL_RWclose(rw);
    if (!chunk) {
        log::write("audio: cannot decode " + file.string() + " (" + Mix_GetError() + ")");
        return nullptr;
    }
    int freq = frequency, chans = channels;
    Uint16 fmt = format;
    Mix_QuerySpec(&freq, &fmt, &chans);
    const double bytes_per_second = static_cast<double>(freq) * chans * (SDL_AUDIO_BITSIZE(fmt) / 8);
    const float length = bytes_per_second > 0 ? static_cast<float>(chunk->alen / bytes_per_second) : 0.0f;
    auto backend = std::make_unique<AudioClip::Backend>();
    backend->chunk = chunk;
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

namespace detail {

int play(const AudioClip& clip, bool loop, float volume, const AudioSource* owner) {
    State& s = state();
    if (!s.open || !clip.backend() || !clip.backend()->chunk)
        return -1;
    int channel = Mix_PlayChannel(-1, clip.backend()->chunk, loop ? -1 : 0);
    while (channel < 0 && static_cast<int>(s.owners.size()) < max_mix_channels) {
        // Every channel is busy: many effects at once. Make more rather than drop the sound.
        const int more = std::min(max_mix_channels, static_cast<int>(s.owners.size()) * 2);
        Mix_AllocateChannels(more);
        s.owners.resize(more, nullptr);
        channel = Mix_PlayChannel(-1, clip.backend()->chunk, loop ? -1 : 0);
    }
    if (channel < 0)
        return -1;
    if (channel >= static_cast<int>(s.owners.size()))
        s.owners.resize(channel + 1, nullptr);
    s.owners[channel] = owner;
    Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    return channel;
}

void halt(int channel, const AudioSource* owner) {
    State& s = state();
    if (!s.open || channel < 0 || channel >= static_cast<int>(s.owners.size()) || s.owners[channel] != owner)
        return;
    Mix_HaltChannel(channel);
    s.owners[channel] = nullptr;
}

void set_volume(int channel, const AudioSource* owner, float volume) {
    State& s = state();
    if (!s.open || channel < 0 || channel >= static_cast<int>(s.owners.size()) || s.owners[channel] != owner)
        return;
    Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

void track(AudioSource* source) {
    state().sources.insert(source);
}
void untrack(AudioSource* source) {
    state().sources.erase(source);
}

}

}
