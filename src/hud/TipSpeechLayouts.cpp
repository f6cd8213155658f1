// The builders of the unlock toasts, the character station's tip and the
// speech bubbles: each adds its component to the layout's root and finds
// what it drives.

#include <string>

#include "engine/scene/UILayout.h"
#include "engine/ui/LocalizedText.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "hud/SpeechPanels.h"
#include "hud/UnlockTips.h"

namespace game {
namespace {

template <class T>
engine::Ref<T> Find(engine::UILayout& layout, const std::string& path) {
    return engine::MakeRef(layout.Find<T>(path));
}

engine::Ref<engine::GameObject> FindObject(engine::UILayout& layout, const std::string& path) {
    return engine::MakeRef(layout.Find(path));
}

void Grow(engine::Transform& t, float k) { t.SetLocalScale(t.localScale() * k); }

void BuildManualTip(engine::UILayout& layout) {
    auto* tip = layout.root().AddComponent<UIUnlockManualTip>();
    tip->itemImage = Find<engine::UIImage>(layout, "Back/Icon");
    tip->titleText = Find<engine::LocalizedText>(layout, "Back/Title");
    tip->nameText = Find<engine::LocalizedText>(layout, "Back/Name");
}

const engine::UILayoutRegistration codexTip("UI/UIUnlockManualTip", BuildManualTip);
const engine::UILayoutRegistration achievementTip("UI/UIUnlockAchievementTip", BuildManualTip);

const engine::UILayoutRegistration weaponTip("UI/UIUnlockWeaponTip", [](engine::UILayout& layout) {
    auto* tip = layout.root().AddComponent<UIUnlockWeaponTip>();
    tip->image = Find<engine::UIImage>(layout, "Back/Icon");
    tip->text = Find<engine::UIText>(layout, "Back/Text");
});

const engine::UILayoutRegistration playerTip("UI/PanelUnlockPlayerTip", [](engine::UILayout& layout) {
    auto* tip = layout.root().AddComponent<PanelUnlockPlayerTip>();
    tip->unlock = FindObject(layout, "Back/Unlock");
    tip->priceText = Find<engine::UIText>(layout, "Back/Unlock/Price/Text");
    tip->featureText = Find<engine::LocalizedText>(layout, "Back/Feature");
    tip->unlockTip1 = FindObject(layout, "Back/Unlock/Price");
    tip->unlockTip_threeStar = FindObject(layout, "Back/Unlock/ThreeStar");
    tip->unlockTip_sixStar = FindObject(layout, "Back/Unlock/SixStar");
    tip->skillImage = Find<engine::UIImage>(layout, "Back/Skill");
    if (auto* rt = layout.Find<engine::RectTransform>("Back/Skill")) tip->skillImageMax = {rt->width(), rt->height()};
    Grow(layout.root().transform(), 1.5f);
});

const engine::UILayoutRegistration bubble("UI/PanelBubble", [](engine::UILayout& layout) {
    auto* p = layout.root().AddComponent<PanelBubbleMessage>();
    p->panel = FindObject(layout, "Panel");
    p->msg = Find<engine::UIText>(layout, "Panel/Text");
    p->bgChat = Find<engine::RectTransform>(layout, "Panel/BgChat");
    p->bgNote = Find<engine::RectTransform>(layout, "Panel/BgNote");
});

const engine::UILayoutRegistration guide("UI/PanelChatByBeginnersGuide", [](engine::UILayout& layout) {
    auto* p = layout.root().AddComponent<PanelChatByBeginnersGuide>();
    p->chats = {FindObject(layout, "Chat0"), FindObject(layout, "Chat1")};
    p->onePlayer = FindObject(layout, "Chat0/One");
    p->twoPlayer = FindObject(layout, "Chat0/Two");
    const char* sets[3] = {"Chat0/One/Glyph/", "Chat0/Two/P1/", "Chat0/Two/P2/"};
    for (int k = 0; k < 3; ++k) {
        const std::string at = sets[k];
        p->mouseImages[k] = Find<engine::UIImage>(layout, at + "Mouse");
        p->joypadImages[k] = Find<engine::UIImage>(layout, at + "Joypad");
        p->keyboardObjects[k] = FindObject(layout, at + "Key");
        p->switchjoyObjects[k] = FindObject(layout, at + "SwitchJoy");
        p->keyboardTexts[k] = Find<engine::UIText>(layout, at + "Key/Text");
    }
    p->msg = Find<engine::UIText>(layout, "Chat0/Text");
    p->msg2 = Find<engine::UIText>(layout, "Chat1/Text");
    Grow(layout.root().transform(), 1.5f);
});

}  // namespace
}  // namespace game
