#pragma once
#include "engine/component.h"
#include "engine/resources.h"

#include <memory>

namespace engine {

// A sound (".ogg"). Its length is known from the file at once, even when no audio device is
// open; the samples are decoded (or, for a long sound, streamed) when a device that is heard
// first plays it.
class AudioClip : public Asset {
  public:
    static constexpr const char* extension = ".ogg";
    ~AudioClip() override;
    // Length in seconds.
    float length() const { return m_length; }
    // Decodes the samples now where a device that is heard will play them, so that the next
    // play() starts at once (a tap hands its sound to the mixer without decoding it). Does
    // nothing where nothing is heard, for a long clip (it streams), or once decoded.
    void prepare() const;

    struct Backend; // the platform's encoded file and, once played, its samples
    Backend* backend() const { return m_backend.get(); }
    // The audio layer that reads a sound makes its backend and says how to free it, so the
    // engine's core can hold clips without knowing the audio layer.
    using BackendPtr = std::unique_ptr<Backend, void (*)(Backend*)>;
    AudioClip(BackendPtr backend, float length);

  private:
    BackendPtr m_backend;
    float m_length = 0.0f;
};

// Plays a clip. Progress is kept in app time, so a clip counts as playing for exactly its length
// (or forever when looping) whether or not a device makes it heard. Volume changes apply at once
// to a playing sound.
class AudioSource : public Component {
  public:
    ~AudioSource() override;
    std::shared_ptr<AudioClip> clip;
    bool loop = false;
    bool play_on_awake = false;

    float volume() const { return m_volume; }
    void set_volume(float volume);
    void play();
    void stop();
    bool is_playing() const;
    // Seconds played since the last play(), wrapped when looping.
    float time() const;

    void awake() override;
    void on_destroy() override;

  private:
    float m_volume = 1.0f;
    double m_started_at = -1.0;
    int m_channel = -1;
};

} // namespace engine
