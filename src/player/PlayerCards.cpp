// The player's row of weapon-buff card slots: the cards are the player's
// BuffAddWeaponBuff buffs, a card's Index its slot. The host decides and
// casts; a guest holds uncast copies rebuilt from the host's card texts.

#include <algorithm>

#include "creatures/BuffWeapon.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/net/NetworkServer.h"
#include "frame/GameManager.h"
#include "frame/LogicManager.h"
#include "frame/ports/IClientManager.h"
#include "frame/ports/IInventory.h"
#include "net/ClientManager.h"
#include "net/GuestCardHand.h"
#include "player/PlayerObject.h"

namespace game {
namespace {

// The slot row never shows more than this many slots.
constexpr int kMaxShownSlots = 9;

// A card rebuilt from wire text; nothing (logged) for text that is no card.
std::shared_ptr<BuffAddWeaponBuff> CardFromWire(std::string_view call, const std::optional<std::string>& text) {
    // Text that is absent or does not decode ends here. The cast below then covers two more cases
    // at once, since casting a null buff also gives null: no buff could be built, or it is a buff
    // of another kind.
    std::optional<Json> doc = DecodeDocument(call, text);
    if (!doc) return nullptr;
    std::unique_ptr<Buff> buff = Buff::Deserialize(*doc);
    auto* card = dynamic_cast<BuffAddWeaponBuff*>(buff.get());
    if (!card) {
        engine::RefuseCommand(fmt::format("{} texts that are no card", call),
                              fmt::format("{}: the text is no weapon-buff card; ignored", call));
        return nullptr;
    }
    // Ownership passes over only after the cast has succeeded; until then the unique_ptr frees a
    // buff that is turned away.
    buff.release();
    return std::shared_ptr<BuffAddWeaponBuff>(card);
}

// The run's store, through the gateway where a session runs (so the guest's
// copy follows), else directly.
void ToStore(std::shared_ptr<BuffAddWeaponBuff> card) {
    // The index -1 asks for no particular slot, so the store merges the card or picks the first
    // free one.
    if (IClientManager* cm = IClientManager::Instance()) {
        cm->PutInInventory(std::move(card), -1);
        return;
    }
    LogicManager* logic = GameManager::GetManager<LogicManager>();
    if (IInventory* store = logic ? logic->GetInventory() : nullptr) store->PutInBuff(std::move(card), -1);
    else engine::Log::Warning("PlayerObject: no card store; the card is dropped");
}

}  // namespace

std::vector<BuffAddWeaponBuff*> PlayerObject::GetBuffWeaponBuffs() const {
    // The row length is the player's slot count held to 0..9, so a count of 12 gives 9 entries.
    // Empty slots are null, and a card whose Index lies outside the row is left out. The pointers
    // are borrowed from buffList and are good only while the cards stay there.
    std::vector<BuffAddWeaponBuff*> slots(std::size_t(std::clamp(weaponBuffCountMax.Get(), 0, kMaxShownSlots)), nullptr);
    for (const BuffPtr& b : buffList)
        if (auto* card = dynamic_cast<BuffAddWeaponBuff*>(b.get()))
            if (card->Index() >= 0 && card->Index() < int(slots.size())) slots[std::size_t(card->Index())] = card;
    return slots;
}

bool PlayerObject::CanTakeWeaponBuff(const BuffAddWeaponBuff& card) const {
    // The same test that LootBuffWeaponBuff and the store's PutInBuff apply when placing a card:
    // an empty slot takes any card, and a held one only a card of the same key with both at level
    // 2 or below. A level-3 card therefore needs an empty slot. Change the three together, or the
    // answer here stops matching what happens.
    auto takes = [&card](const IWeaponBuffCard* held) {
        return !held || (card.Level() <= 2 && held->Level() <= 2 && held->BuffKey() == card.BuffKey());
    };
    for (const BuffAddWeaponBuff* held : GetBuffWeaponBuffs())
        if (takes(held)) return true;
    LogicManager* logic = GameManager::GetManager<LogicManager>();
    IInventory* store = logic ? logic->GetInventory() : nullptr;
    if (!store) return false;
    for (int i = 0; i < IInventory::kSlots; ++i)
        if (takes(store->GetBuff(i).get())) return true;
    return false;
}

void PlayerObject::LootBuffWeaponBuff(std::shared_ptr<BuffAddWeaponBuff> newBuff, int index) {
    if (!newBuff) return;
    // A guest changes nothing itself: it sends the card's text and sees the result when the host's
    // broadcasts come back.
    if (!RulesHere()) {
        SendCommand("CmdLootBuffWeaponBuff", std::optional<std::string>(EncodeDocument(newBuff->Serialize())), index);
        return;
    }
    // Each pass either places the card and returns or merges one level, so the loop ends. A
    // level-2 card with a level-1 mate lifts it to 2, then to 3, and is used up. With a level-2
    // mate, the mate becomes 3 and the level-1 rest goes round again to find a place.
    for (;;) {
        std::vector<BuffAddWeaponBuff*> slots = GetBuffWeaponBuffs();
        BuffAddWeaponBuff* mate = nullptr;
        int at = -1;
        if (newBuff->Level() <= 2)
            for (int i = 0; i < int(slots.size()) && !mate; ++i)
                if (slots[i] && slots[i]->BuffKey() == newBuff->BuffKey() && slots[i]->Level() <= 2) {
                    mate = slots[i];
                    at = i;
                }
        if (mate) {
            UpgradeWeaponBuff(mate, at);
            if (newBuff->Level() < 2) return;  // a level-1 card is used up
            newBuff->Upgrade(-1);
            // After a merge the rest no longer claims the slot that was asked for; it takes the
            // first free one.
            index = -1;
            continue;
        }
        if (index >= 0 && index < int(slots.size()) && !slots[std::size_t(index)]) {
            AddWeaponBuff(std::move(newBuff), index);
            return;
        }
        auto free = std::find(slots.begin(), slots.end(), nullptr);
        if (free != slots.end()) {
            AddWeaponBuff(std::move(newBuff), int(free - slots.begin()));
            return;
        }
        // Reached only when the row has neither a mate nor a free slot, which includes a row of
        // length 0.
        ToStore(std::move(newBuff));
        return;
    }
}

void PlayerObject::UpgradeWeaponBuff(BuffAddWeaponBuff* buff, int index) {
    if (!buff) return;
    buff->Upgrade(1);
    OnWeaponBuffLevelUp.Raise(buff, index);
    // Only the slot number is sent, since the guest's copy in that slot repeats the same one-level
    // upgrade. Outside a server there is nobody to tell.
    if (isServer()) SendRpc("RpcUpgradeWeaponBuff", index);
}

void PlayerObject::AddWeaponBuff(std::shared_ptr<BuffAddWeaponBuff> buff, int index) {
    if (!buff) return;
    const std::string text = EncodeDocument(buff->Serialize());  // still the old Index
    // The slot is set before AddBuff, so whatever the cast triggers already finds the card in its
    // place. The text keeps the old Index, which is why the slot travels as its own argument.
    buff->SetIndex(index);
    AddBuff(buff);
    if (isServer()) SendRpc("RpcAddWeaponBuff", std::optional<std::string>(text), index);
}

void PlayerObject::RemoveBuffWeaponBuff(BuffAddWeaponBuff* buff) {
    if (!buff) return;
    // Read before the removal, because RemoveBuff may drop the last reference to the card and the
    // broadcast still needs the slot.
    const int index = buff->Index();
    if (!RulesHere()) {
        SendCommand("CmdRemoveBuffWeaponBuff", index);
        return;
    }
    RemoveBuff(buff);
    if (isServer()) SendRpc("RpcRemoveBuff", index);
}

void PlayerObject::CmdLootBuffWeaponBuffBody(std::optional<std::string> json, int index) {
    auto card = CardFromWire("CmdLootBuffWeaponBuff", json);
    if (!card) return;
    // The owner's page puts back only what it took out (a slot or the store).
    if (const engine::NetworkConnectionPtr& owner = connectionToClient();
        owner && !world().Singleton<GuestCardHand>().Release(owner->connectionId(), *card)) {
        engine::RefuseCommand("CmdLootBuffWeaponBuff of cards never taken out",
                              fmt::format("CmdLootBuffWeaponBuff: connection {} never took out a card {} of level {}; "
                                          "ignored",
                                          owner->connectionId(), card->BuffKey(), card->Level()));
        return;
    }
    LootBuffWeaponBuff(std::move(card), index);
}

void PlayerObject::CmdRemoveBuffWeaponBuffBody(int index) {
    for (const BuffPtr& b : buffList)
        if (auto* card = dynamic_cast<BuffAddWeaponBuff*>(b.get()); card && card->Index() == index) {
            // The card is noted for the connection before it is removed, since it may not outlive
            // the removal. The return right after is needed as well: buffList has changed under
            // the loop.
            if (const engine::NetworkConnectionPtr& owner = connectionToClient())
                world().Singleton<GuestCardHand>().Hold(owner->connectionId(), *card);
            RemoveBuffWeaponBuff(card);
            return;
        }
    engine::RefuseCommand("CmdRemoveBuffWeaponBuff from empty slots",
                          fmt::format("CmdRemoveBuffWeaponBuff: no card sits in slot {}; ignored", index));
}

void PlayerObject::RpcAddWeaponBuffBody(std::optional<std::string> json, int index) {
    if (RulesHere()) return;  // the host cast its own
    auto card = CardFromWire("RpcAddWeaponBuff", json);
    if (!card) return;
    card->SetIndex(index);
    // A copy: never cast, so it changes no weapon. It goes where the host's
    // cast put its card: after every buff of its priority or higher.
    auto at = std::find_if(buffList.begin(), buffList.end(),
                           [&card](const BuffPtr& held) { return held->Priority < card->Priority; });
    buffList.insert(at, std::move(card));
    OnBuffChange.Raise();
}

void PlayerObject::RpcUpgradeWeaponBuffBody(int index) {
    if (RulesHere()) return;
    // Walks a copy of the list, so a listener of the level-up signal may change buffList without
    // breaking the loop.
    for (const BuffPtr& b : std::vector<BuffPtr>(buffList))
        if (auto* card = dynamic_cast<BuffAddWeaponBuff*>(b.get()); card && card->Index() == index) {
            card->Upgrade(1);
            OnWeaponBuffLevelUp.Raise(card, index);
        }
    OnBuffChange.Raise();
}

void PlayerObject::RpcRemoveBuffBody(int index) {
    if (RulesHere()) return;
    // The copy matters here because the erase shifts buffList; it also keeps the card alive until
    // the loop is done. The card is only erased, with no undoing of effects, as a guest's copy was
    // never cast.
    for (const BuffPtr& b : std::vector<BuffPtr>(buffList))
        if (auto* card = dynamic_cast<BuffAddWeaponBuff*>(b.get()); card && card->Index() == index) {
            std::erase(buffList, b);
            OnBuffChange.Raise();
        }
}

}  // namespace game
