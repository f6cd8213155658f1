/*
 * Drives a card's skeletons, outlines and picked mark, and fills an unlock prompt from player
 * data. The display methods act on the skeletons gathered in spines, while MakeNpc builds a
 * dormant copy of the player template that Creature and the two look strings are read from.
 * Highlight, CancelHighlight and SetValue gather the skeletons themselves when the list is empty,
 * so they work before Prepare; the creature and the looks exist only after it. The prompt sends
 * its condition line through SetCondition, which remembers the normal colour so that a warning can
 * be undone.
 */
#include "ui/UIPlayerSelectItem.h"

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/ComponentFields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/l10n/Localization.h"
#include "engine/render/Renderer.h"
#include "engine/ui/LocalizedText.h"
#include "engine/ui/UIText.h"
#include "frame/DataManager.h"
#include "frame/GameManager.h"
#include "frame/ports/IPlayerObject.h"

namespace game {
namespace {

constexpr engine::Color kLockedColor{0.1f, 0.1f, 0.1f, 1};
constexpr engine::Color kWarningColor{1.0f, 0.45f, 0.4f, 1};

// The outline slots go through lambdas because an array element has no pointer-to-member of its
// own. The skeletons and the display copy are not listed: the card finds or builds them at run
// time.
const auto itemFields = engine::ComponentFields<UIPlayerSelectItem>("UIPlayerSelectItem")
    .Enum<Character>("character", &UIPlayerSelectItem::character,
          {{"player_alpha", Character::player_alpha}, {"player_ponpon", Character::player_ponpon},
           {"player_emy", Character::player_emy}, {"player_tokoroa", Character::player_tokoroa},
           {"player_pandaa", Character::player_pandaa}, {"player_appleMan", Character::player_appleMan},
           {"player_hunter", Character::player_hunter}, {"player_mirai", Character::player_mirai},
           {"player_boborot", Character::player_boborot}, {"player_lily", Character::player_lily},
           {"unknown", Character::unknown}})
    .Template("npcTemplate", &UIPlayerSelectItem::npcTemplate)
    .Ref<engine::GameObject>("outline0", [](UIPlayerSelectItem& c, engine::GameObject* go) { c.outlines[0] = engine::MakeRef(go); })
    .Ref<engine::GameObject>("outline1", [](UIPlayerSelectItem& c, engine::GameObject* go) { c.outlines[1] = engine::MakeRef(go); })
    .Ref("ready", &UIPlayerSelectItem::ready);

const auto promptFields = engine::ComponentFields<UIPlayerSelectPrompt>("UIPlayerSelectPrompt")
    .Ref("condition", &UIPlayerSelectPrompt::condition)
    .Ref("priceObj", &UIPlayerSelectPrompt::priceObj)
    .Ref("priceText", &UIPlayerSelectPrompt::priceText);

void SetActive(const engine::Ref<engine::GameObject>& go, bool value) {
    if (go) go->SetActive(value);
}

}  // namespace

void UIPlayerSelectItem::Prepare() {
    if (spines.empty()) CollectSpines();
    if (!npcMade_) MakeNpc();
}

void UIPlayerSelectItem::CollectSpines() {
    std::vector<engine::SkeletonAnimation*> found;
    gameObject().GetComponentsInChildren(found, true);
    spines.clear();
    for (engine::SkeletonAnimation* s : found) spines.push_back(engine::MakeRef(s));
}

void UIPlayerSelectItem::MakeNpc() {
    // Set before the lookup, so a card with an empty or unknown template name gives up once
    // instead of searching and logging on each Prepare.
    npcMade_ = true;
    if (npcTemplate.empty()) return;
    const engine::Template* t = world().FindTemplate(npcTemplate);
    if (!t) {
        engine::Log::Error("UIPlayerSelectItem: no player template '{}' for card '{}'", npcTemplate,
                           gameObject().name());
        return;
    }
    // Under a holder that stays off, so the copy never wakes: no body, no
    // network identity, no controller; its settings are all the card reads.
    // The holder is a root of its own, outside the interface's tree, kept
    // as long as the card is.
    engine::GameObject* holder = world().CreateGameObject("CardNpc " + npcTemplate);
    // Must precede the Instantiate below: the copy is created as a child of this holder, and an
    // active parent would let it wake.
    holder->SetActive(false);
    world().DontDestroyOnLoad(holder);
    npcHolder_ = engine::MakeRef(holder);
    npc = engine::MakeRef(world().Instantiate(*t, holder));
    // CopyLookOf puts its copies under npc and returns empty without it, so it can run only once
    // npc is assigned.
    if (IPlayerObject* creature = Creature()) {
        weaponLook_ = CopyLookOf(creature->StartWeaponTemplate());
        gadgetLook_ = CopyLookOf(creature->StartGadgetTemplate());
    }
}

std::string UIPlayerSelectItem::CopyLookOf(const std::string& templateName) {
    if (templateName.empty() || !npc) return {};
    const engine::Template* t = world().FindTemplate(templateName);
    if (!t) {
        engine::Log::Error("UIPlayerSelectItem: no template '{}' for the display of '{}'", templateName, npcTemplate);
        return {};
    }
    engine::GameObject* copy = world().Instantiate(*t, npc.get());
    engine::LookRenderer* look = copy->GetComponent<engine::LookRenderer>();
    if (!look) look = copy->GetComponentInChildren<engine::LookRenderer>(true);
    return look ? look->lookName() : std::string();
}

void UIPlayerSelectItem::OnDestroy() {
    // The holder stands outside the card's tree and would stay behind; destroying it also takes
    // the display, weapon and gadget copies below it.
    if (npcHolder_) world().Destroy(npcHolder_.get());
}

IPlayerObject* UIPlayerSelectItem::Creature() const { return npc ? npc->GetComponent<IPlayerObject>() : nullptr; }

void UIPlayerSelectItem::Highlight(int playerIndex) {
    if (spines.empty()) CollectSpines();
    for (auto& spine : spines) {
        if (!spine) continue;
        spine->Initialize();
        engine::AnimationState* state = spine->state();
        if (!state) continue;
        // The entry animation plays once on track 0 and the looping idle is queued behind it.
        // Without an entry animation the idle starts at once, and a skeleton with neither keeps
        // what it was playing.
        if (spine->HasAnimation("into_select_idle")) {
            state->SetAnimation(0, "into_select_idle", false);
            state->AddAnimation(0, "select_idle", true, 0);
        } else if (spine->HasAnimation("select_idle")) {
            state->SetAnimation(0, "select_idle", true);
        }
    }
    for (auto& outline : outlines) SetActive(outline, false);
    // Both outlines were just cleared, so index 1 leaves slot 1 lit alone, while -1 or 2 leaves
    // the card without an outline.
    if (playerIndex >= 0 && playerIndex < int(outlines.size())) SetActive(outlines[size_t(playerIndex)], true);
}

void UIPlayerSelectItem::CancelHighlight() {
    if (spines.empty()) CollectSpines();
    for (auto& spine : spines) {
        if (!spine) continue;
        spine->Initialize();
        if (engine::AnimationState* state = spine->state(); state && spine->HasAnimation("rest"))
            state->SetAnimation(0, "rest", true);
    }
    for (auto& outline : outlines) SetActive(outline, false);
}

void UIPlayerSelectItem::Pick() { SetActive(ready, true); }

void UIPlayerSelectItem::CancelPick() { SetActive(ready, false); }

void UIPlayerSelectItem::SetValue(bool value) {
    if (spines.empty()) CollectSpines();
    for (auto& spine : spines) {
        if (!spine) continue;
        spine->Initialize();
        spine->SetColor(value ? engine::Color::white() : kLockedColor);
        // A zero time scale holds the pose. Highlight and CancelHighlight do not touch it, so a
        // locked card stays still even when they set an animation.
        if (engine::AnimationState* state = spine->state()) state->timeScale = value ? 1.f : 0.f;
    }
}

void UIPlayerSelectItem::OnPointerEnter(engine::PointerEventData&) {
    if (onPointerEnter) onPointerEnter();
}

void UIPlayerSelectItem::OnPointerDown(engine::PointerEventData&) {
    if (onPointerDown) onPointerDown();
}

void UIPlayerSelectPrompt::SetValue(bool value, Character character) {
    const DataManager* data = GameManager::GetManager<DataManager>();
    const PlayerDefine* row = data ? data->GetPlayerDefineByCharacter(character) : nullptr;
    // Done before the early return, so that a prompt left open from an earlier character is hidden
    // too when the new one has no row or there is no data manager.
    gameObject().SetActive(value && row);
    if (!value || !row) return;
    const int price = row->UnlockPrice;
    const char* term = price == -2   ? "menu_label_unlockCondition_sixStar"
                       : price == -1 ? "menu_label_unlockCondition_threeStar"
                                     : "menu_label_unlockCondition_core";
    SetCondition(term, false);
    // Only the two negative codes lack a price: 30 shows the core term with "30" beside it, while
    // -1 shows the three-star term with priceObj off.
    const bool hasPrice = price != -1 && price != -2;
    SetActive(priceObj, hasPrice);
    if (hasPrice && priceText) priceText->SetText(std::to_string(price));
}

void UIPlayerSelectPrompt::SetCondition(const char* term, bool warning) {
    notEnoughShown_ = warning;
    if (!condition) return;
    // Taken on the first call only, before any SetColor here; read later, it could pick up the
    // warning tint and keep it as the normal colour.
    if (!colourKept_) {
        conditionColour_ = condition->color();
        colourKept_ = true;
    }
    if (auto* localized = condition->GetComponent<engine::LocalizedText>()) localized->SetTerm(term);
    else condition->SetText(engine::L10n::Term(term));
    condition->SetColor(warning ? kWarningColor : conditionColour_);
}

void UIPlayerSelectPrompt::ShowNotEnough() {
    if (gameObject().activeSelf()) SetCondition("menu_label_notEnoughCore", true);
}

}  // namespace game
