#include "hud/UIPackBuffShow.h"

#include "creatures/BuffWeapon.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/scene/UILayout.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "engine/ui/UITweens.h"

namespace game {
namespace {

// The level-up panel: its root hides itself (DelayHideObject in the layout
// file), which hands it back to its pool; the card view sits on its back.
const engine::UILayoutRegistration levelUp("UI/PanelWeaponBuffLevelUp", [](engine::UILayout& layout) {
    auto* show = layout.Find("Back") ? layout.Find("Back")->AddComponent<UIPackBuffShow>() : nullptr;
    if (!show) return;
    show->buffImages = {layout.FindRef<engine::UIImage>("Back/Card")};
    show->levelText = layout.FindRef<engine::UIText>("Back/Level");
    show->lockGO = layout.FindObjectRef("Back/Card/Lock");
});

// The card view of the pack page's cells: the picture, three level marks
// ("Levels/Lv1".."Lv3") and the lock over the picture.
const engine::UILayoutRegistration packView("UI/Pack/BuffShow", [](engine::UILayout& layout) {
    auto* show = layout.root().AddComponent<UIPackBuffShow>();
    show->buffImages = {layout.FindRef<engine::UIImage>("Card")};
    for (int k = 1; k <= BuffAddWeaponBuff::kMaxLevel; ++k)
        show->levelGOs.push_back(layout.FindObjectRef("Levels/Lv" + std::to_string(k)));
    show->lockGO = layout.FindObjectRef("Lock");
});

}  // namespace

void UIPackBuffShow::Awake() {
    engine::CanvasGroup* group = gameObject().GetComponent<engine::CanvasGroup>();
    if (!group) group = gameObject().AddComponent<engine::CanvasGroup>();
    canvasGroup = engine::MakeRef(group);
}

void UIPackBuffShow::UpdateView(const std::string& className, int level, bool isLock) {
    std::optional<std::string> sprite;
    if (!className.empty()) sprite = BuffAddWeaponBuff::GetSprite(className);  // logs a missing picture
    for (const engine::Ref<engine::UIImage>& ref : buffImages) {
        engine::UIImage* image = ref.get();
        if (!image) continue;
        if (sprite) image->SetPicture(*sprite);
        else image->SetLook(std::shared_ptr<const engine::Look>());
    }
    for (size_t k = 0; k < levelGOs.size(); ++k)
        if (engine::GameObject* mark = levelGOs[k].get()) mark->SetActive(!className.empty() && level == int(k) + 1);
    if (engine::UIText* text = levelText.get()) text->SetText(LevelMark(level));
    if (engine::GameObject* lock = lockGO.get()) lock->SetActive(isLock);
}

void UIPackBuffShow::Twinkle(bool value) {
    engine::CanvasGroup* group = canvasGroup.get();
    if (!group) return;
    twinkle_.Kill();
    if (!value) {
        group->SetAlpha(1);
        return;
    }
    twinkle_ = engine::Tweens::Fade(*group, 0, kTwinkleSeconds).SetLoops(-1, engine::LoopType::Yoyo).SetUpdate(true);
}

}  // namespace game
