/*
 * Turns an enemy kind into a placed, pooled and networked creature, and builds the entrances of
 * spawn points on top of that. The static CreateEnemy does the shared work: it finds a spot, loads
 * the template, takes a body from the pool and sets its health. The member CreateEnemy adds the
 * choice of kind and the growing-in, and the Spawn routine surrounds it with the warning and the
 * pauses. EnemySpawnFinal has its own member version with fixed health and no coins. Failure
 * travels upward as a null pointer, which each of these layers checks.
 */
#include "level/rooms/EnemySpawn.h"

#include <string>
#include <utility>

#include "creatures/CreatureObject.h"
#include "engine/bt/BehaviorTree.h"
#include "engine/core/ComponentFields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Renderer.h"
#include "engine/tilemap/Tilemap.h"
#include "engine/tween/Tween.h"
#include "frame/DataManager.h"
#include "frame/GameManager.h"
#include "frame/GlobalConstant.h"
#include "frame/GlobalFunction.h"
#include "frame/pool/PoolManager.h"
#include "frame/ports/IClientManager.h"
#include "frame/ports/INetworkManager.h"

namespace game {
namespace {

// The shared safe-spot search asks this test.
const bool registered = (GlobalFunction::SetOutMapTest(&EnemySpawn::IsOutMap), true);

// Both hooks are optional and are tested before use. Their setters return the previous hook, so a
// caller can put it back later.
EnemySpawn::LeaderBarHook leaderBarHook = nullptr;
EnemySpawnFinal::MiniBossBarHook miniBossBarHook = nullptr;

constexpr float kEnemyRadius = 0.3f;
constexpr float kSearchDistance = 2.0f;
constexpr int kPreloadCount = 5;

std::string PointText(engine::Vector2 p) { return fmt::format("({:.2f}, {:.2f})", p.x, p.y); }

std::string TemplatePath(const std::string& name) { return "Enemy/" + name; }

// A kind by its name in scene files; an unknown name is logged and gives nothing.
std::optional<EnemyType> KindFromText(const EnemySpawn& point, const std::string& text) {
    std::optional<EnemyType> kind = EnumFromString<EnemyType>(text);
    if (!kind) engine::Log::Error("{}: no enemy kind '{}'", point.gameObject().name(), text);
    return kind;
}

// "CanWander" is set only on a tree that has it.
void AllowWander(CreatureObject& creature) {
    engine::bt::BehaviorTree* tree = creature.behavior.get();
    if (tree && tree->GetVariable("CanWander")) tree->SetVariableValue("CanWander", true);
}

void ShowAt(std::string_view key, engine::Vector3 position) {
    if (IClientManager* client = IClientManager::Instance())
        client->RpcSpawnWithTransform(std::string(key), position, engine::Quaternion::identity());
}

const auto enemySpawnFields =
    engine::ComponentFields<EnemySpawn>("EnemySpawn")
        .Text("type",
              [](EnemySpawn& s, const std::string& text) {
                  if (auto kind = KindFromText(s, text)) s.type = *kind;
              })
        .List<std::string>("addedTypes",
                           [](EnemySpawn& s, const std::vector<std::string>& texts) {
                               // The scene's list replaces the present one. Unknown names are
                               // dropped, so the result can be shorter than the text list.
                               s.addedTypes.clear();
                               for (const std::string& text : texts)
                                   if (auto kind = KindFromText(s, text)) s.addedTypes.push_back(*kind);
                           })
        .Bool("enableWander", &EnemySpawn::enableWander);

const auto enemySpawnFinalFields =
    engine::ComponentFields<EnemySpawnFinal>("EnemySpawnFinal")
        .Inherits<EnemySpawn>()
        .Bool("isLoadHpBar", &EnemySpawnFinal::isLoadHpBar)
        .Enum<EnemySpawnFinal::HpLevel>("hpLevel", &EnemySpawnFinal::hpLevel,
              {{"Normal", EnemySpawnFinal::HpLevel::Normal}, {"Leader", EnemySpawnFinal::HpLevel::Leader}});

}  // namespace

EnemyType EnemySpawn::Type() const {
    if (addedTypes.empty()) return type;
    // The last index stands for the base kind.
    const int i = world().random().Range(0, int(addedTypes.size()) + 1);
    // With two added kinds the roll gives 0, 1 or 2: 0 and 1 pick from the list and 2 picks the
    // base kind, so each has one chance in three. A kind listed twice has two chances.
    return i == int(addedTypes.size()) ? type : addedTypes[size_t(i)];
}

engine::GameObject* EnemySpawn::CreateEnemy(EnemyType enemyType, engine::Vector2 position, bool isAlert,
                                            bool canWander, std::optional<int> hp) {
    return CreateEnemy(EnumToString(enemyType), position, isAlert, canWander, hp);
}

engine::GameObject* EnemySpawn::CreateEnemy(const std::string& name, engine::Vector2 position, bool isAlert,
                                            bool canWander, std::optional<int> hp) {
    const engine::Vector3 requested{position.x, position.y, 0};
    // When the search finds nothing, the requested point itself is tried. IsOutMap below has the
    // last word on either result, so a blocked point yields no enemy.
    const engine::Vector3 spot =
        GlobalFunction::FindSafePos(requested, kEnemyRadius, 0, kSearchDistance).value_or(requested);
    if (IsOutMap(spot, kEnemyRadius)) {
        engine::Log::Warning("所在位置无法生成：{} {}", name, PointText(position));
        return nullptr;
    }
    const engine::Template* prefab = engine::Resources::Load(TemplatePath(name));
    if (!prefab) {
        engine::Log::Warning("未找到预制体：{}", name);
        return nullptr;
    }
    PoolManager* pool = PoolManager::SharedInstance();
    // The spot and the template are checked before a body is taken, so the early returns above
    // have nothing to give back. From here on, a failure must return the body to the pool, as the
    // missing creature case does.
    engine::GameObject* go = pool ? pool->GetEntity(*prefab, 1, false) : nullptr;
    if (!go) return nullptr;
    auto* creature = go->GetComponent<CreatureObject>();
    if (!creature) {
        engine::Log::Error("{}: the enemy template has no creature", TemplatePath(name));
        pool->PutBackEntity(go);
        return nullptr;
    }
    go->transform().SetPosition(spot);
    go->transform().SetRotation(engine::Quaternion::identity());
    // The body is moved to its spot before it is spawned on the network, so it is not announced at
    // the place where it was last used.
    if (IsNetworkServer()) INetworkManager::Instance()->Spawn(go, kNoConnection);

    // A given hp wins over the enemy table. Otherwise the row is found by the creature's own key,
    // not by the template name, and without a table or a row the maximum is left alone. All this
    // happens before Init, so Init already sees the final maximum.
    if (hp) {
        creature->SetHpMax(float(*hp));
    } else if (const auto* data = GameManager::GetManager<DataManager>(); data && data->config) {
        if (const EnemyDefine* row = data->config->GetEnemyByKey(creature->key)) creature->SetHpMax(row->HP);
    }
    creature->Init();
    if (isAlert) creature->SendAlert();
    if (canWander) creature->SetWander();
    return go;
}

bool EnemySpawn::IsOutMap(engine::Vector3 position, float radius) {
    // Trigger colliders are ignored, so a trigger zone does not block a spawn; only solid
    // colliders on these layers do.
    const engine::QueryFilter solid{engine::Layers::GetMask({"Terrain", "Obstacle", "Default"}),
                                    engine::Triggers::Ignore};
    if (engine::Physics2D::OverlapCircle({position.x, position.y}, radius, solid)) return true;
    engine::World* w = engine::World::Current();
    engine::GameObject* terrain = w ? w->FindWithTag("Terrain") : nullptr;
    // No terrain, or a terrain without a tilemap, counts as off the map, so enemies are refused
    // while no room floor exists.
    if (!terrain) return true;
    const auto* map = terrain->GetComponentInChildren<engine::Tilemap>(true);
    // The tile test looks at the centre point only; the radius matters just for the overlap test
    // above.
    return !map || !map->HasTileAt(position);
}

void EnemySpawn::PreloadEnemy(EnemyType enemyType) {
    const std::string name = EnumToString(enemyType);
    const engine::Template* prefab = engine::Resources::Load(TemplatePath(name));
    PoolManager* pool = PoolManager::SharedInstance();
    if (!prefab) {
        engine::Log::Warning("未找到预制体：{}", name);
        return;
    }
    // Without a pool there is nowhere to keep spare bodies, so preloading quietly does nothing.
    if (!pool) return;
    // Taken in a row, every one is a different object; put down again, all
    // five wait ready in the pool.
    std::vector<engine::GameObject*> taken;
    for (int i = 0; i < kPreloadCount; ++i)
        if (engine::GameObject* go = pool->GetEntity(*prefab, 1, false)) taken.push_back(go);
    for (engine::GameObject* go : taken) go->SetActive(false);
}

EnemySpawn::LeaderBarHook EnemySpawn::SetLeaderBarHook(LeaderBarHook hook) {
    return std::exchange(leaderBarHook, hook);
}

void EnemySpawn::Preload() const {
    PreloadEnemy(type);
    for (EnemyType kind : addedTypes) PreloadEnemy(kind);
}

engine::GameObject* EnemySpawn::CreateEnemy(engine::Vector3 position, bool loadHpBar, std::optional<int> hp) {
    engine::GameObject* go = CreateEnemy(Type(), {position.x, position.y}, false, false, hp);
    if (!go) return nullptr;
    engine::Transform& t = go->transform();
    // The full scale is read before shrinking, because the tween needs it as its goal. An enemy of
    // scale 1 starts at 0.1 and grows back within 0.2 seconds, with OutBack running slightly past
    // 1 before it settles.
    const engine::Vector3 scale = t.localScale();
    t.SetLocalScale(scale * 0.1f);
    engine::Tweens::Scale(t, scale, 0.2f).SetEase(engine::Ease::OutBack);
    auto* creature = go->GetComponent<CreatureObject>();
    // The bar needs all four: the caller's wish, a creature, a leader and an installed hook.
    if (loadHpBar && creature && creature->IsLeader() && leaderBarHook) leaderBarHook(*go);
    return go;
}

engine::Routine EnemySpawn::Spawn(bool isFirst, bool loadHpBar) {
    const engine::Vector3 position = transform().position();
    // A later wave runs on a fixed timetable: the effect shows at 0 seconds, the enemy appears at
    // 0.8 and its behaviour starts at about 1.8. The first wave skips the effect and both pauses.
    if (!isFirst) {
        ShowAt(GlobalConstant::KeyFXEnemySpawn, position);
        co_await engine::WaitForSeconds(0.8f);
    }
    engine::GameObject* go = CreateEnemy(position, loadHpBar, std::nullopt);
    if (!go) co_return;
    // Held as a Ref because the enemy can be destroyed during the waits below. After each of them
    // it must be tested again before use.
    engine::Ref<CreatureObject> creature = engine::MakeRef(go->GetComponent<CreatureObject>());
    if (isFirst) {
        // enableWander is read for the first wave only; the later path lets its enemy wander
        // whatever the flag says.
        if (!enableWander) co_return;
        co_await engine::NextFrame();
        if (creature) AllowWander(*creature);
        co_return;
    }
    // A later wave's enemy stands still for a moment after its warning.
    if (creature->behavior) creature->behavior->DisableBehavior();
    co_await engine::WaitForSeconds(1.0f);
    // An enemy killed during the pause must not have its behaviour switched on again.
    if (!creature || !creature->IsAlive()) co_return;
    if (creature->behavior) creature->behavior->EnableBehavior();
    // The enabled tree gets one frame before the event and the variable reach it.
    co_await engine::NextFrame();
    if (!creature) co_return;
    if (creature->behavior) creature->behavior->SendEvent("Alert");
    AllowWander(*creature);
}

void EnemySpawn::Awake() {
    // Takes the picture off the spawn point as it is created; a point without a LookRenderer needs
    // nothing.
    if (auto* marker = GetComponent<engine::LookRenderer>()) marker->SetLook(std::shared_ptr<const engine::Look>());
}

engine::GameObject* EnemySpawnFinal::CreateEnemy(engine::Vector3 position, bool /*loadHpBar*/,
                                                 std::optional<int> /*hp*/) {
    // The caller's hp and loadHpBar are ignored: health depends on hpLevel alone, and the bar on
    // isLoadHpBar.
    const int hp = hpLevel == HpLevel::Leader ? 400 : 120;
    // Passing false keeps the leader bar away, so an enemy that is also a leader does not get two
    // bars.
    engine::GameObject* go = EnemySpawn::CreateEnemy(position, false, hp);
    if (!go) return nullptr;
    // Init has already run inside the base call, so it cannot overwrite the zero set here.
    if (auto* creature = go->GetComponent<CreatureObject>()) creature->SetDropCoin(0);
    if (isLoadHpBar && miniBossBarHook) miniBossBarHook(*go);
    return go;
}

EnemySpawnFinal::MiniBossBarHook EnemySpawnFinal::SetMiniBossBarHook(MiniBossBarHook hook) {
    return std::exchange(miniBossBarHook, hook);
}

}  // namespace game
