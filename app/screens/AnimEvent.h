#pragma once
#include <engine/component.h>

// Lets a panel's closing animation remove the whole panel: the animation plays on a child of the
// panel, and its last event calls DestroyParent on that child.
class AnimEvent : public engine::Component {
  public:
    void DestroyParent();
};
