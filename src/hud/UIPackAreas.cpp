/*
 * Builds and redraws three areas of the pack page: a player's card slots, the run's store and a
 * player's weapon stats. The cells are either copied from a template in Init or gathered by the
 * layout registrations, and their list order ties a cell index to a slot or weapon. UpdateView
 * reads the player or the store afresh each time, and GetBuff, AddBuff and RemoveBuff go to that
 * same owner, so the areas keep no cards of their own. The slots and the store also listen for
 * card level-ups between OnEnable and OnDisable, and pass them on through LevelUpInvoke.
 */
#include "hud/UIPackAreas.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "creatures/BuffWeapon.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/ComponentFields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "engine/scene/UILayout.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LocalizedText.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "frame/GameManager.h"
#include "frame/LogicManager.h"
#include "frame/ports/IClientManager.h"
#include "frame/ports/IHBPlayer.h"
#include "frame/ports/INetworkManager.h"
#include "player/Inventory.h"
#include "player/PlayerObject.h"
#include "ui/LayoutWidgets.h"
#include "weapons/Weapon.h"

namespace game {
namespace {

using engine::ComponentFields;

// Absent refs become null entries instead of being dropped, so an index into the result means the
// same cell as in the source list.
template <class T>
std::vector<UIPackItemBase*> Cells(const std::vector<engine::Ref<T>>& refs) {
    std::vector<UIPackItemBase*> out;
    out.reserve(refs.size());
    for (const engine::Ref<T>& r : refs) out.push_back(r.get());
    return out;
}

// A copy of a cell template under `parent`, with its cell component; nothing
// (logged) when the template or its cell is missing.
template <class T>
T* MakeCell(const std::string& prefab, engine::GameObject& parent, const char* area) {
    const engine::Template* t = prefab.empty() ? nullptr : engine::Resources::Load(prefab);
    if (!t) {
        engine::Log::Error("{}: no cell template '{}'", area, prefab);
        return nullptr;
    }
    engine::GameObject* go = parent.world().Instantiate(*t, &parent);
    T* cell = go->GetComponent<T>();
    if (!cell) engine::Log::Error("{}: the cell template '{}' has no {}", area, prefab, area);
    return cell;
}

LogicManager* Logic() { return GameManager::GetManager<LogicManager>(); }

// Looked up on each call instead of being cached, because loading a run can replace the store.
// Callers must expect null.
Inventory* RunStore() {
    LogicManager* logic = Logic();
    return logic ? dynamic_cast<Inventory*>(logic->GetInventory()) : nullptr;
}

void SetActive(engine::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}

const auto slotFields = ComponentFields<UIPackBuffSlot>("UIPackBuffSlot")
    .Template("itemPrefab", &UIPackBuffSlot::itemPrefab);
const auto storeFields = ComponentFields<UIPackInventory>("UIPackInventory")
    .Template("itemPrefab", &UIPackInventory::itemPrefab)
    .Int("count", &UIPackInventory::count);
const auto infoFields = ComponentFields<UIPackPlayerInfo>("UIPackPlayerInfo")
    .Name("switchWeaponAudio", [](UIPackPlayerInfo& a, const std::string& name) {
        // An empty name clears the clip, and Submit then plays no sound.
        a.switchWeaponAudio = name.empty() ? nullptr : a.world().Singleton<engine::AudioSystem>().clips().Find(name);
    }, "sound");

// One player's card slots: the cells go under "Grid", the portrait is
// "Avatar/Portrait" (sized by its aspect-ratio box), the coin display "Coin".
const engine::UILayoutRegistration slotLayout("UI/Pack/BuffSlot", [](engine::UILayout& layout) {
    auto* area = PackComponent<UIPackBuffSlot>(layout.root());
    area->itemPoint = layout.FindObjectRef("Grid");
    area->avatar = layout.FindRef<engine::UIImage>("Avatar/Portrait");
    area->coinGO = layout.FindObjectRef("Coin");
    area->coinText = layout.FindRef<engine::UIText>("Coin/Text");
});

// The run's store: a grid of cells on the area itself.
const engine::UILayoutRegistration storeLayout("UI/Pack/Inventory", [](engine::UILayout& layout) {
    PackComponent<UIPackInventory>(layout.root());
});

// One player's stats area: the weapon cells are "Weapons/Weapon0".. in
// order; "Stats" holds the name, the stars and the four numbers; "Cards"
// the card list and its empty sign.
const engine::UILayoutRegistration infoLayout("UI/Pack/PlayerInfo", [](engine::UILayout& layout) {
    auto* area = PackComponent<UIPackPlayerInfo>(layout.root());
    // Children without the cell component are skipped and the rest keep their child order, which
    // matters because UpdateView puts weapon k into cell k.
    if (engine::GameObject* weapons = layout.Find("Weapons"))
        for (engine::Transform* c : weapons->transform().children())
            if (auto* item = c->gameObject().GetComponent<UIPackPlayerInfoItem>()) area->items.push_back(engine::MakeRef(item));
    area->nameText = layout.FindRef<engine::LocalizedText>("Stats/Name");
    // Every child counts as a star, in child order, and UpdateView lights them from the first on.
    if (engine::GameObject* stars = layout.Find("Stats/Stars"))
        for (engine::Transform* c : stars->transform().children()) area->stars.push_back(engine::MakeRef(&c->gameObject()));
    area->damageText = layout.FindRef<engine::UIText>("Stats/Damage/Value");
    area->frequencyText = layout.FindRef<engine::UIText>("Stats/Rate/Value");
    area->critText = layout.FindRef<engine::UIText>("Stats/Crit/Value");
    area->rangeText = layout.FindRef<engine::UIText>("Stats/Range/Value");
    area->infoText = layout.FindRef<engine::UIText>("Cards/Text");
    area->emptyInfo = layout.FindObjectRef("Cards/Empty");
});

}  // namespace

// Finds the player an area shows, or null when there is none yet, so each caller has to test the
// result.
PlayerObject* PackPlayer(int playerIndex) {
    // A host with a guest, or a guest; a world with no session at all plays alone.
    const INetworkManager* net = INetworkManager::Instance();
    // A server that reports single player does not count as networked, so it goes on to the local
    // player list below, where the index chooses between players on one machine.
    const bool networked = net && (net->IsServerActive() ? !net->IsSinglePlayer() : net->IsClientActive());
    if (networked) {
        IClientManager* cm = IClientManager::Instance();
        // In a networked game the index plays no part: whichever is asked for, the answer is this
        // machine's own player.
        return cm ? dynamic_cast<PlayerObject*>(cm->player()) : nullptr;
    }
    LogicManager* logic = Logic();
    if (!logic || playerIndex < 0 || playerIndex >= int(logic->GetPlayers().size())) return nullptr;
    const std::shared_ptr<IHBPlayer>& record = logic->GetPlayers()[size_t(playerIndex)];
    return record ? dynamic_cast<PlayerObject*>(record->Creature()) : nullptr;
}

// --- card slots -------------------------------------------------------------------------

void UIPackBuffSlot::Init(int p) {
    // Has to be set before the OnEnable call further down, which looks the player up.
    playerIndex = p;
    // Without a grid object the cells go directly under the area.
    engine::GameObject& parent = itemPoint ? *itemPoint.get() : gameObject();
    items.clear();
    for (int i = 0; i < kCells; ++i) {
        auto* cell = MakeCell<UIPackBuffSlotItem>(itemPrefab, parent, "UIPackBuffSlotItem");
        if (cell) cell->Init();
        // A cell that could not be made still takes its place as an empty ref, so cell i keeps
        // standing for card slot i. The other methods test for such gaps.
        items.push_back(engine::MakeRef(cell));
    }
    RegisterItem(ItemList());
    // Copied in shown, the area subscribed before it knew its player.
    if (gameObject().activeInHierarchy()) {
        // Going through OnDisable first drops a link that may already exist; otherwise one
        // level-up could be reported twice.
        OnDisable();
        OnEnable();
    }
}

std::vector<UIPackItemBase*> UIPackBuffSlot::ItemList() const { return Cells(items); }

void UIPackBuffSlot::OnEnable() {
    PlayerObject* player = GetPlayer();
    if (!player) return;
    // The box takes its ratio from the portrait only once the look was really set. A 120 by 160
    // picture gives 0.75, and a height of zero leaves the old ratio in place.
    if (engine::UIImage* image = avatar.get(); image && image->SetLook(player->Avatar())) {
        const engine::Vector2 size = image->nativeSize();
        if (auto* fitter = image->gameObject().GetComponent<AspectRatio>(); fitter && size.y > 0)
            fitter->ratio = size.x / size.y;
    }
    // The player is remembered because a later lookup may give another one, while the link can
    // only be taken off the player it was made on.
    levelUpPlayer_ = engine::MakeRef(player);
    levelUpLink_ = player->OnWeaponBuffLevelUp.Connect([this](IWeaponBuffCard* card, int index) {
        LevelUpInvoke(dynamic_cast<BuffAddWeaponBuff*>(card), index);
    });
}

// Does nothing when no player was linked, so it may run without a successful OnEnable before it.
void UIPackBuffSlot::OnDisable() {
    if (PlayerObject* player = levelUpPlayer_.get()) player->OnWeaponBuffLevelUp.Disconnect(levelUpLink_);
    levelUpPlayer_ = {};
}

// Runs every frame so that the portrait follows the cells wherever the layout puts them. It sits
// three tenths of the way from the first cell to the second: with cells at x 100 and 200 it stands
// at 130. Fewer than three cells, or a gap among the first two, leaves it where it is.
void UIPackBuffSlot::LateUpdate() {
    engine::UIImage* image = avatar.get();
    if (!image || items.size() <= 2 || !items[0] || !items[1]) return;
    image->transform().SetPosition(items[0]->WorldPos() * 0.7f + items[1]->WorldPos() * 0.3f);
}

// The player's slot list holds plain pointers, so the card is looked up by address in buffList to
// hand out a pointer that shares ownership. An empty slot, an index out of range or a card that is
// not in buffList gives null.
std::shared_ptr<BuffAddWeaponBuff> UIPackBuffSlot::GetBuff(int index) const {
    PlayerObject* player = GetPlayer();
    if (!player || index < 0) return nullptr;
    const std::vector<BuffAddWeaponBuff*> slots = player->GetBuffWeaponBuffs();
    if (index >= int(slots.size()) || !slots[size_t(index)]) return nullptr;
    for (const auto& b : player->buffList)
        if (b.get() == slots[size_t(index)]) return std::dynamic_pointer_cast<BuffAddWeaponBuff>(b);
    return nullptr;
}

void UIPackBuffSlot::AddBuff(std::shared_ptr<BuffAddWeaponBuff> buff, int index) {
    if (PlayerObject* player = GetPlayer()) player->LootBuffWeaponBuff(std::move(buff), index);
}

void UIPackBuffSlot::RemoveBuff(const BuffAddWeaponBuff& buff) {
    PlayerObject* player = GetPlayer();
    if (!player) return;
    // Cards are compared by address, so a similar card in another slot is left alone. The loop
    // also supplies the non-const pointer that the player's remove call is given.
    for (BuffAddWeaponBuff* held : player->GetBuffWeaponBuffs())
        if (held == &buff) {
            player->RemoveBuffWeaponBuff(held);
            return;
        }
}

bool UIPackBuffSlot::CanHighlight(int index) const {
    // The base test must stay first, because the cell below is read without a range check of its
    // own.
    if (!UIPackChild::CanHighlight(index)) return false;
    UIPackBuffSlotItem* cell = items[size_t(index)].get();
    return cell && !cell->IsLock();
}

void UIPackBuffSlot::UpdateView() {
    PlayerObject* player = GetPlayer();
    if (!player) return;
    const std::vector<BuffAddWeaponBuff*> slots = player->GetBuffWeaponBuffs();
    const int unlocked = player->weaponBuffCountMax.Get();
    // Card and lock are decided separately. With two entries in the list and four slots unlocked,
    // cells 0 and 1 draw their entries, cells 2 and 3 are empty but open, and later ones are empty
    // and locked.
    for (int i = 0; i < int(items.size()); ++i)
        if (UIPackBuffSlotItem* cell = items[size_t(i)].get())
            cell->UpdateView(i < int(slots.size()) ? slots[size_t(i)] : nullptr, i >= unlocked);
    if (engine::UIText* text = coinText.get()) text->SetText(std::to_string(player->Coin()));
}

// --- the run's store ------------------------------------------------------------------------

void UIPackInventory::Init() {
    // LateUpdate needs both of these and leaves the cell size alone if either is absent.
    gridLayoutGroup = engine::MakeRef(gameObject().GetComponent<engine::GridLayoutGroup>());
    rectTransform = engine::MakeRef(engine::RectTransform::Of(gameObject()));
    items.clear();
    for (int i = 0; i < count; ++i) {
        auto* cell = MakeCell<UIPackInventoryItem>(itemPrefab, gameObject(), "UIPackInventoryItem");
        if (cell) cell->Init();
        items.push_back(engine::MakeRef(cell));
    }
    // Every cell is registered here, including those UpdateView may hide, so a cell that comes
    // back later needs no second registration. ItemList stays empty until the UpdateView call
    // below fills useItems.
    RegisterItem(Cells(items));
    UpdateView();
}

void UIPackInventory::Release() {
    for (const engine::Ref<UIPackInventoryItem>& cell : items)
        if (cell) {
            // Hidden first, so the cell is out of sight whenever the world carries out the
            // destruction.
            cell->gameObject().SetActive(false);
            world().Destroy(&cell->gameObject());
        }
    // Both lists refer to the same cells and have to be emptied together.
    items.clear();
    useItems.clear();
}

// Only the cells in use are offered, so hidden ones cannot be reached by index. They are the front
// part of items, which keeps cell index and store slot equal.
std::vector<UIPackItemBase*> UIPackInventory::ItemList() const { return Cells(useItems); }

void UIPackInventory::OnEnable() {
    Inventory* store = RunStore();
    if (!store) return;
    // A plain pointer that can outlive the store, which is why OnDisable compares it with the
    // current store before using it.
    levelUpStore_ = store;
    levelUpLink_ = store->OnWeaponBuffLevelUp.Connect([this](IWeaponBuffCard* card, int index) {
        LevelUpInvoke(dynamic_cast<BuffAddWeaponBuff*>(card), index);
    });
}

void UIPackInventory::OnDisable() {
    // A store that was replaced since (a loaded run) is gone with its listeners.
    if (levelUpStore_ && RunStore() == levelUpStore_) levelUpStore_->OnWeaponBuffLevelUp.Disconnect(levelUpLink_);
    levelUpStore_ = nullptr;
}

void UIPackInventory::LateUpdate() {
    const engine::GridLayoutGroup* grid = gridLayoutGroup.get();
    const engine::RectTransform* rt = rectTransform.get();
    if (!grid || !rt) return;
    // Sizes square cells so that 16 columns with 15 gaps and two rows with one gap fit inside the
    // padding. For example, a width of 1000 with padding 20 and spacing 4 leaves 920, or 57.5 a
    // cell; a height of 130 with padding 10 and spacing 4 leaves 116, or 58 a cell. The smaller
    // value, 57.5, wins.
    const float roomWidth = rt->width() - float(grid->padding.horizontal()) - grid->spacing.x * 15;
    const float roomHeight = rt->height() - float(grid->padding.vertical()) - grid->spacing.y;
    const float side = std::min(roomWidth / 16, roomHeight * 0.5f);
    gridLayoutGroup->cellSize = {side, side};
}

std::shared_ptr<BuffAddWeaponBuff> UIPackInventory::GetBuff(int index) const {
    Inventory* store = RunStore();
    return store ? std::dynamic_pointer_cast<BuffAddWeaponBuff>(store->GetBuff(index)) : nullptr;
}

void UIPackInventory::AddBuff(std::shared_ptr<BuffAddWeaponBuff> buff, int index) {
    // With a client manager the change goes through the session instead of touching the store
    // directly. RemoveBuff makes the same choice, so both halves of an exchange take the same
    // route.
    if (IClientManager* cm = IClientManager::Instance()) cm->PutInInventory(std::move(buff), index);
    else if (Inventory* store = RunStore()) store->PutInBuff(std::move(buff), index);  // no session: the rules are here
}

void UIPackInventory::RemoveBuff(const BuffAddWeaponBuff& buff) {
    if (IClientManager* cm = IClientManager::Instance()) cm->TakeOutInventory(&buff);
    else if (Inventory* store = RunStore()) store->TakeOutBuff(&buff);
}

void UIPackInventory::UpdateView() {
    // Without managers there is no run to read, and the cells stay as they are.
    if (GameManager::Managers().empty()) return;
    Inventory* store = RunStore();
    // Cells past the store's last slot count as empty, and without a store all of them do.
    auto empty = [&](int i) { return i >= IInventory::kSlots || !store || !store->GetBuff(i); };
    int n = int(items.size());
    // Empty cells are hidden in pairs from the end, stopping at the first pair that holds a card,
    // so the cells left are an unbroken run from 0. With 40 cells, the last card in slot 34 and
    // both limits allowing it, pairs 38/39 and 36/37 go, pair 34/35 stops the loop, and n is 36.
    if (n >= kHideFrom)
        for (int first = int(items.size()) - 2; first >= kFirstHideable; first -= 2) {
            if (!empty(first) || !empty(first + 1)) break;
            for (int i : {first, first + 1})
                if (items[size_t(i)]) items[size_t(i)]->gameObject().SetActive(false);
            n -= 2;
        }
    useItems.assign(items.begin(), items.begin() + n);
    for (int i = 0; i < n; ++i) {
        UIPackInventoryItem* cell = useItems[size_t(i)].get();
        if (!cell) continue;
        // The shared pointer keeps the card alive while the cell draws from the plain pointer
        // taken from it.
        std::shared_ptr<IWeaponBuffCard> card = store && i < IInventory::kSlots ? store->GetBuff(i) : nullptr;
        cell->UpdateView(dynamic_cast<const BuffAddWeaponBuff*>(card.get()), false);
        // Brings back cells hidden by an earlier pass once a card has reached their end of the
        // grid.
        cell->gameObject().SetActive(true);
    }
}

// --- stats area -------------------------------------------------------------------------------

std::string UIPackPlayerInfo::LevelColorTag(int level) {
    // Any level other than 2 or 3 gets the last colour. The caller has to append the closing tag.
    switch (level) {
        case 3: return "<color=#FFD215>";
        case 2: return "<color=#E7E7E7>";
        default: return "<color=#989898>";
    }
}

void UIPackPlayerInfo::Init(int p) {
    playerIndex = p;
    // These cells come from the layout and none are made here. All are registered, though
    // UpdateView may put only some of them to use.
    RegisterItem(Cells(items));
}

std::vector<UIPackItemBase*> UIPackPlayerInfo::ItemList() const { return Cells(useItems); }

void UIPackPlayerInfo::Submit(UIPack&, int, int i) {
    // Submitting a cell here chooses the weapon whose stats are shown; no card is picked. The
    // index is stored as it comes, and UpdateView brings it into range.
    index = i;
    UpdateView();
    if (switchWeaponAudio)
        if (SFXManager* sfx = SFXManager::SharedInstance()) sfx->PlayUISound(switchWeaponAudio, 1, 1);
}

namespace {

// Infinite or undefined values are printed as 0.0, so they never reach the panel as text.
std::string OneDecimal(float v) { return std::isfinite(v) ? fmt::format("{:.1f}", v) : std::string("0.0"); }

// Prefers the weapon's own renderer and searches its children only when that is absent. The result
// is an empty string if neither is found.
std::string WeaponLook(Weapon& w) {
    engine::LookRenderer* r = w.render.get();
    if (!r) r = w.gameObject().GetComponentInChildren<engine::LookRenderer>(true);
    return r ? r->lookName() : std::string();
}

}  // namespace

void UIPackPlayerInfo::UpdateView() {
    PlayerObject* player = GetPlayer();
    if (!player) return;
    std::vector<Weapon*> weapons;
    // Empty refs are left out, so the weapon index counts only weapons that are present.
    for (const engine::Ref<Weapon>& w : player->weaponList)
        if (w) weapons.push_back(w.get());
    // Keeps the choice valid after weapons were lost: with three weapons, index 4 becomes 2. With
    // none it becomes -1 and then 0, so index 0 does not prove that a weapon exists, and the list
    // is tested again before it is read.
    if (index >= int(weapons.size())) index = int(weapons.size()) - 1;
    if (index < 0) index = 0;

    // All cells are hidden first and those with a weapon shown again below, so none is left over
    // from a longer weapon list.
    for (const engine::Ref<UIPackPlayerInfoItem>& cell : items) SetActive(cell ? &cell->gameObject() : nullptr, false);
    useItems.clear();
    for (size_t k = 0; k < weapons.size() && k < items.size(); ++k) {
        UIPackPlayerInfoItem* cell = items[k].get();
        if (!cell) continue;
        useItems.push_back(items[k]);
        cell->gameObject().SetActive(true);
        cell->UpdateView(WeaponLook(*weapons[k]), int(k) == index);
    }

    Weapon* shown = weapons.empty() ? nullptr : weapons[size_t(index)];
    if (engine::LocalizedText* name = nameText.get()) {
        name->SetTerm(shown ? shown->keyName : std::string());
        // Without a weapon the text is also cleared directly, so the result does not depend on how
        // the term is handled.
        if (!shown)
            if (auto* t = name->gameObject().GetComponent<engine::UIText>()) t->SetText(std::string());
    }
    // A rate of 3 lights stars 0, 1 and 2; without a weapon all are off, and the rate is not asked
    // for.
    for (size_t j = 0; j < stars.size(); ++j) SetActive(stars[j].get(), shown && int(j) < shown->StarRate());
    auto show = [](const engine::Ref<engine::UIText>& text, std::string value) {
        if (engine::UIText* t = text.get()) t->SetText(std::move(value));
    };
    if (shown) {
        show(damageText, OneDecimal(shown->damage()));
        const float interval = shown->AttackInterval();
        // Turns seconds between attacks into attacks per second: 0.25 shows as 4.0. An interval of
        // zero or less shows 0.0 instead of being divided by.
        show(frequencyText, OneDecimal(interval > 0 ? 1 / interval : 0));
        // The fraction becomes a whole percentage by cutting off the rest, so 0.259 shows as 25%.
        show(critText, std::to_string(int(shown->critRate() * 100)) + "%");
        show(rangeText, OneDecimal(shown->range()));
    } else {
        for (const auto* t : {&damageText, &frequencyText, &critText, &rangeText}) show(*t, std::string());
    }

    std::string list;
    // Lists all cards in the player's slots, whichever weapon is chosen. Empty slots are skipped,
    // and the separator is added only once something is in the list, so it never leads or trails.
    for (const BuffAddWeaponBuff* card : player->GetBuffWeaponBuffs()) {
        if (!card) continue;
        if (!list.empty()) list += " / ";
        list += LevelColorTag(card->Level()) + card->GetInfo() + "</color>";
    }
    // Must be read before the next line moves the string away, since its content cannot be relied
    // on afterwards.
    const bool noCards = list.empty();
    show(infoText, std::move(list));
    SetActive(emptyInfo.get(), noCards);
}

}  // namespace game
