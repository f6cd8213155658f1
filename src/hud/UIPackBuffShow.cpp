#include "hud/UIPackBuffShow.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Look.h"
#include "engine/scene/UILayout.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "loot/WeaponBuffItem.h"

namespace game {
namespace {

// The level-up panel: its root hides itself (DelayHideObject in the layout
// file), which hands it back to its pool; the card view sits on its back.
const engine::UILayoutRegistration levelUp("UI/PanelWeaponBuffLevelUp", [](engine::UILayout& layout) {
    auto* show = layout.Find("Back") ? layout.Find("Back")->AddComponent<UIPackBuffShow>() : nullptr;
    if (!show) return;
    show->icon = layout.FindRef<engine::UIImage>("Back/Card");
    show->levelText = layout.FindRef<engine::UIText>("Back/Level");
    show->lockMark = layout.FindObjectRef("Back/Card/Lock");
});

}  // namespace

void UIPackBuffShow::UpdateView(const std::string& className, int level, bool isLock) {
    // Card pictures come with the card classes; until a class has one the
    // view keeps the plain card it was authored with.
    if (engine::UIImage* image = icon.get(); image && !className.empty())
        if (auto picture = world().Singleton<engine::LookLibrary>().FindPicture(WeaponBuffItem::CardPicture(className)))
            image->SetLook(std::move(picture));
    if (engine::UIText* text = levelText.get()) text->SetText(LevelMark(level));
    if (engine::GameObject* lock = lockMark.get()) lock->SetActive(isLock);
}

void UIPackBuffShow::Twinkle(bool) {}

}  // namespace game
