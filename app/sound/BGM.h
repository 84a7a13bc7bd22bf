#pragma once
#include <engine/component.h>
#include <engine/handle.h>

// The music object's component, listed before the object's audio source so that it wakes first.
// The first copy registers itself and stays alive across every
// scene load; the copy that a reloaded scene brings removes its own object, so the music plays on
// without a restart.
class BGM : public engine::Component {
  public:
    void awake() override;
    void on_destroy() override;

  private:
    static engine::Ref<BGM> _instance;
};
