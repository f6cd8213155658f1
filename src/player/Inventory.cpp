/*
 * Keeps spare cards in fixed slots and merges an incoming card into the stored ones before giving
 * it a slot of its own. Init ties the store to the prepare event, which empties it until Release
 * drops the subscription. Serialize and Deserialize turn the slots into a list and back, a
 * position in the list being the slot number. PutInBuff, TakeOutBuff and Reset raise OnBuffChange,
 * while a bare SetBuff raises nothing.
 */
#include "player/Inventory.h"

#include "creatures/BuffWeapon.h"
#include "engine/core/Log.h"

namespace game {
namespace {

const InventoryClasses::Registration regInventory("Inventory", [](const Json* node) -> std::unique_ptr<IInventory> {
    if (!node) return std::make_unique<Inventory>();
    return Inventory::Deserialize(*node);
});

bool IsSlot(int index) { return index >= 0 && index < IInventory::kSlots; }

}  // namespace

void Inventory::Init() { onPrepair_ = EventDispatcher::Instance().AddListener(this, &Inventory::OnGamePrepair); }

void Inventory::Release() { onPrepair_.Reset(); }

void Inventory::Reset() {
    for (auto& slot : buffs) slot.reset();
    OnBuffChange.Raise();
}

Json Inventory::Serialize() const {
    Json out = Json::array();
    for (const auto& slot : buffs) out.push_back(slot ? slot->Serialize() : Json("Null"));
    return out;
}

std::unique_ptr<Inventory> Inventory::Deserialize(const Json& node) {
    auto store = std::make_unique<Inventory>();
    if (!node.is_array()) {
        if (!node.is_null()) engine::Log::Warning("Inventory: the saved store is no list; the store starts empty");
        return store;
    }
    for (std::size_t i = 0; i < node.size() && i < std::size_t(kSlots); ++i) {
        const Json& entry = node[i];
        if (entry.is_string() && entry.get<std::string>() == "Null") continue;
        std::unique_ptr<Buff> buff = Buff::Deserialize(entry);
        auto* card = dynamic_cast<BuffAddWeaponBuff*>(buff.get());
        if (!card) {
            if (buff) engine::Log::Warning("Inventory: slot {} holds no weapon-buff card; it stays empty", i);
            continue;
        }
        // The cast has succeeded, so ownership can move to the shared pointer; releasing before
        // the check would leak a buff of another kind.
        buff.release();
        store->buffs[i] = std::shared_ptr<BuffAddWeaponBuff>(card);
    }
    return store;
}

void Inventory::PutInBuff(std::shared_ptr<IWeaponBuffCard> card, int index) {
    auto* incoming = dynamic_cast<BuffAddWeaponBuff*>(card.get());
    if (!incoming) return;
    // Cards above level 2 neither give nor receive a merge. A level-2 card meeting a level-1 mate
    // lifts it to 2 and drops to 1; the recursive call then lifts the mate to 3 and uses the card
    // up. Against a level-2 mate, the mate becomes 3 and the level-1 rest, finding no other mate,
    // takes the first free slot.
    if (incoming->Level() <= 2) {
        for (int i = 0; i < kSlots; ++i) {
            auto* held = dynamic_cast<BuffAddWeaponBuff*>(buffs[i].get());
            if (!held || held == incoming || held->BuffKey() != incoming->BuffKey() || held->Level() > 2) continue;
            held->Upgrade(1);
            OnWeaponBuffLevelUp.Raise(held, i);
            if (incoming->Level() > 1) {
                incoming->Upgrade(-1);
                PutInBuff(std::move(card), -1);
            }
            OnBuffChange.Raise();
            return;
        }
    }
    if (IsSlot(index) && !buffs[index]) {
        SetBuff(index, std::move(card));
    } else {
        int free = -1;
        for (int i = 0; i < kSlots && free < 0; ++i)
            if (!buffs[i]) free = i;
        if (free >= 0) SetBuff(free, std::move(card));
        else engine::Log::Warning("Inventory: every slot is full; the card \"{}\" is dropped", incoming->BuffKey());
    }
    OnBuffChange.Raise();
}

void Inventory::SetBuff(int index, std::shared_ptr<IWeaponBuffCard> card) {
    if (!IsSlot(index)) return;
    if (card) card->SetIndex(index);
    buffs[index] = std::move(card);
}

// Matches by address, so another card with the same key and level stays where it is. The signal
// goes out even when nothing matched.
void Inventory::TakeOutBuff(const IWeaponBuffCard* card) {
    for (auto& slot : buffs)
        if (card && slot.get() == card) {
            slot.reset();
            break;
        }
    OnBuffChange.Raise();
}

std::shared_ptr<IWeaponBuffCard> Inventory::GetBuff(int index) const { return IsSlot(index) ? buffs[index] : nullptr; }

}  // namespace game
