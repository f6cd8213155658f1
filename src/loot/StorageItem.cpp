#include "loot/StorageItem.h"

#include <cmath>
#include <fmt/format.h>
#include <utility>

#include "engine/core/ComponentFields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/WholeNumbers.h"
#include "frame/ports/ISceneStorageManager.h"

namespace game {
namespace {

const auto fields = engine::ComponentFields<StorageItem>("StorageItem");

IStorageItem* AddItem(engine::GameObject& go) { return go.AddComponent<StorageItem>(); }

struct MakerRegistration {
    MakerRegistration() { IStorageItem::SetMaker(&AddItem); }
} makerRegistration;

// In single precision, as the position is kept: 0.015 is stored just below
// it, and times 100 lands on 1.5, which rounds to 2.
// Held within int's range: a saved position may be anything.
int Hundredths(float v) { return engine::Mathf::SaturateToInt(std::nearbyint(v * 100.0f)); }

}  // namespace

std::string StorageItem::MakeStorageID(const std::string& name, engine::Vector3 p) {
    return fmt::format("{}({}, {}, {})", name, Hundredths(p.x), Hundredths(p.y), Hundredths(p.z));
}

void StorageItem::Awake() { FixStorageID(); }

void StorageItem::FixStorageID() {
    if (idFixed) return;
    storageID = MakeStorageID(gameObject().name(), transform().position());
    idFixed = true;
}

void StorageItem::OnDestroy() {
    // Only a store that exists: one is never made for an item going away.
    if (ISceneStorageManager* store = ServiceSlot<ISceneStorageManager>::Find()) store->RemoveStorageItem(this);
}

Json StorageItem::GetData(const std::string& key) const { return JsonMember(Data, key); }

void StorageItem::SetData(const std::string& key, Json value) {
    if (!Data.is_object()) Data = Json::object();
    Data[key] = std::move(value);
}

void StorageItem::Setup(std::function<void()> writer, std::function<void()> reader) {
    // An item added to an object that has not come to life yet takes its id now.
    FixStorageID();
    if (writer) OnSerialize.push_back(std::move(writer));
    ISceneStorageManager* store = ISceneStorageManager::SharedInstance();
    if (!store) return;
    if (store->NeedDeserialize()) {
        Data = store->GetData(storageID);
        if (reader) reader();
    }
    store->AddStorageItem(this);
}

Json StorageItem::WriteEntry() {
    Data = Json::object();
    for (const auto& write : OnSerialize) write();
    return Data;
}

}  // namespace game
