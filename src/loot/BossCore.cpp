/*
 * Pulls a dropped core to the nearest player in range and hands it over on contact. Trigger events
 * keep the list of players close by, and each physics step first runs the base drop movement, then
 * chooses, pulls and perhaps collects. The pull's speed carries over from step to step until Drop
 * sets it back to zero. The side that moves the core gives the reward and removes it, while a
 * client told of it only plays the sound.
 */
#include "loot/BossCore.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/core/ComponentFields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/net/RemoteCalls.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Renderer.h"
#include "frame/ports/INetworkManager.h"
#include "player/PlayerObject.h"

namespace game {
namespace {

// Runs during static initialisation. The name must match the one given to SendRpc in FixedUpdate,
// or the call finds no handler.
const bool registered = [] {
    engine::RegisterClientRpc("RpcGet", &BossCore::RpcGet);
    return true;
}();

const auto fields = engine::ComponentFields<BossCore>("BossCore")
    .Inherits<DropObject>()
    .Name("lootSound",
          [](BossCore& c, const std::string& n) { c.lootSound = c.world().Singleton<engine::AudioSystem>().clips().Find(n); },
          "sound")
    .Float("magnetRange", &BossCore::magnetRange)
    .Float("magnetAccel", &BossCore::magnetAccel)
    .Float("magnetSpeedMax", &BossCore::magnetSpeedMax);

// The circle in which the core notices players, and the collecting distance.
constexpr float kTriggerRadius = 2;
constexpr float kCollectDistance = 0.1f;

}  // namespace

void BossCore::Awake() {
    DropObject::Awake();
    auto* circle = gameObject().AddComponent<engine::CircleCollider2D>();
    circle->SetRadius(kTriggerRadius);
    circle->SetIsTrigger(true);
    gameObject().SetLayer(engine::Layers::NameToLayer("Trigger"));
    render = engine::MakeRef(static_cast<engine::Renderer*>(sr.get()));
}

void BossCore::OnEnable() {
    // A core used again must not be drawn to players listed in its last use.
    targetList.clear();
    if (render) render->SetEnabled(true);
    SetLayer("FX");
}

void BossCore::Drop(engine::Vector3 position, std::optional<engine::Vector3> dir) {
    isEnableSnap = true;
    magnetSpeed = 0;
    transform().SetPosition(position);
    const float turn = world().random().Range(0.0f, 360.0f);
    // Without a direction the core flies along the x axis turned by a random angle: a turn of 90
    // gives (0, 1, 0).
    SetDirection(dir ? *dir : engine::Quaternion::Euler({0, 0, turn}) * engine::Vector3{1, 0, 0});
}

PlayerObject* BossCore::PlayerOf(engine::Collider2D& other) const {
    // Bodies only: a player's own triggers would come and go on their own.
    if (other.isTrigger()) return nullptr;
    return other.gameObject().GetComponent<PlayerObject>();
}

void BossCore::OnTriggerEnter2D(engine::Collider2D& other) {
    PlayerObject* p = PlayerOf(other);
    if (!p) return;
    // A player with several body colliders enters more than once but is listed once.
    auto same = [p](const engine::Ref<PlayerObject>& r) { return r.get() == p; };
    if (std::none_of(targetList.begin(), targetList.end(), same)) targetList.push_back(engine::MakeRef(p));
}

void BossCore::OnTriggerExit2D(engine::Collider2D& other) {
    PlayerObject* p = PlayerOf(other);
    if (p) std::erase_if(targetList, [p](const engine::Ref<PlayerObject>& r) { return r.get() == p; });
}

void BossCore::FixedUpdate() {
    DropStep();
    // The base movement above runs on every peer; the pull runs only where this object is moved,
    // and only once isEnableSnap is set, as Drop does.
    if (!MovesHere() || !isEnableSnap) return;
    PlayerObject* chosen = nullptr;
    float best = 999999;
    // In list order: on equal distances the earlier one stays chosen.
    for (const auto& r : targetList) {
        PlayerObject* p = r.get();
        if (!p) continue;
        const float d = engine::Vector3::Distance(p->transform().position(), transform().position());
        if (d < best) {
            best = d;
            chosen = p;
        }
    }
    if (!chosen || best >= magnetRange) return;
    // The speed is a distance per physics step, with no time factor. With an acceleration of 0.01
    // and a maximum of 0.2 the core moves 0.01, then 0.02, and reaches 0.2 at the twentieth step.
    // A player stepping out of range does not reset it.
    magnetSpeed = std::min(magnetSpeed + magnetAccel, magnetSpeedMax);
    const engine::Vector3 to = chosen->transform().position() - transform().position();
    transform().SetPosition(transform().position() + to.normalized() * magnetSpeed);
    // Measured again, because best dates from before the move.
    if (engine::Vector3::Distance(chosen->transform().position(), transform().position()) >= kCollectDistance) return;
    chosen->LootCore(1);
    if (SFXManager* sfx = lootSound ? SFXManager::SharedInstance() : nullptr) sfx->PlaySound2D(lootSound);
    // Sent while the core is still active and spawned, since the call goes out through this very
    // object.
    if (isNetwork && isServer()) SendRpc("RpcGet");
    gameObject().SetActive(false);
    UnSpawnOnHost(gameObject());
}

void BossCore::RpcGet() {
    if (isServer()) return;  // the host played it as it collected the core
    if (SFXManager* sfx = lootSound ? SFXManager::SharedInstance() : nullptr) sfx->PlaySound2D(lootSound);
}

}  // namespace game
