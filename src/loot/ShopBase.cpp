/*
 * Fills a row of display slots on the host and moves their contents in and out of the room's
 * stored entry. Start launches Fill, which waits for the peers, sizes saleItems to the slots and
 * hands Store and Restore to the StorageItem. Setup may run Restore before it returns, and the
 * hadLoad that sets decides whether GetItem is asked for new goods. Both routes end in SetupSale,
 * so goods pass the same checks whatever their source. The keeper is connected last, because it
 * needs the SaleItems that SetupSale left behind.
 */
#include "loot/ShopBase.h"

#include "engine/core/ComponentFields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "frame/GameManager.h"
#include "frame/ports/INetworkManager.h"
#include "loot/CenterShow.h"
#include "loot/LootManager.h"
#include "loot/SaleItem.h"
#include "loot/StorageItem.h"

namespace game {
namespace {

const auto fields = engine::ComponentFields<ShopBase>("ShopBase")
    .RefList("saleSlot", &ShopBase::saleSlot)
    .Ref("npc", &ShopBase::npc)
    .Bool("isShowSoldOutSign", &ShopBase::isShowSoldOutSign);

}  // namespace

void ShopBase::Start() {
    // True on a host and in a game that runs neither as server nor as client; a pure guest starts
    // no routine.
    if (isServer() || !isClient()) StartRoutine(Fill());
}

engine::Routine ShopBase::Fill() {
    engine::Wait ready = engine::WaitUntil([] { return IsClientsReady(); });
    co_await ready;
    saleItems.assign(saleSlot.size(), {});
    StorageItem* storage = GetComponent<StorageItem>();
    if (!storage) storage = gameObject().AddComponent<StorageItem>();
    storage_ = engine::MakeRef(storage);
    storage->Setup([this] { Store(); }, [this] { Restore(); });
    if (!hadLoad)
        for (int i = 0; i < int(saleSlot.size()); ++i) SetupSale(i, GetItem(i));
    SetNPCWatch(npc.get());
}

void ShopBase::SetupSale(int index, engine::GameObject* item) {
    if (index < 0 || index >= int(saleSlot.size())) return;
    engine::GameObject* slot = saleSlot[size_t(index)].get();
    CenterShow* show = slot ? slot->GetComponent<CenterShow>() : nullptr;
    if (!show) {
        engine::Log::Warning("{}: slot {} has no CenterShow; it stays empty", gameObject().name(), index);
        // The goods already exist by now and no slot will hold them, so they are taken off the
        // network and destroyed here.
        if (item) {
            UnSpawnOnHost(*item);
            item->world().Destroy(item);
        }
        return;
    }
    if (item && !item->GetComponent<SaleItem>()) {
        // Goods that cannot be sold would lie unusable in the slot: gone, and the slot is empty.
        engine::Log::Warning("{}: '{}' for slot {} has no SaleItem; the slot stays empty", gameObject().name(),
                             item->name(), index);
        UnSpawnOnHost(*item);
        item->world().Destroy(item);
        item = nullptr;
    }
    // Only ever grows the list, so entries of other slots stay and an index checked against
    // saleSlot fits saleItems too.
    if (saleItems.size() < saleSlot.size()) saleItems.resize(saleSlot.size());
    saleItems[size_t(index)] = engine::MakeRef(show->SetupSale(item, isShowSoldOutSign));
}

void ShopBase::SetNPCWatch(engine::GameObject* keeper) {
    auto* k = keeper ? keeper->GetComponent<IShopKeeper>() : nullptr;
    if (!k) return;
    // Each handler looks the keeper up again when it fires, so focusing goods after the keeper is
    // gone does nothing.
    engine::Ref<engine::GameObject> ref = engine::MakeRef(keeper);
    for (const auto& sale : saleItems)
        if (SaleItem* s = sale.get())
            s->OnFocus.Connect([ref] {
                if (engine::GameObject* go = ref.get())
                    if (auto* live = go->GetComponent<IShopKeeper>()) live->SayAD();
            });
}

void ShopBase::Store() {
    StorageItem* storage = storage_.get();
    if (!storage) return;
    Json list = Json::array();
    // Empty slots get a node as well: the position in the list is the slot's index, which Restore
    // relies on.
    for (int i = 0; i < int(saleSlot.size()); ++i)
        list.push_back(SerializeItem(i, i < int(saleItems.size()) ? saleItems[size_t(i)].get() : nullptr));
    storage->SetData("SaleItems", std::move(list));
}

void ShopBase::Restore() {
    StorageItem* storage = storage_.get();
    if (!storage) return;
    const Json list = storage->GetData("SaleItems");
    // Leaving before hadLoad is set makes Fill generate new goods.
    if (list.is_null()) return;
    if (!list.is_array()) {
        engine::Log::Warning("{}: the stored \"SaleItems\" is no list; the shop fills itself anew", gameObject().name());
        return;
    }
    // A list shorter than the row gives the remaining slots a null node: with 3 slots and 2
    // entries, slot 2 gets one.
    for (int i = 0; i < int(saleSlot.size()); ++i)
        SetupSale(i, DeserializeItem(i, i < int(list.size()) ? list[size_t(i)] : Json()));
    // Set even when every slot came back empty, so sold goods are not replaced by new ones on the
    // next visit.
    hadLoad = true;
}

bool ShopBase::StillForSale(const SaleItem* item) { return item && item->enabled() && !item->IsSold(); }

Json ShopBase::StoredId(const SaleItem* item) {
    const ItemObject* goods = StillForSale(item) ? item->Item() : nullptr;
    return goods ? Json(goods->id) : Json(-1);
}

engine::GameObject* ShopBase::RestoreById(int index, const Json& node) const {
    const std::optional<int> id = LootManager::WholeNumber(node);
    if (!id) {
        // A node with nothing in it is passed over quietly, as is the -1 that StoredId writes;
        // only a wrong value is logged.
        if (!IsNothing(node))
            engine::Log::Warning("{}: slot {}'s stored goods '{}' are no item id; the slot stays empty",
                                 gameObject().name(), index, node.dump());
        return nullptr;
    }
    if (*id == -1) return nullptr;
    auto* loot = GameManager::GetManager<LootManager>();
    return loot ? loot->GenerateItem(*id) : nullptr;
}

float ShopBase::Chance() { return world().random().value(); }

}  // namespace game
