/*
 * Lets the prompt be answered once: both buttons and the back key go through the _closing flag,
 * which is set before the click sound, the store link or the closing animation starts.
 */
#include "screens/UIRateUs.h"

#include "sound/SoundManager.h"
#include "state/Const.h"
#include "state/Game.h"

#include <engine/anim.h>
#include <engine/app.h>
#include <engine/input.h>
#include <engine/prefs.h>
#include <engine/registry.h>

namespace {
const bool registered = [] {
    engine::Registry::instance()
        .add<UIRateUs>("UIRateUs")
        .field("anim", &UIRateUs::anim)
        .handler("OnClickClose", &UIRateUs::OnClickClose)
        .handler("OnClickOK", &UIRateUs::OnClickOK);
    return true;
}();
}

void UIRateUs::awake() {
    engine::input::add_panel(handle());
}

void UIRateUs::update() {
    if (engine::input::back_key_down())
        OnClickClose();
}

void UIRateUs::OnClickClose() {
    if (_closing)
        return;
    _closing = true;
    Game::instance->GetSoundManager().PlayAudioClip(SoundManager::CLICK);
    anim->set_bool(Const::ANIM_POPUP_CLOSE, true);
}

void UIRateUs::OnClickOK() {
    if (_closing)
        return;
    _closing = true;
    Game::instance->GetSoundManager().PlayAudioClip(SoundManager::CLICK);
    // Written on OK alone, so a prompt that was merely closed leaves this key as it was.
    engine::prefs::set_int(Const::KEY_ALREADY_RATE_US, 1);
    engine::app::open_url(Const::URL_RATE_US_AOS);
    anim->set_bool(Const::ANIM_POPUP_CLOSE, true);
}
