/*
 * Shows the queued tips page by page and leaves for the hub when none is left. The queue is static
 * and is filled before the scene loads. Init wires the buttons and calls ShowNext, which takes the
 * head off the queue, shows its page and starts the close timer. A button or a valid submit calls
 * FadeOut, whose completion calls ShowNext again.
 */
#include "ui/TipScene.h"

#include <algorithm>

#include "engine/core/ComponentFields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/scene/ElementData.h"
#include "engine/scene/UILayout.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UIGraphic.h"
#include "engine/ui/UITweens.h"
#include "frame/GameManager.h"
#include "frame/LogicManager.h"
#include "frame/ports/ISceneStorageManager.h"
#include "frame/services/SceneTransition.h"
#include "ui/HBButton.h"

namespace game {
namespace {

// The spellings that page data must use, matched exactly.
const std::pair<const char*, TipType> kTypeNames[] = {
    {"HardModeOpen", TipType::HardModeOpen},
    {"HardModeMore", TipType::HardModeMore},
    {"BossRushOpen", TipType::BossRushOpen},
};

const auto fields = engine::ComponentFields<TipScene>("TipScene");

// Each child of "Pages" is a page whose data names its type and whose
// "Close" child is its button; the cover is "Fade".
const engine::UILayoutRegistration layout("UI/TipScene", [](engine::UILayout& l) {
    auto* w = l.root().GetComponent<TipScene>();
    if (!w) w = l.root().AddComponent<TipScene>();
    w->fadeOutBg = l.FindRef<engine::UIGraphic>("Fade");
    engine::GameObject* pages = l.Find("Pages");
    if (!pages) return;
    for (engine::Transform* child : pages->transform().children()) {
        engine::GameObject& page = child->gameObject();
        const auto& data = engine::ElementData::Of(page);
        auto type = data.find("type");
        // An absent type, one that is not a string and an unknown name all give the table's end,
        // so one test below handles the three.
        const auto* named = type != data.end() && type->is_string()
                                ? std::find_if(std::begin(kTypeNames), std::end(kTypeNames),
                                               [&](const auto& n) { return *type == n.first; })
                                : std::end(kTypeNames);
        if (named == std::end(kTypeNames)) {
            engine::Log::Error("{}: page '{}' names no tip type (\"data\": {{\"type\": \"HardModeOpen\"}})",
                               l.source(), page.name());
            continue;
        }
        w->tipConfigs.push_back({named->second, engine::MakeRef(&page),
                                 l.FindRef<HBButton>("Pages/" + page.name() + "/Close")});
    }
});

}  // namespace

void TipScene::Load() {
    static const std::string kScene = "TipScene";
    if (ISceneStorageManager* storage = ISceneStorageManager::SharedInstance()) {
        storage->LoadNewScene(kScene, nullptr);
        return;
    }
    if (SceneTransition* fade = SceneTransition::Instance()) fade->LoadScene(kScene);
}

void TipScene::Init() {
    UIBase::Init();
    for (Tip& tip : tipConfigs)
        if (tip.button) tip.button->OnClick.AddListener([self = engine::MakeRef(this)] {
            if (self) self->FadeOut();
        });
    // Comes after the wiring, because an empty queue leaves the scene right here.
    ShowNext();
}

void TipScene::OnUISubmit() {
    if (isCloseValid) FadeOut();
}

void TipScene::ShowNext() {
    // Goes round again only when the head has no page; a shown page returns from inside the loop.
    while (!tips.empty()) {
        // Lets FadeOut work for the new page. When the queue is already empty this is not reached,
        // so after a fade the flag stays set and further closes are ignored while the hub loads.
        isFading = false;
        for (Tip& tip : tipConfigs)
            if (tip.go) tip.go->SetActive(false);
        if (fadeOutBg) fadeOutBg->SetColor({0, 0, 0, 0});
        // Copied before the erase, which moves the remaining entries down.
        const TipType head = tips.front();
        tips.erase(tips.begin());
        auto page = std::find_if(tipConfigs.begin(), tipConfigs.end(),
                                 [&](const Tip& t) { return t.type == head && t.go; });
        if (page == tipConfigs.end()) continue;
        page->go->SetActive(true);
        // A page closed early must not let its timer open the next page's close.
        delayClose_.Stop();
        delayClose_ = StartRoutine(DelayClose());
        return;
    }
    if (auto* logic = GameManager::GetManager<LogicManager>()) logic->BackToBasement();
}

engine::Routine TipScene::DelayClose() {
    isCloseValid = false;
    // Real time, so a stopped game clock cannot keep the page from becoming closable.
    co_await engine::WaitForSecondsRealtime(kCloseDelay);
    isCloseValid = true;
}

void TipScene::FadeOut() {
    // A second click during the fade would otherwise lead to two ShowNext calls and skip a page.
    if (isFading) return;
    isFading = true;
    if (!fadeOutBg) {
        ShowNext();
        return;
    }
    engine::Tweens::ColorTo(*fadeOutBg, {0, 0, 0, 1}, kFadeSeconds).SetUpdate(true).OnComplete([self = engine::MakeRef(this)] {
        if (self) self->ShowNext();
    });
}

std::vector<TipType> TipsAfterWin(int degree, int passCount) {
    if (passCount != 1) return {};
    switch (degree) {
        case 0: return {TipType::HardModeOpen};
        // Both go into the queue in this order, so the hard-mode page is shown before the boss
        // rush page.
        case 3: return {TipType::HardModeMore, TipType::BossRushOpen};
        case 6: return {TipType::HardModeMore};
        default: return {};
    }
}

}  // namespace game
