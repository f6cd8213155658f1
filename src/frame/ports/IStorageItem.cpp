/*
 * Finds or makes an object's storage entry: Take prefers a component already on the object and
 * turns to the maker that SetMaker installed only without one.
 */
#include "frame/ports/IStorageItem.h"

#include <utility>

#include "engine/core/GameObject.h"

namespace game {
namespace {
IStorageItem::Maker& TheMaker() {
    static IStorageItem::Maker m = nullptr;
    return m;
}
}  // namespace

IStorageItem* IStorageItem::Take(engine::GameObject& go) {
    if (auto* own = go.GetComponent<IStorageItem>()) return own;
    return TheMaker() ? TheMaker()(go) : nullptr;
}

IStorageItem::Maker IStorageItem::SetMaker(Maker maker) { return std::exchange(TheMaker(), maker); }

}  // namespace game
