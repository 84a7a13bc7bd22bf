#include "sound/SoundManager.h"

#include "state/Const.h"
#include "state/Game.h"

#include <engine/app.h>
#include <engine/audio.h>
#include <engine/engine.h>
#include <engine/object.h>
#include <engine/prefs.h>
#include <engine/resources.h>
#include <engine/world.h>

// Never destroyed: the effects are let go before the engine stops (main), and an exit() from
// inside a library while the app runs finds nothing here to free against a closed mixer.
std::array<std::shared_ptr<engine::AudioClip>, SoundManager::MAX>& SoundManager::_AudioClip =
    *new std::array<std::shared_ptr<engine::AudioClip>, SoundManager::MAX>{};

namespace {

// Resource paths of the clip table, by SoundType.
constexpr std::array<const char*, SoundManager::MAX> clip_paths{
    "Sounds/dufus_cartoon_mallet_melody",      "Sounds/click4", "Sounds/Correct", "Sounds/Wrong",
    "Sounds/stadium_soccer_crowd_short_cheer",
};

} // namespace

void SoundManager::Init() {
    for (std::size_t i = 0; i < clip_paths.size(); ++i)
        _AudioClip[i] = engine::load<engine::AudioClip>(clip_paths[i]);
    InitSoundEffect();
    // The home screen offers a music switch, which acts on the music object: it is found and set
    // up here, once, together with the clips.
    InitBGMusic();
    if (const engine::Engine* running = engine::Engine::current())
        _ReadAloudForRun = running->options().read_aloud;
    Game::instance->SetIsSoundInit(true);
}

void SoundManager::InitSoundEffect() {
    // Anything stored other than 1 means off, and is written back as 0; a first run stores 1.
    if (engine::prefs::has_key(Const::KEY_SOUND_EFFECT) &&
        engine::prefs::get_int(Const::KEY_SOUND_EFFECT) != 1) {
        engine::prefs::set_int(Const::KEY_SOUND_EFFECT, 0);
        _SoundEffect = 0.0f;
    } else {
        engine::prefs::set_int(Const::KEY_SOUND_EFFECT, 1);
        _SoundEffect = 1.0f;
    }
}

std::shared_ptr<engine::AudioClip> SoundManager::GetSound(SoundType type) const {
    return GetSound(static_cast<int>(type));
}

std::shared_ptr<engine::AudioClip> SoundManager::GetSound(int type) const {
    if (type < 0 || type >= MAX)
        return nullptr;
    return _AudioClip[static_cast<std::size_t>(type)];
}

void SoundManager::PlayAudioClip(const std::string& path) {
    // A card's word said on a press, right after its caption was read aloud, is heard alone: one
    // voice at a time, never the same word twice over itself.
    if (PlayAudioClip(engine::load<engine::AudioClip>(path), engine::app::main_camera_position(),
                      _SoundEffect))
        StopCaption();
}

void SoundManager::PlayAudioClip(SoundType type) {
    PlayAudioClip(GetSound(type), engine::app::main_camera_position(), _SoundEffect);
}

void SoundManager::PlayAudioClip(int type) {
    PlayAudioClip(GetSound(type), engine::app::main_camera_position(), _SoundEffect);
}

engine::AudioSource* SoundManager::PlayAudioClip(std::shared_ptr<engine::AudioClip> clip,
                                                 engine::Vec2 position, float volume,
                                                 const std::string& name) {
    // The effect switch silences effects through a volume of 0.
    if (!(volume > 0.0f))
        return nullptr;
    // Without a clip there is nothing to hear and no length to remove the object by.
    if (!clip)
        return nullptr;
    engine::Object& effect = engine::create_object(name);
    // Persistent, so that a click goes on through the scene load that the same tap asks for.
    engine::dont_destroy_on_load(effect);
    effect.set_position(position);
    auto& source = effect.add_component<engine::AudioSource>();
    const float length = clip->length();
    source.clip = std::move(clip);
    source.set_volume(volume);
    source.play();
    engine::destroy(effect, length);
    return &source;
}

void SoundManager::PrepareAudioClip(const std::string& path) {
    if (!(_SoundEffect > 0.0f)) {
        _Prepared.reset();
        return;
    }
    _Prepared = engine::load<engine::AudioClip>(path);
    if (_Prepared)
        _Prepared->prepare();
}

void SoundManager::PrepareAudioClip(SoundType type) {
    if (const std::shared_ptr<engine::AudioClip> clip = GetSound(type); clip && _SoundEffect > 0.0f)
        clip->prepare();
}

void SoundManager::InitBGMusic() {
    engine::Object* music = engine::find("BGM");
    _BGM = music ? music->handle() : engine::ObjectHandle{};
    engine::AudioSource* source = music ? music->get_component<engine::AudioSource>() : nullptr;
    if (source) {
        source->clip = GetSound(BACKGROUND);
        source->set_volume(_BGVolume);
    }
    // The switch is stored even in a scene without music, so that it reads the same everywhere.
    if (engine::prefs::has_key(Const::KEY_BG_MUSIC)) {
        if (source)
            source->set_volume(engine::prefs::get_int(Const::KEY_BG_MUSIC) == 1 ? _BGVolume : 0.0f);
    } else {
        engine::prefs::set_int(Const::KEY_BG_MUSIC, 1);
    }
    if (!source)
        return;
    source->play();
    engine::dont_destroy_on_load(*music);
}

void SoundManager::SetBGMusic() {
    const bool on = engine::prefs::get_int(Const::KEY_BG_MUSIC) != 1;
    engine::prefs::set_int(Const::KEY_BG_MUSIC, on ? 1 : 0);
    if (engine::Object* music = _BGM.get())
        if (auto* source = music->get_component<engine::AudioSource>())
            source->set_volume(on ? _BGVolume : 0.0f);
}

void SoundManager::SetSoundEffect() {
    const bool on = engine::prefs::get_int(Const::KEY_SOUND_EFFECT) != 1;
    engine::prefs::set_int(Const::KEY_SOUND_EFFECT, on ? 1 : 0);
    _SoundEffect = on ? 1.0f : 0.0f;
}

bool SoundManager::IsBGMusicOn() const {
    return engine::prefs::get_int(Const::KEY_BG_MUSIC) == 1;
}

bool SoundManager::IsSoundEffectOn() const {
    return engine::prefs::get_int(Const::KEY_SOUND_EFFECT) == 1;
}

bool SoundManager::IsReadAloudOn() const {
    return _ReadAloudForRun || engine::prefs::get_int(Const::KEY_READ_ALOUD) == 1;
}

void SoundManager::SetReadAloud() {
    const bool on = !IsReadAloudOn();
    _ReadAloudForRun = false;
    engine::prefs::set_int(Const::KEY_READ_ALOUD, on ? 1 : 0);
    if (!on)
        StopCaption();
}

void SoundManager::StopCaption() {
    if (engine::Object* caption = _Caption.get()) {
        if (auto* source = caption->get_component<engine::AudioSource>())
            source->stop();
        engine::destroy(*caption);
    }
}

void SoundManager::PlayCaption(const std::string& path) {
    if (IsReadAloudOn())
        SayWord(path);
}

void SoundManager::SayWord(const std::string& path) {
    std::shared_ptr<engine::AudioClip> clip = engine::load<engine::AudioClip>(path);
    if (!clip)
        return;
    // One caption at a time: the one still being read stops here. Like an effect, it goes on
    // through the scene load that a key may start right after it; its volume is its own.
    StopCaption();
    if (engine::AudioSource* source = PlayAudioClip(std::move(clip), engine::app::main_camera_position(),
                                                    1.0f, Const::OBJECT_NAME_CAPTION_AUDIO))
        _Caption = source->object().handle();
}
