/*
 * Runs the boss's combat state on the host and carries its looks to the peers through four remote
 * calls, whose bodies stand at the end. Awake stores the template's numbers and Init derives the
 * fight's numbers from them at each activation. After that, Hurt turns a lost shield into the weak
 * state, while the behaviour-tree actions set the target, trigger the landing and end the weak
 * state. The shield, isWeak and weakTime are the state they share, so they should change together
 * through EnterWeakStatus and ExitWeakStatus.
 */
#include "bosses/BossTowserObject.h"

#include <algorithm>
#include <cmath>

#include "damage/AreaDamage.h"
#include "damage/DamageEmitter.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SkeletonData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/net/RemoteCalls.h"
#include "frame/GameManager.h"
#include "frame/LogicManager.h"
#include "frame/pool/PoolManager.h"
#include "level/rooms/EnemySpawn.h"

namespace game {
namespace {

// The initialiser runs once while the program's statics are set up. Each name here must match the
// string given to Broadcast below.
const bool registered = [] {
    engine::RegisterClientRpc("RpcEmitParticle", &BossTowserObject::RpcEmitParticleBody);
    engine::RegisterClientRpc("RpcEnterWeakStatus", &BossTowserObject::RpcEnterWeakStatusBody);
    engine::RegisterClientRpc("RpcExitWeakStatus", &BossTowserObject::RpcExitWeakStatusBody);
    engine::RegisterClientRpc("RpcAoeCreateFX", &BossTowserObject::RpcAoeCreateFXBody);
    return true;
}();

// Used twice in Hurt: as the health taken when the shield breaks, and as the level at or below
// which nothing is taken.
constexpr float kWeakHealthShare = 0.125f;

int HardModeDegree() {
    const auto* logic = GameManager::GetManager<LogicManager>();
    return logic ? logic->HardModeDegree() : 0;
}

}  // namespace

// The comparison is strict. With weakTime 12 and healCoolDown 5, healing is possible only after
// game time 17.
bool BossTowserObject::CanHealWeak() const { return isWeak && engine::Time::time() > weakTime + healCoolDown; }

// Must read the fan and siege range before the first Init overwrites them. Without a sector only
// the siege range is kept.
void BossTowserObject::Awake() {
    BossObject::Awake();
    if (sector) base_ = {sector->speed, sector->angle, besiegeRange, sector->bulletCount};
    else base_.besiegeRange = besiegeRange;
    EnemySpawn::PreloadEnemy(minion);
}

void BossTowserObject::Init(std::optional<int> id) {
    BossObject::Init(id);
    ExitWeakStatus();
    // Scaled from the kept template values, so a boss reused from a pool
    // (boss-rush rounds) never compounds its scaling.
    const int d = HardModeDegree();
    // Both casts cut the fraction off. At degree 3 the speed grows by 1.2, the angle by 22 (from
    // 22.5) and the bullet count by 1 (from 1.5); at degree 1 no bullet is added.
    if (sector) {
        sector->speed = base_.speed + 0.4f * float(d);
        sector->angle = base_.angle + float(int(15.0f * float(d) * 0.5f));
        sector->bulletCount = base_.bulletCount + int(0.5f * float(d));
        sector->Init(ID(), GetFaction());
    }
    isMinionAlert = d > 4;
    // Clamped so that a high degree cannot make the range negative: a base of 4 gives 2.5 at
    // degree 3 and 0 at degree 10.
    besiegeRange = std::max(0.0f, base_.besiegeRange - 0.5f * float(d));
    SetCurrentShield(ShieldMax());
    EnableAgainstPlayerCollider(true);
    // The handler holds a Ref and tests it, so it does nothing once the boss object is gone.
    OnDead.Connect([self = engine::MakeRef(this)] {
        if (self) self->EnableAgainstPlayerCollider(false);
    });
}

void BossTowserObject::EnableAgainstPlayerCollider(bool value) {
    if (againstPlayerDmg) againstPlayerDmg->SetActive(value);
}

void BossTowserObject::OnSkeletonEvent(engine::TrackEntry& entry, const engine::AnimationEvent& e) {
    BossObject::OnSkeletonEvent(entry, e);
    if (e.name != "sneeze_shoot" || !sector) return;
    const engine::Vector3 from = sector->transform().position();
    // targetPos was stored when the sneeze began, so a target that has moved since is not
    // followed.
    sector->Emit((targetPos - from).xy().normalized());
    Broadcast("RpcEmitParticle", &BossTowserObject::RpcEmitParticleBody, from);
}

// The base applies the hit first, so the shield tested below is what the hit left. A neutral area
// hit causes weakness even with shield remaining. While isWeak holds, further hits return early
// and the extra health loss is not taken again.
void BossTowserObject::Hurt(DamageInfo damageInfo) {
    const bool neutralBlast = damageInfo.category == DamageCategory::AOE && damageInfo.faction == Faction::Neutral;
    BossObject::Hurt(damageInfo);
    if (!IsAlive() || isWeak) return;
    if (CurrentShield() > 0 && !neutralBlast) return;
    EnterWeakStatus();
    // A boss nearly beaten keeps what little it has left.
    if (CurrentHp() > HpMax() * kWeakHealthShare) SetCurrentHp(CurrentHp() - HpMax() * kWeakHealthShare);
}

// Takes no health itself; that cost lies in Hurt. Calling it again restarts the healing cool-down,
// because weakTime is set anew.
void BossTowserObject::EnterWeakStatus() {
    BossObject::EnterWeakStatus();
    SetCurrentShield(0);
    Broadcast("RpcEnterWeakStatus", &BossTowserObject::RpcEnterWeakStatusBody);
    weakTime = engine::Time::time();
}

void BossTowserObject::ExitWeakStatus() {
    BossObject::ExitWeakStatus();
    SetCurrentShield(ShieldMax());
    Broadcast("RpcExitWeakStatus", &BossTowserObject::RpcExitWeakStatusBody);
}

void BossTowserObject::CreateAroundAOE() {
    if (!landAOE) return;
    landAOE->Init(ID(), GetFaction(), std::nullopt, 0, 0, 2, {});
    landAOE->Create();
    Broadcast("RpcAoeCreateFX", &BossTowserObject::RpcAoeCreateFXBody);
}

void BossTowserObject::SummonMinion() {
    engine::Random& random = world().random();
    const int count = random.Range(5, 9);
    const engine::Vector3 at = transform().position();
    const std::optional<int> hp = minionHp > 0 ? std::optional<int>(minionHp) : std::nullopt;
    for (int i = 0; i < count; ++i) {
        const engine::Vector2 point = at.xy() + engine::Vector2{float(random.Range(-1, 1)), float(random.Range(-1, 1))};
        engine::GameObject* enemy = EnemySpawn::CreateEnemy(minion, point, isMinionAlert, true, hp);
        // A failed spawn is skipped and not retried, so fewer minions than count may appear.
        if (!enemy) continue;
        game::SummonMinion* tie = enemy->GetComponent<game::SummonMinion>();
        // Added only when the enemy has none, so a minion already carrying the component is just
        // given its new master.
        if (!tie) tie = enemy->AddComponent<game::SummonMinion>();
        tie->SetMaster(this);
    }
}

void BossTowserObject::SetSkin(const char* skin) {
    if (!skeleton) return;
    skeleton->SetSkin(skin);
    // Slots keep their old attachments after a skin change; resetting them makes the new skin's
    // pictures show.
    skeleton->SetSlotsToSetupPose();
}

void BossTowserObject::RpcEmitParticleBody(engine::Vector3 pos) {
    if (sector) sector->EmitParticle(pos);
}

void BossTowserObject::RpcEnterWeakStatusBody() {
    SetSkin("towser_weak");
    if (breakShieldPrefab.empty()) return;
    const engine::Template* fx = engine::Resources::Load(breakShieldPrefab);
    PoolManager* pool = PoolManager::SharedInstance();
    if (!fx || !pool) {
        engine::Log::Error("{}: no shield-break effect '{}'", gameObject().name(), breakShieldPrefab);
        return;
    }
    engine::GameObject* go = pool->GetTempEntity(*fx, 1);
    // Without a marker object the effect appears at the boss's own position.
    const engine::Transform& at = breakShieldTransform ? breakShieldTransform->transform() : transform();
    if (go) go->transform().SetPosition(at.position());
}

void BossTowserObject::RpcExitWeakStatusBody() { SetSkin("towser_heathy"); }

void BossTowserObject::RpcAoeCreateFXBody() {
    if (landAOE) landAOE->CreateFX();
}

}  // namespace game
