/*
 * Leads from the opening to the hub, and from the ending to its results. OpeningSkip starts the
 * hub load with activation held back, counts frames until the opening's length is reached or
 * isSkip is set, swaps the opening for the replacement camera and then lets the hub in. EndingSkip
 * needs no routine: the prompt switches its two objects directly.
 */
#include "frame/services/OpeningSkip.h"

#include "engine/core/ComponentFields.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/sequence/SequencePlayer.h"
#include "frame/services/BasementScene.h"
#include "frame/services/SkipTip.h"

namespace game {
namespace {
const auto openingFields = engine::ComponentFields<OpeningSkip>("OpeningSkip")
    .Ref("timeline", &OpeningSkip::timeline)
    .Ref("replaceCamera", &OpeningSkip::replaceCamera);
const auto endingFields = engine::ComponentFields<EndingSkip>("EndingSkip")
    .Ref("ending", &EndingSkip::ending)
    .Ref("resultBoard", &EndingSkip::resultBoard);
}  // namespace


void OpeningSkip::Start() {
    if (replaceCamera) replaceCamera->SetActive(false);
    StartRoutine(LoadBasement());
    if (SkipTip* tip = GetComponentInChildren<SkipTip>(true)) {
        engine::Ref<OpeningSkip> self(this);
        tip->OnSkip.Connect([self] {
            if (self) self->isSkip = true;
        });
    }
}

engine::Routine OpeningSkip::LoadBasement() {
    BasementScene::SetWillShowIntro(true);
    operation_ = world().scenes().LoadSceneAsync(kHubScene);
    if (operation_) operation_->allowSceneActivation = false;
    // Without a timeline the length is 0, so the loop is passed over and only the load is waited
    // for.
    const double duration = timeline ? timeline->duration() : 0.0;
    double timer = 0;
    while (timer < duration) {
        timer += engine::Time::deltaTime();
        // A skip fills the timer, so the loop ends after one more frame.
        if (isSkip) timer = duration;
        co_await engine::NextFrame();
    }
    if (timeline) timeline->gameObject().SetActive(false);
    // Shown before the wait below, so it is already active if the load takes longer than the
    // opening.
    if (replaceCamera) replaceCamera->SetActive(true);
    while (operation_ && operation_->progress < 0.9f) co_await engine::NextFrame();
    if (operation_) operation_->allowSceneActivation = true;
}

void EndingSkip::Awake() {
    gameObject().SetActive(false);
    if (SkipTip* tip = GetComponentInChildren<SkipTip>(true)) {
        engine::Ref<EndingSkip> self(this);
        tip->OnSkip.Connect([self] {
            if (!self) return;
            if (self->ending) self->ending->SetActive(false);
            if (self->resultBoard) self->resultBoard->SetActive(true);
        });
    }
}

}  // namespace game
