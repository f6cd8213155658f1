// The builders of the unlock toasts, the character station's tip and the
// speech bubbles: each adds its component to the layout's root and finds
// what it drives.

#include <string>

#include "engine/scene/UILayout.h"
#include "engine/ui/LocalizedText.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "hud/KeepClearOfHud.h"
#include "hud/SpeechPanels.h"
#include "hud/UnlockTips.h"

namespace game {
namespace {

// Multiplies the scale the layout already has instead of replacing it: 0.01 grown by 1.5 becomes
// 0.015.
void Grow(engine::Transform& t, float k) { t.SetLocalScale(t.localScale() * k); }

// Shared by the two layouts registered below, so both must use the same element names under Back.
void BuildManualTip(engine::UILayout& layout) {
    auto* tip = layout.root().AddComponent<UIUnlockManualTip>();
    tip->itemImage = layout.FindRef<engine::UIImage>("Back/Icon");
    tip->titleText = layout.FindRef<engine::LocalizedText>("Back/Title");
    tip->nameText = layout.FindRef<engine::LocalizedText>("Back/Name");
    tip->plate = layout.FindRef<engine::RectTransform>("Back");
}

// Constructing these constants is what ties a layout name to its builder; nothing here reads them
// afterwards.
const engine::UILayoutRegistration codexTip("UI/UIUnlockManualTip", BuildManualTip);
const engine::UILayoutRegistration achievementTip("UI/UIUnlockAchievementTip", BuildManualTip);

const engine::UILayoutRegistration weaponTip("UI/UIUnlockWeaponTip", [](engine::UILayout& layout) {
    auto* tip = layout.root().AddComponent<UIUnlockWeaponTip>();
    tip->image = layout.FindRef<engine::UIImage>("Back/Icon");
    tip->text = layout.FindRef<engine::UIText>("Back/Text");
});

const engine::UILayoutRegistration playerTip("UI/PanelUnlockPlayerTip", [](engine::UILayout& layout) {
    auto* tip = layout.root().AddComponent<PanelUnlockPlayerTip>();
    // Price, ThreeStar and SixStar are children of this object, so hiding it hides whichever of
    // them is on.
    tip->unlock = layout.FindObjectRef("Back/Unlock");
    tip->priceText = layout.FindRef<engine::UIText>("Back/Unlock/Price/Text");
    tip->featureText = layout.FindRef<engine::LocalizedText>("Back/Feature");
    tip->unlockTip1 = layout.FindObjectRef("Back/Unlock/Price");
    tip->unlockTip_threeStar = layout.FindObjectRef("Back/Unlock/ThreeStar");
    tip->unlockTip_sixStar = layout.FindObjectRef("Back/Unlock/SixStar");
    tip->skillImage = layout.FindRef<engine::UIImage>("Back/Skill");
    // Taken at build time, so it records the size the layout gives the box; a missing element
    // leaves skillImageMax at its default.
    if (auto* rt = layout.Find<engine::RectTransform>("Back/Skill")) tip->skillImageMax = {rt->width(), rt->height()};
    Grow(layout.root().transform(), 1.5f);
});

// No Grow here: PanelBubbleMessage::ShowPanel sets Panel's scale to 1.5 on each show, and the text
// and both backgrounds lie under Panel, so they scale with it.
const engine::UILayoutRegistration bubble("UI/PanelBubble", [](engine::UILayout& layout) {
    auto* p = layout.root().AddComponent<PanelBubbleMessage>();
    p->panel = layout.FindObjectRef("Panel");
    p->msg = layout.FindRef<engine::UIText>("Panel/Text");
    p->bgChat = layout.FindRef<engine::RectTransform>("Panel/BgChat");
    p->bgNote = layout.FindRef<engine::RectTransform>("Panel/BgNote");
});

const engine::UILayoutRegistration guide("UI/PanelChatByBeginnersGuide", [](engine::UILayout& layout) {
    auto* p = layout.root().AddComponent<PanelChatByBeginnersGuide>();
    // KeepClearOfHud measures the root's active direct children, and ShowPanel leaves just one of
    // these two frames on, so the measured box follows the frame in use.
    p->chats = {layout.FindObjectRef("Chat0"), layout.FindObjectRef("Chat1")};
    p->onePlayer = layout.FindObjectRef("Chat0/One");
    p->twoPlayer = layout.FindObjectRef("Chat0/Two");
    // The order fixes the slots SetIconSet uses: 0 for one player, 1 and 2 for the pair. For k = 1
    // the mouse picture is found at Chat0/Two/P1/Mouse.
    const char* sets[3] = {"Chat0/One/Glyph/", "Chat0/Two/P1/", "Chat0/Two/P2/"};
    for (int k = 0; k < 3; ++k) {
        const std::string at = sets[k];
        p->mouseImages[k] = layout.FindRef<engine::UIImage>(at + "Mouse");
        p->joypadImages[k] = layout.FindRef<engine::UIImage>(at + "Joypad");
        p->keyboardObjects[k] = layout.FindObjectRef(at + "Key");
        p->switchjoyObjects[k] = layout.FindObjectRef(at + "SwitchJoy");
        // Lies inside Key, so SetIcon shows and hides the name together with its cap.
        p->keyboardTexts[k] = layout.FindRef<engine::UIText>(at + "Key/Text");
    }
    p->msg = layout.FindRef<engine::UIText>("Chat0/Text");
    p->msg2 = layout.FindRef<engine::UIText>("Chat1/Text");
    // Once is enough: the guide's ShowPanel never sets a scale, unlike the speech bubble's.
    Grow(layout.root().transform(), 1.5f);
    // Over the guide, but never under a player's HUD.
    layout.root().AddComponent<KeepClearOfHud>();
});

}  // namespace
}  // namespace game
