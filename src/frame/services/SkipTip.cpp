/*
 * Shows a skip prompt for a short while after a button press, and raises OnSkip when the player
 * confirms. Skip is reached from two sides: the cancel button that Update polls, and the click
 * component that Awake puts on the prompt. Both rest on lastTime, from which Update decides
 * whether the prompt is up.
 */
#include "frame/services/SkipTip.h"

#include "engine/core/ComponentFields.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/InputManager.h"
#include "engine/input/InputPlayer.h"
#include "engine/ui/UIText.h"
#include "engine/ui/PointerEvents.h"

namespace game {
namespace {
const auto fields = engine::ComponentFields<SkipTip>("SkipTip")
    .Ref("tipGameObject", &SkipTip::tipGameObject)
    .Ref("tipImage", &SkipTip::tipImage)
    .Ref("tipTextGameObject", &SkipTip::tipTextGameObject)
    .Ref("tipText", &SkipTip::tipText)
    .Ref("phoneTip", &SkipTip::phoneTip);
}  // namespace

namespace {

// Beside the prompt's menu button, which shows the press: a click skips.
class SkipClick : public engine::Component, public engine::IPointerClickHandler {
public:
    engine::Ref<SkipTip> tip;
    void OnPointerClick(engine::PointerEventData&) override {
        if (tip) tip->Skip();
    }
};

void Show(const engine::Ref<engine::GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

}  // namespace

void SkipTip::Awake() {
    if (!tipGameObject) return;
    tipGameObject->AddComponent<SkipClick>()->tip = engine::Ref<SkipTip>(this);
    tipGameObject->SetActive(false);
}

void SkipTip::Update() {
    engine::InputManager& input = world().Singleton<engine::InputManager>();
    if (!input.isReady()) return;
    const float now = engine::Time::time();
    const bool anyKey = input.GetAnyButtonDown();
    // A press at 10 s keeps the prompt up until 12 s; another at 11.5 s moves the end to 13.5 s.
    if (now < lastTime + kShowSeconds) {
        if (tipText) tipText->gameObject().SetActive(false);
        Show(tipTextGameObject, false);
        Show(phoneTip, true);
        Show(tipGameObject, true);
        // Cancel is looked at only while the prompt is up, so a first press of it skips nothing.
        for (engine::InputPlayer* p : input.GetPlayers(false))
            if (p->GetButtonDown("UICancel")) {
                Skip();
                return;
            }
        if (anyKey) lastTime = now;
    } else {
        Show(tipGameObject, false);
        if (anyKey) lastTime = now;
    }
}

void SkipTip::Skip() {
    // Raised before the object is deactivated, so listeners run while it is still active.
    OnSkip.Raise();
    gameObject().SetActive(false);
}

}  // namespace game
