/*
 * Takes a chest from filling through opening to its return to the pool. The host decides and sends
 * each visible step through Everyone to a matching Rpc body. SetLoot hides the goods in the chest;
 * an interaction sets isOpening and triggers the animation, whose messages call DropLoot and
 * PutBackAndSmoke. From DropLoot on, hadOpen bars another use or drop until PutBack clears it for
 * the object's next life. Serialize and Deserialize carry the type, the amounts and the goods
 * still inside through a stored record.
 */
#include "loot/TreasureChest.h"

#include "engine/animator/Animator.h"
#include "engine/core/ComponentFields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/net/RemoteCalls.h"
#include "engine/sequence/Messages.h"
#include "frame/GameManager.h"
#include "frame/GlobalConstant.h"
#include "frame/GlobalFunction.h"
#include "frame/depth/StaticY.h"
#include "frame/events/EventDispatcher.h"
#include "frame/events/GameEvents.h"
#include "frame/pool/PoolManager.h"
#include "frame/ports/IClientManager.h"
#include "frame/ports/INetworkManager.h"
#include "loot/CenterShow.h"
#include "loot/LootManager.h"
#include "player/PlayerObject.h"

namespace game {
namespace {

// Each name here must equal the string that the methods below hand to Everyone together with the
// same body.
const bool registered = [] {
    engine::RegisterClientRpc("RpcOnEnable", &TreasureChest::RpcOnEnableBody);
    engine::RegisterClientRpc("RpcSetLoot", &TreasureChest::RpcSetLootBody);
    engine::RegisterClientRpc("RpcUpdateHighlight", &TreasureChest::RpcUpdateHighlightBody);
    engine::RegisterClientRpc("RpcOnInteraction", &TreasureChest::RpcOnInteractionBody);
    engine::RegisterClientRpc("RpcDropLoot", &TreasureChest::RpcDropLootBody);
    engine::RegisterClientRpc("RpcDropLootFX", &TreasureChest::RpcDropLootFXBody);
    engine::RegisterClientRpc("RpcOnDamage", &TreasureChest::RpcOnDamageBody);
    return true;
}();

// The opening animation reaches these by name; nothing else calls them.
const engine::MessageRegistration<TreasureChest> dropLoot("DropLoot", &TreasureChest::DropLoot);
const engine::MessageRegistration<TreasureChest> putBack("PutBackAndSmoke", &TreasureChest::PutBackAndSmoke);

const auto fields = engine::ComponentFields<TreasureChest>("TreasureChest")
    .Inherits<InteractiveObject>()
    .Enum<ChestType>("chestType", &TreasureChest::chestType,
          {{"Normal", ChestType::Normal}, {"Nice", ChestType::Nice}, {"Pro", ChestType::Pro},
           {"Trap", ChestType::Trap}, {"EndPro", ChestType::EndPro}, {"Hurt", ChestType::Hurt},
           {"Guide", ChestType::Guide}})
    .Ref("container", &TreasureChest::container)
    .Template("chestOpenFXPrefab", &TreasureChest::chestOpenFXPrefab);

LootManager* Loot() { return GameManager::GetManager<LootManager>(); }

}  // namespace

const char* TreasureChest::TemplateOf(ChestType type) {
    // Several types share a prefab. Deserialize may cast any stored number to ChestType, and one
    // outside the enum falls to the default, the normal chest.
    switch (type) {
        case ChestType::Nice:
        case ChestType::Trap: return "Prefab/LootChest_Nice";
        case ChestType::Pro:
        case ChestType::EndPro: return "Prefab/LootChest_Pro";
        case ChestType::Hurt: return "Prefab/LootChest_Hurt";
        default: return "Prefab/LootChest_Normal";
    }
}

engine::Animator* TreasureChest::animator() const { return GetComponent<engine::Animator>(); }

// Coins and cores burst from the spot where the goods are shown, or from the chest itself when it
// has no container.
engine::Vector3 TreasureChest::DisplayPoint() const {
    if (const CenterShow* c = container.get()) return c->ShowPositionInWorld();
    return transform().position();
}

// --- life --------------------------------------------------------------------------------------

void TreasureChest::Awake() {
    InteractiveObject::Awake();
    // A container set through the component's fields is kept; the children are searched only when
    // there is none.
    if (!container) container = engine::MakeRef(GetComponentInChildren<CenterShow>(true));
    // The connection is kept because the handler captures this: OnDestroy must cut it, or a later
    // scene load would call into a dead chest.
    sceneLoaded_ = world().scenes().sceneLoaded.Connect(
        [this](const engine::Scene& s, engine::LoadSceneMode m) { OnSceneLoaded(s, m); });
}

void TreasureChest::OnDestroy() {
    world().scenes().sceneLoaded.Disconnect(sceneLoaded_);
    InteractiveObject::OnDestroy();
}

void TreasureChest::OnEnable() {
    InteractiveObject::OnEnable();
    // A chest that was already opened is put straight into its open pose when it is enabled again.
    if (HostSide() && hadOpen) Everyone("RpcOnEnable", &TreasureChest::RpcOnEnableBody);
    transform().SetLocalScale({1, 1, 1});
    // A chest disabled halfway through its opening can be used again, because hadOpen is set only
    // once the loot drops.
    isOpening = false;
}

void TreasureChest::OnSceneLoaded(const engine::Scene&, engine::LoadSceneMode) {
    // Only opened chests go back to the pool here; an unopened one is left as it is, with its
    // goods.
    if (HostSide() && hadOpen) PutBack();
}

void TreasureChest::PutBack() {
    // All state of this use is cleared before the object is handed back, because the pool may give
    // the same object out as a new chest.
    hadOpen = false;
    isOpening = false;
    // Drops the references only. The goods themselves are not destroyed, since after an opening
    // they lie on the floor.
    lootList.clear();
    ResetInteraction();
    // Guests lose the chest before the pool gets it back; without a pool it is merely switched
    // off.
    if (IsNetworkServer()) INetworkManager::Instance()->UnSpawn(&gameObject());
    if (PoolManager* pool = PoolManager::SharedInstance()) pool->PutBackEntity(&gameObject());
    else gameObject().SetActive(false);
}

void TreasureChest::PutBackAndSmoke() {
    // The animation plays on guests too and sends them this message, but only the host may return
    // the chest.
    if (!HostSide()) return;
    const std::string smoke(GlobalConstant::KeyFXSmokeS);
    // With a client manager the smoke goes out as a call to the peers; otherwise it is taken from
    // the local pool.
    if (IClientManager* client = IClientManager::Instance())
        client->RpcSpawnWithTransform(smoke, transform().position(), engine::Quaternion::identity());
    else if (PoolManager* pool = PoolManager::SharedInstance())
        if (engine::GameObject* fx = pool->GetEntity(smoke)) fx->transform().SetPosition(transform().position());
    // Comes last, as the smoke still needs the chest's position.
    PutBack();
}

// --- filling (host) ----------------------------------------------------------------------------

void TreasureChest::SetLoot(const std::vector<engine::GameObject*>& loots, int coins, int cores) {
    // Goods are added to those already in lootList, whereas the two amounts below replace the
    // earlier ones.
    for (engine::GameObject* loot : loots) AddLoot(loot);
    coinDrop = coins;
    coreDrop = cores;
}

void TreasureChest::AddLoot(engine::GameObject* loot) {
    if (!loot) return;
    Everyone("RpcSetLoot", &TreasureChest::RpcSetLootBody, loot);
    lootList.push_back(engine::MakeRef(loot));
}

void TreasureChest::RpcSetLootBody(engine::GameObject* loot) {
    if (!loot) return;
    if (CenterShow* c = container.get()) c->RpcSetupShowBody(loot);
    else loot->transform().SetParent(&transform(), true);
    // Set after the parenting, because a local scale is relative to the parent. The piece then
    // stays inactive until RpcDropLootBody wakes it.
    loot->transform().SetLocalScale({1, 1, 1});
    loot->SetActive(false);
}

// --- use (host) --------------------------------------------------------------------------------

bool TreasureChest::CanInteractive(IPlayerObject& target) {
    return InteractiveObject::CanInteractive(target) && !isOpening && !hadOpen;
}

void TreasureChest::UpdateHighlight() {
    InteractiveObject::UpdateHighlight();
    // May be none, in which case the peers get a null player along with the highlight flag.
    PlayerObject* nearest = CurrentInteractor();
    Everyone("RpcUpdateHighlight", &TreasureChest::RpcUpdateHighlightBody, !interactors.empty(),
             nearest ? &nearest->gameObject() : static_cast<engine::GameObject*>(nullptr));
}

void TreasureChest::RpcUpdateHighlightBody(bool isHighlight, engine::GameObject* playerGO) {
    ShowTipPanel(isHighlight, playerGO);
}

void TreasureChest::OnInteraction(IPlayerObject&) {
    // Repeats the test of CanInteractive, so a direct call cannot start a second opening either.
    if (isOpening || hadOpen) return;
    StartOpening();
}

void TreasureChest::StartOpening() {
    // Set before the message goes out, so the chest refuses further use while the animation runs.
    isOpening = true;
    Everyone("RpcOnInteraction", &TreasureChest::RpcOnInteractionBody);
}

void TreasureChest::RpcOnInteractionBody() {
    // The host depends on this trigger as well: its own animation sends the DropLoot message that
    // releases the goods.
    if (engine::Animator* a = animator()) a->SetTrigger("open");
}

void TreasureChest::RpcOnEnableBody() {
    if (engine::Animator* a = animator()) a->CrossFade("open_idle", 0);
}

// --- opening (host) ----------------------------------------------------------------------------

void TreasureChest::DropLoot() {
    // Guests' animations send this message too, and a repeated one must not pay out twice.
    if (!HostSide() || hadOpen) return;
    hadOpen = true;
    EndInteraction();
    LootManager* loot = Loot();
    // The chest leaves the loot holder before its pieces join it one by one below.
    if (loot) loot->RemoveLootObject(&gameObject(), true);
    engine::Random& random = world().random();
    // Counts pieces that have since been destroyed as well, so such a piece leaves a gap in the
    // row and the others keep their places.
    const int n = int(lootList.size());
    for (int i = 0; i < n; ++i) {
        engine::GameObject* go = lootList[size_t(i)].get();
        if (!go) continue;
        // Spawned before RpcDropLoot names it, since a guest's body returns at once when it gets
        // no object.
        if (IsNetworkServer()) INetworkManager::Instance()->Spawn(go, kNoConnection);
        const float r = random.Range(1.4f, 1.6f);
        // k is the distance from the middle in steps of r, and s the side. Three pieces go to 0,
        // +r and -r; four go to -r, +r, -2r and +2r, so with r at 1.5 that is -1.5, 1.5, -3 and 3.
        // An odd count thus keeps its first piece in the middle. r is drawn anew for each piece,
        // which makes the spacing slightly uneven.
        const int k = n % 2 == 1 ? (i + 1) / 2 : (i + 2) / 2;
        const float s = i % 2 == 1 ? 1.f : -1.f;
        const engine::Vector3 target = go->transform().position() + engine::Vector3{s * r * float(k), -0.3f, 0};
        // When no free position is found, the piece lands on the target itself. The host sends the
        // result because the random draw would differ on each peer.
        const engine::Vector3 end = GlobalFunction::FindSafePos(target, 0.3f, 0, 7).value_or(target);
        if (loot) loot->AddLootObject(go);
        Everyone("RpcDropLoot", &TreasureChest::RpcDropLootBody, go, end);
    }
    // Both events are raised on the host only, and also when the amount is 0.
    const engine::Vector3 point = DisplayPoint();
    CoinDropEvent coins(coinDrop, point);
    EventDispatcher::Instance().Raise(coins);
    CoreDropEvent cores(coreDrop, point);
    EventDispatcher::Instance().Raise(cores);
    Everyone("RpcDropLootFX", &TreasureChest::RpcDropLootFXBody);
}

void TreasureChest::RpcDropLootBody(engine::GameObject* loot, engine::Vector3 endPos) {
    if (!loot) return;
    loot->SetActive(true);
    // It lands drawn at the depth of where it lies, as floor objects are:
    // the order it had in the container was taken before the chest was
    // placed, and would leave a piece just in front of the chest behind it.
    GlobalFunction::DropSomeThing(loot, endPos, StaticY::OrderOf(endPos.y), nullptr);
}

void TreasureChest::RpcDropLootFXBody() {
    // The host took the opened chest out of its room's holder; a guest does
    // the same, so both peers' holders hold the same loot.
    if (!HostSide())
        if (LootManager* loot = Loot()) loot->RemoveLootObject(&gameObject(), true);
    PoolManager* pool = PoolManager::SharedInstance();
    if (!pool) return;
    engine::GameObject* fx = nullptr;
    // The chest's own effect is used when it is named and can be loaded; in either other case the
    // common one takes its place.
    if (const engine::Template* t = chestOpenFXPrefab.empty() ? nullptr : engine::Resources::Load(chestOpenFXPrefab))
        fx = pool->GetEntity(*t, 1, false);
    else fx = pool->GetEntity(GlobalConstant::KeyFxChestOpen);
    if (fx) fx->transform().SetPosition(transform().position());
}

// --- hits --------------------------------------------------------------------------------------

void TreasureChest::OnDamage(DamageInfo) { Everyone("RpcOnDamage", &TreasureChest::RpcOnDamageBody); }

void TreasureChest::RpcOnDamageBody() {
    engine::Animator* a = animator();
    // A hit counts only while the chest is idle, so it cannot disturb the opening animation that
    // the drop depends on.
    if (a && a->IsInState("idle")) a->SetTrigger("hited");
}

// --- record ------------------------------------------------------------------------------------

Json TreasureChest::Serialize() const {
    Json out = Json::object();
    out["ChestType"] = int(chestType);
    out["CoinDrop"] = coinDrop;
    out["CoreDrop"] = coreDrop;
    Json list = Json::array();
    // Pieces destroyed in the meantime are skipped, so the stored list may be shorter than
    // lootList.
    for (const auto& ref : lootList)
        if (engine::GameObject* go = ref.get()) list.push_back(LootManager::SerializeLoot(*go));
    out["LootList"] = std::move(list);
    return out;
}

namespace {

// A stored amount, or 0 (logged) when it is not a whole number in range.
int StoredDrop(const Json& json, const char* member) {
    const Json& node = JsonMember(json, member);
    // A missing amount is a quiet 0, while a wrong one is logged. Both 0 and kMaxStoredDrop are
    // accepted.
    if (IsNothing(node)) return 0;
    if (const std::optional<int> v = LootManager::WholeNumber(node); v && *v >= 0 && *v <= TreasureChest::kMaxStoredDrop)
        return *v;
    engine::Log::Warning("TreasureChest: stored {} {} is not 0 to {}; the chest drops none", member, node.dump(),
                         TreasureChest::kMaxStoredDrop);
    return 0;
}

}  // namespace

// Rebuilds a chest from its record, or returns null when the record is no object or no chest can
// be made. Damage to single members costs only those members: a bad amount becomes 0 and a bad
// piece is left out.
TreasureChest* TreasureChest::Deserialize(const Json& json, LootManager& reader) {
    if (!json.is_object()) {
        engine::Log::Warning("TreasureChest: a stored chest is not an object; it is left out");
        return nullptr;
    }
    // A missing or unreadable type counts as 0.
    const ChestType type = ChestType(LootManager::WholeNumber(JsonMember(json, "ChestType")).value_or(0));
    const engine::Template* prefab = engine::Resources::Load(TemplateOf(type));
    PoolManager* pool = PoolManager::SharedInstance();
    engine::GameObject* go = prefab && pool ? pool->TakeOutEntity(*prefab, 1, false) : nullptr;
    TreasureChest* chest = go ? go->GetComponent<TreasureChest>() : nullptr;
    if (!chest) {
        engine::Log::Warning("TreasureChest: no chest can be made from \"{}\"; the stored chest is left out",
                             TemplateOf(type));
        // An entity without a TreasureChest has already left the pool, so it is handed back before
        // giving up.
        if (go && pool) pool->PutBackEntity(go);
        return nullptr;
    }
    // The chest is spawned before SetLoot, which sends RpcSetLoot calls on it.
    if (IsNetworkServer()) INetworkManager::Instance()->Spawn(go, kNoConnection);
    std::vector<engine::GameObject*> loots;
    const Json& list = JsonMember(json, "LootList");
    if (list.is_array()) {
        for (const Json& entry : list) {
            // No game state puts a chest into a chest; an edited save could nest them without end.
            if (entry.is_object() && LootManager::WholeNumber(JsonMember(entry, "Type")) == 5) {
                engine::Log::Warning("TreasureChest: a chest stored inside a chest is left out");
                continue;
            }
            // A piece that cannot be rebuilt is skipped and the rest still go in.
            if (engine::GameObject* loot = reader.DeserializeLoot(entry)) loots.push_back(loot);
        }
    } else if (!IsNothing(list)) {
        engine::Log::Warning("TreasureChest: the stored \"LootList\" is not an array; the chest is empty");
    }
    chest->SetLoot(loots, StoredDrop(json, "CoinDrop"), StoredDrop(json, "CoreDrop"));
    return chest;
}

}  // namespace game
