#pragma once
#include <engine/handle.h>
#include <engine/math.h>

#include <array>
#include <memory>
#include <string>

namespace engine {
class AudioClip;
class AudioSource;
} // namespace engine

// Plays the app's short sounds (clicks, answer sounds, applause, spoken words) and keeps the two
// persisted sound switches. Owned by the application state; the clip table is shared.
class SoundManager {
  public:
    enum SoundType { BACKGROUND = 0, CLICK = 1, CORRECT = 2, WRONG = 3, CROWD_APPLAUSE = 4, MAX = 5 };

    // The music object, found by name the first time the clips are loaded; empty until then.
    engine::ObjectHandle _BGM;

    // The effect clips by SoundType, filled by Init(); a slot stays empty when its file is missing.
    static std::array<std::shared_ptr<engine::AudioClip>, MAX>& _AudioClip;

    // Loads the effect clips, applies the stored effect switch, sets up the music object, and
    // marks the state's sounds as loaded.
    void Init();

    // Plays the clip at a resource path as an effect (the spoken word of a card); a caption still
    // being read aloud stops for it.
    void PlayAudioClip(const std::string& path);
    void PlayAudioClip(SoundType type);
    void PlayAudioClip(int type);
    // Plays one effect on its own persistent object (named `name`), removed after the clip's
    // length. Plays and creates nothing when the volume is not above 0 or there is no clip.
    // Returns the playing source (transient: do not keep it), or nullptr.
    engine::AudioSource* PlayAudioClip(std::shared_ptr<engine::AudioClip> clip, engine::Vec2 position,
                                       float volume, const std::string& name = "EffectAudio");

    // Readies the clip at a resource path (or of a slot) to be played at once: decoded now and,
    // for a path, kept until the next call, so that PlayAudioClip() of it hands it to the mixer
    // without reading or decoding anything. Nothing is kept while the effects are off.
    void PrepareAudioClip(const std::string& path);
    void PrepareAudioClip(SoundType type);

    // Toggle the music (muted by volume, never stopped) and the effects, and store the switch.
    void SetBGMusic();
    void SetSoundEffect();

    // Whether the stored switches are on (what the home screen's switches show).
    bool IsBGMusicOn() const;
    bool IsSoundEffectOn() const;

    // The read-aloud switch: on when stored as 1, or for the whole run with --read-aloud until
    // the switch is used. It is a switch of its own: the sound effects switch does not silence
    // the captions, and the captions are read at full volume.
    bool IsReadAloudOn() const;
    // Toggles it and stores it.
    void SetReadAloud();
    // Reads a caption aloud from the recording at a resource path: the caption still playing
    // stops, so only one is ever heard. Does nothing while read-aloud is off or the path holds no
    // recording.
    void PlayCaption(const std::string& path);
    // Says a word that is itself the question (listen and find) from the recording at a resource
    // path, as a caption is read: one at a time, at full volume, and whatever the read-aloud and
    // effect switches say, since without it there is nothing to answer.
    void SayWord(const std::string& path);

  private:
    void InitSoundEffect();
    void StopCaption();
    void InitBGMusic();
    std::shared_ptr<engine::AudioClip> GetSound(SoundType type) const;
    std::shared_ptr<engine::AudioClip> GetSound(int type) const;

    float _BGVolume = 0.1f;
    float _SoundEffect = 1.0f;
    // --read-aloud: on for this run until the switch is used.
    bool _ReadAloudForRun = false;
    // The caption being read, on its own "CaptionAudio" object.
    engine::ObjectHandle _Caption;
    // The clip PrepareAudioClip(path) readied last.
    std::shared_ptr<engine::AudioClip> _Prepared;
};
