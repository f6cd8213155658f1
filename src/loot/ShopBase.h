#pragma once
// A shop in a room: a row of display slots with goods on them. Once every
// peer is ready the host fills the slots, or restores them from the room's
// stored state, and wires the keeper's adverts to the goods. Each shop
// decides what a slot holds and what is stored for it.

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/net/NetworkBehaviour.h"
#include "frame/data/Json.h"

namespace engine {
class GameObject;
}

namespace game {

class SaleItem;
class StorageItem;

// NPCShop (props): the shop keeper, who says an advert while goods are highlighted.
class IShopKeeper {
public:
    virtual ~IShopKeeper() = default;
    virtual void SayAD() = 0;
};

class ShopBase : public engine::NetworkBehaviour {
public:
    std::vector<engine::Ref<engine::GameObject>> saleSlot;  // each with a CenterShow
    engine::Ref<engine::GameObject> npc;                     // the keeper, or none
    bool isShowSoldOutSign = false;
    std::vector<engine::Ref<SaleItem>> saleItems;  // one per slot; none where a slot is empty
    bool hadLoad = false;

    // Host: the goods (or none) go on display in the slot.
    virtual void SetupSale(int index, engine::GameObject* item);
    // Host: new goods for the slot, or none.
    virtual engine::GameObject* GetItem(int index) = 0;
    // The stored node of a slot; `item` may be none.
    virtual Json SerializeItem(int index, SaleItem* item) = 0;
    // The goods rebuilt from a slot's stored node, or none.
    virtual engine::GameObject* DeserializeItem(int index, const Json& node) = 0;
    void SetNPCWatch(engine::GameObject* keeper);

    // Every peer starts the fill; it does work on the host only.
    void Start() override;
    // The store and restore actions of the room's state.
    void Store();
    void Restore();

protected:
    // The slot's goods are still for sale.
    static bool StillForSale(const SaleItem* item);
    // The goods' item id while still for sale, else -1.
    static Json StoredId(const SaleItem* item);
    // Goods of the stored item id, or none for -1 or a node that is no id.
    engine::GameObject* RestoreById(int index, const Json& node) const;
    // A uniform draw from 0 to 1 of the world's random source.
    float Chance();

private:
    engine::Routine Fill();
    engine::Ref<StorageItem> storage_;
};

}  // namespace game
