#pragma once
#include <engine/component.h>
#include <engine/handle.h>

#include <string>

namespace engine {
class Animator;
class Text;
} // namespace engine

// The credits panel, opened from the home screen. The back key or its close button plays the
// closing animation, whose end removes the panel.
class UICredits : public engine::Component {
  public:
    engine::Ref<engine::Text> _TxtTitle;
    engine::Ref<engine::Animator> _Anim;
    // Shows the short form of the asset licences, read from the resources when the panel opens.
    engine::Ref<engine::Text> _TxtLicenses;

    // Fills the fine print, and takes the back key and the number keys from the screen under
    // the panel while it is open.
    void awake() override;
    void update() override;

    void OnClickCloseMenu();
    // The app has one language, so there is nothing to switch.
    void SetLanguage() {}

    // The "Short form" section of a licence file's text as the panel shows it: each non-empty line
    // after its heading, up to the next heading, as a bullet; empty when there is no such section.
    static std::string ShortForm(const std::string& markdown);
};
