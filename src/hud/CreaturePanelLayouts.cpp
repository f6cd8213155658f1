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
    item->text = Find<engine::UIText>(layout, "Number/Normal/Text");
    item->textCrit = Find<engine::UIText>(layout, "Number/Crit/Text");
    item->animator = Find<engine::Animator>(layout, "");
    item->textGroup = FindObject(layout, "Number/Normal");
    item->textCritGroup = FindObject(layout, "Number/Crit");
    // Every other text of a group is a copy under its number.
    auto copies = [](const engine::Ref<engine::GameObject>& group, engine::UIText* number) {
        std::vector<engine::Ref<engine::UIText>> out;
        if (group)
            for (engine::Transform* c : group->transform().children())
                if (auto* t = c->gameObject().GetComponent<engine::UIText>(); t && t != number)
                    out.push_back(engine::MakeRef(t));
        return out;
    };
    item->textOutline = copies(item->textGroup, item->text.get());
    item->textCritOutline = copies(item->textCritGroup, item->textCrit.get());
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
