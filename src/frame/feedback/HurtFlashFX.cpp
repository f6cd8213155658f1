/*
 * One sequence is built in Awake and replayed at each enable; hiding the object at its end lets
 * the next activation trigger OnEnable again. With the defaults it lasts 0.16 seconds.
 */
#include "frame/feedback/HurtFlashFX.h"

#include "engine/core/ComponentFields.h"
#include "engine/core/GameObject.h"

namespace game {
namespace {
const auto fields = engine::ComponentFields<HurtFlashFX>("HurtFlashFX")
    .Ref("flash", &HurtFlashFX::flash)
    .Float("duration", &HurtFlashFX::duration)
    .Float("value", &HurtFlashFX::value);
}  // namespace

void HurtFlashFX::Awake() {
    engine::Renderer* r = flash.get();
    if (!r) return;
    r->SetAlpha(0);
    engine::Ref<HurtFlashFX> self(this);
    fade = engine::Tweens::NewSequence(&gameObject());
    fade.Append(engine::Tweens::Fade(*r, value, duration))
        .Append(engine::Tweens::Fade(*r, 0, duration))
        .AppendCallback([self] {
            if (self) self->gameObject().SetActive(false);
        });
    fade.Pause();
}

void HurtFlashFX::OnEnable() {
    // Without a renderer Awake built no sequence, so there is nothing to restart.
    if (fade.state()) fade.Restart();
}

}  // namespace game
