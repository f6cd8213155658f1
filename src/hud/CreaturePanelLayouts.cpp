// The fields the panel host's template sets on the panels over creatures,
// and the builders of their pooled items, which find what each item drives.

#include <string>

#include "engine/animator/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentFields.h"
#include "engine/core/Transform.h"
#include "engine/scene/UILayout.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "hud/CreaturePanels.h"

namespace game {
namespace {

using engine::ComponentFields;

// The string is the field name looked up in the host's template. If it matches nothing, itemPrefab
// stays empty, and TakeOutItem then logs once and shows no item.
const auto hurtNumber =
    ComponentFields<PanelHurtNumber>("PanelHurtNumber").Template("itemPrefab", &PanelHurtNumber::itemPrefab);
const auto reloadTips =
    ComponentFields<PanelReloadTip>("PanelReloadTip").Template("itemPrefab", &PanelReloadTip::itemPrefab);
const auto chargeBars = ComponentFields<PanelAccumulatorBar>("PanelAccumulatorBar")
    .Template("itemPrefab", &PanelAccumulatorBar::itemPrefab);

const engine::UILayoutRegistration number("UI/PanelHurtNumberItem", [](engine::UILayout& layout) {
    auto* item = layout.root().AddComponent<PanelHurtNumberItem>();
    // The two texts take turns: ShowNext turns one on and the other off for each number.
    item->text = layout.FindRef<engine::UIText>("Number/Normal");
    item->textCrit = layout.FindRef<engine::UIText>("Number/Crit");
    item->animator = layout.FindRef<engine::Animator>("");
});

const engine::UILayoutRegistration reload("UI/ReloadTip", [](engine::UILayout& layout) {
    auto* tip = layout.root().AddComponent<ReloadTip>();
    tip->reloadShell = layout.FindObjectRef("Shell");
    tip->reloadBar = layout.FindRef<engine::RectTransform>("Shell/Bar");
    // This mark sits inside the shell, so it is visible only while both are on, which is why
    // StartReload turns on each of them.
    tip->reloadingTip = layout.FindObjectRef("Shell/Reloading");
    tip->dtAnimation = layout.FindRef<engine::TweenAnimation>("Shell");
});

const engine::UILayoutRegistration charge("UI/AccumulatorBar", [](engine::UILayout& layout) {
    auto* bar = layout.root().AddComponent<AccumulatorBar>();
    // Every visible part hangs under this child and not the root. Hiding it during the first 0.15
    // s therefore leaves the root active, and Update keeps timing the charge.
    bar->display = layout.FindObjectRef("Display");
    bar->chargeTween = layout.FindRef<engine::TweenAnimation>("Display/Frame");
    bar->fullDisplay = layout.FindObjectRef("Display/Frame/Full");
    bar->fx = layout.FindObjectRef("Display/Frame/Glow");
    bar->slider = layout.FindRef<engine::UIImage>("Display/Frame/Fill");
    // The index is the level, giving marks 0 to 4. A charge with more than four levels still
    // counts on, but ShowLevelMark skips the marks that do not exist.
    for (int i = 0; i <= 4; ++i) bar->levels.push_back(layout.FindObjectRef("Display/Levels/Level" + std::to_string(i)));
    bar->audioSource = layout.FindRef<engine::AudioSource>("");
});

// Unlike the items above, this one has no panel handing it out. It finds its PlayerObject among
// its parents, so it has to sit below one.
const engine::UILayoutRegistration dodge("UI/PanelCantDodgeTip", [](engine::UILayout& layout) {
    auto* tip = layout.root().AddComponent<PanelCantDodgeTip>();
    tip->tipImage = layout.FindRef<engine::UIImage>("Back/Fill");
});

}  // namespace
}  // namespace game
