// The fields the panel host's template sets on the panels over creatures,
// and the builders of their pooled items, which find what each item drives.

#include <string>

#include "engine/animator/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentFields.h"
#include "engine/scene/UILayout.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "hud/CreaturePanels.h"

namespace game {
namespace {

using engine::ComponentFields;

const auto hurtNumber =
    ComponentFields<PanelHurtNumber>("PanelHurtNumber").Template("itemPrefab", &PanelHurtNumber::itemPrefab);
const auto reloadTips =
    ComponentFields<PanelReloadTip>("PanelReloadTip").Template("itemPrefab", &PanelReloadTip::itemPrefab);
const auto chargeBars = ComponentFields<PanelAccumulatorBar>("PanelAccumulatorBar")
    .Template("itemPrefab", &PanelAccumulatorBar::itemPrefab);

template <class T>
engine::Ref<T> Find(engine::UILayout& layout, std::string_view path) {
    return engine::MakeRef(layout.Find<T>(path));
}

engine::Ref<engine::GameObject> FindObject(engine::UILayout& layout, std::string_view path) {
    return engine::MakeRef(layout.Find(path));
}

const engine::UILayoutRegistration number("UI/PanelHurtNumberItem", [](engine::UILayout& layout) {
    auto* item = layout.root().AddComponent<PanelHurtNumberItem>();
    item->text = Find<engine::UIText>(layout, "Number/Text");
    item->textCrit = Find<engine::UIText>(layout, "Number/TextCrit");
    item->animator = Find<engine::Animator>(layout, "");
});

const engine::UILayoutRegistration reload("UI/ReloadTip", [](engine::UILayout& layout) {
    auto* tip = layout.root().AddComponent<ReloadTip>();
    tip->reloadShell = FindObject(layout, "Shell");
    tip->reloadBar = Find<engine::RectTransform>(layout, "Shell/Bar");
    tip->reloadingTip = FindObject(layout, "Shell/Reloading");
    tip->dtAnimation = Find<engine::TweenAnimation>(layout, "Shell");
});

const engine::UILayoutRegistration charge("UI/AccumulatorBar", [](engine::UILayout& layout) {
    auto* bar = layout.root().AddComponent<AccumulatorBar>();
    bar->display = FindObject(layout, "Display");
    bar->chargeTween = Find<engine::TweenAnimation>(layout, "Display/Frame");
    bar->fullDisplay = FindObject(layout, "Display/Frame/Full");
    bar->fx = FindObject(layout, "Display/Frame/Glow");
    bar->slider = Find<engine::UIImage>(layout, "Display/Frame/Fill");
    for (int i = 0; i <= 4; ++i) bar->levels.push_back(FindObject(layout, "Display/Levels/Level" + std::to_string(i)));
    bar->audioSource = Find<engine::AudioSource>(layout, "");
});

const engine::UILayoutRegistration dodge("UI/PanelCantDodgeTip", [](engine::UILayout& layout) {
    auto* tip = layout.root().AddComponent<PanelCantDodgeTip>();
    tip->tipImage = Find<engine::UIImage>(layout, "Back/Fill");
});

}  // namespace
}  // namespace game
