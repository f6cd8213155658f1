#pragma once
// One display slot: where held or offered goods stand (showPosition) and
// where their price tag hangs (pricePosition), both in the slot's own space.
// A chest's container is one; shops have a row of them. Placing goods
// parents them to the slot on every peer and centres their look on the show
// point. A look carries no pivot of its own here, so the centre of its drawn
// bounds is what lands on the point.

#include "engine/core/Math.h"
#include "engine/net/NetworkBehaviour.h"

namespace game {

class SaleItem;

class CenterShow : public engine::NetworkBehaviour {
public:
    engine::Vector3 showPosition;
    engine::Vector3 pricePosition;

    engine::Vector3 ShowPositionInWorld() const;
    engine::Vector3 PricePositionInWorld() const;
    // 1 minus the slot's world height in hundredths, cut toward zero: goods
    // in higher slots are drawn behind lower ones.
    int SortingOrder() const;

    // Host: puts goods on display (or, with none, shows the sold-out sign
    // when asked) and gives back their sale component; none without goods.
    SaleItem* SetupSale(engine::GameObject* item, bool showSign);
    // Host: the goods go into the slot on every peer.
    virtual void SetupShow(engine::GameObject* item);

    // --- remote-call bodies (every peer) ------------------------------------------------
    // Parents and places the goods.
    void RpcSetupShowBody(engine::GameObject* item);
    // Depth sorting of the goods stops while they stand in the slot.
    void RpcDyActiveBody(engine::GameObject* go, bool active);
    // The pooled sold-out sign on the show point.
    void RpcShowSignBody();

private:
    template <class... A>
    void Everyone(std::string_view name, void (CenterShow::*body)(A...), const std::decay_t<A>&... args) {
        if (isServer()) SendRpc(name, args...);
        else if (!isClient()) (this->*body)(args...);
    }
};

}  // namespace game
