#pragma once
// One character card of the character select window, and the unlock prompt
// of a panel. A card shows its character drawn in the UI, an outline in the
// colour of the player whose highlight is on it, a mark once picked, and
// darkens while the character is locked. Its display object is an inactive
// copy of the character's player template, made on first use and never
// woken: only its settings are read (key, starting weapon and gadget).

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerEvents.h"
#include "frame/data/GameTypes.h"

namespace engine {
class GameObject;
class SkeletonAnimation;
class UIText;
}  // namespace engine

namespace game {

class IPlayerObject;

class UIPlayerSelectItem : public engine::Component,
                           public engine::IPointerEnterHandler,
                           public engine::IPointerDownHandler {
public:
    Character character = Character::unknown;
    // Outline in the first player's colour (slot 0) and the second's (slot 1).
    std::array<engine::Ref<engine::GameObject>, 2> outlines;
    engine::Ref<engine::GameObject> ready;  // the picked mark
    // The inactive copy of `npcTemplate`; made by MakeNpc.
    engine::Ref<engine::GameObject> npc;
    // Every skeleton under the card, collected by CollectSpines.
    std::vector<engine::Ref<engine::SkeletonAnimation>> spines;
    // The character's player template ("Player/player_alpha").
    std::string npcTemplate;

    // Set by the window: the pointer entered the card, or pressed on it.
    std::function<void()> onPointerEnter, onPointerDown;

    // Collects the skeletons under the card (again when none were found) and
    // makes the display object with its weapon and gadget copies, once; a
    // missing template is logged and leaves the card without one.
    void Prepare();

    // The outline of that slot on (the other off) and the skeletons into
    // their selected idle.
    void Highlight(int playerIndex);
    // Both outlines off, the skeletons at rest.
    void CancelHighlight();
    void Pick();
    void CancelPick();
    // Unlocked: skeletons in full colour and moving; locked: dark and still.
    void SetValue(bool value);

    // The display creature, and the looks of the weapon and the gadget it
    // starts with; nullptr and empty without them.
    IPlayerObject* Creature() const;
    const std::string& WeaponLook() const { return weaponLook_; }
    const std::string& GadgetLook() const { return gadgetLook_; }

    // The display object goes with the card.
    void OnDestroy() override;

    void OnPointerEnter(engine::PointerEventData& e) override;
    void OnPointerDown(engine::PointerEventData& e) override;

private:
    void CollectSpines();
    void MakeNpc();
    // An inactive copy of the template under the display object; the look of
    // its renderer (on it or below it), empty when there is none.
    std::string CopyLookOf(const std::string& templateName);

    engine::Ref<engine::GameObject> npcHolder_;
    std::string weaponLook_, gadgetLook_;
    bool npcMade_ = false;
};

// The unlock condition of the highlighted character in one panel: the
// condition text, and the price in cores when it can be bought.
class UIPlayerSelectPrompt : public engine::Component {
public:
    engine::Ref<engine::UIText> condition;  // carries a LocalizedText
    engine::Ref<engine::GameObject> priceObj;
    engine::Ref<engine::UIText> priceText;

    // Shown or hidden by `value`; shown, tells the character's condition
    // from the unlock price of its Player row (-2 a win at six hard-mode
    // modifiers, -1 at three, otherwise the price in cores). A character
    // without a row has no condition to tell: the prompt stays hidden.
    void SetValue(bool value, Character character);
    // A buy refused for want of cores: the condition line says so, beside
    // the price, until the prompt is set again.
    void ShowNotEnough();
    bool IsNotEnoughShown() const { return notEnoughShown_; }

private:
    void SetCondition(const char* term, bool warning);

    bool notEnoughShown_ = false;
    bool colourKept_ = false;
    engine::Color conditionColour_;
};

}  // namespace game
