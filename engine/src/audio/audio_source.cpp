/*
 * Keeps a sound's time by the world's clock and treats the mixer as an optional extra. play()
 * stores the start in m_started_at and asks for a channel; is_playing() and time() work from that
 * start and the clip's length, so they answer the same when m_channel is -1 and nothing is mixed.
 * A negative start means stopped.
 */
#include "engine/audio.h"

#include "audio/audio_device.h"
#include "engine/object.h"
#include "engine/world.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
double app_time(const AudioSource& source) {
    return source.object().world().time();
}
} // namespace

AudioSource::~AudioSource() {
    audio::detail::halt(m_channel, this);
    audio::detail::untrack(this);
}

void AudioSource::set_volume(float volume) {
    m_volume = std::clamp(volume, 0.0f, 1.0f);
    // A muted sound may still sit in the mixer past its end in app time (a paused output does not
    // play it out); turned up again, it must not come back.
    if (m_channel != -1 && !is_playing()) {
        audio::detail::halt(m_channel, this);
        m_channel = -1;
    }
    audio::detail::set_volume(m_channel, this, m_volume);
}

void AudioSource::play() {
    audio::detail::halt(m_channel, this);
    m_channel = -1;
    if (!clip) {
        m_started_at = -1.0;
        return;
    }
    m_started_at = app_time(*this);
    m_channel = audio::detail::play(*clip, loop, m_volume, this);
    audio::detail::track(this);
}

void AudioSource::stop() {
    audio::detail::halt(m_channel, this);
    m_channel = -1;
    m_started_at = -1.0;
}

bool AudioSource::is_playing() const {
    if (m_started_at < 0.0 || !clip)
        return false;
    if (loop)
        return true;
    return app_time(*this) - m_started_at < clip->length();
}

float AudioSource::time() const {
    if (m_started_at < 0.0 || !clip)
        return 0.0f;
    // A 2-second clip started at 10.0 and asked at 15.5 gives 1.5 when looping (5.5 modulo 2) and
    // 2.0 when not. A zero length skips the modulo, which would give NaN.
    const double t = app_time(*this) - m_started_at;
    if (loop && clip->length() > 0.0f)
        return static_cast<float>(std::fmod(t, static_cast<double>(clip->length())));
    return static_cast<float>(std::min(t, static_cast<double>(clip->length())));
}

void AudioSource::awake() {
    if (play_on_awake && clip)
        play();
}

void AudioSource::on_destroy() {
    stop();
}

} // namespace engine
