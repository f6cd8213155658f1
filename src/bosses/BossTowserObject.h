#pragma once
// The melon tower: a Forest boss behind a shield worth a quarter of its
// health. It sneezes fans of bullets, rushes across the arena and jumps on
// its target, calling melon minions where it lands. A broken shield leaves
// it weak (an eighth of its health lost once); the shield regrows later.
// The fight runs on the host; the looks reach every peer by remote calls.

#include <optional>
#include <string>

#include "bosses/BossObject.h"
#include "creatures/SummonMinion.h"
#include "frame/data/EnemyType.h"

namespace game {

class AOECreater;
class BulletSetSector;

class BossTowserObject : public BossObject, public ISummonControl {
public:
    // --- template ---------------------------------------------------------------------
    // Area damage of a landing.
    engine::Ref<AOECreater> landAOE;
    // The kind called at every landing.
    EnemyType minion = EnemyType::Whatmelon_Melee;
    // The minions' hit points; 0 takes their kind's own.
    int minionHp = 0;
    // The sneeze's fan.
    engine::Ref<BulletSetSector> sector;
    // Contact damage against players, on while the boss stands.
    engine::Ref<engine::GameObject> againstPlayerDmg;
    // The effect of a broken shield and where it shows.
    std::string breakShieldPrefab;
    engine::Ref<engine::GameObject> breakShieldTransform;
    float healCoolDown = 5;

    // --- state ------------------------------------------------------------------------
    engine::Vector3 targetPos;
    // Game time at which the current weak state began.
    float weakTime = 0;
    bool isMinionAlert = false;

    float ShieldMax() const override { return HpMax() * 0.25f; }
    void TargetPos(engine::Vector3 pos) { targetPos = pos; }
    // Weak for longer than healCoolDown.
    bool CanHealWeak() const;

    // Every peer, once: keeps the template's fan and siege range, so every
    // Init scales from them, and readies the minions' pool.
    void Awake() override;
    // Host, at activation: healthy look, hard-mode scaling, full shield.
    void Init(std::optional<int> id = std::nullopt) override;
    void EnableAgainstPlayerCollider(bool value);
    // Host: "sneeze_shoot" fires the fan at targetPos.
    void OnSkeletonEvent(engine::TrackEntry& entry, const engine::AnimationEvent& e) override;
    // Host: a broken shield (or a neutral blast) makes it weak.
    void Hurt(DamageInfo damageInfo) override;
    void EnterWeakStatus() override;
    void ExitWeakStatus() override;
    // Host: the landing's blast, its explosion on every peer.
    void CreateAroundAOE();

    // Summons are never capped.
    bool IsSummonMAX() override { return false; }
    // Host: 5 to 8 minions around the boss.
    void SummonMinion() override;
    void OnMinionDead() override {}

    // --- remote-call bodies (every peer) ------------------------------------------------
    void RpcEmitParticleBody(engine::Vector3 pos);
    void RpcEnterWeakStatusBody();
    void RpcExitWeakStatusBody();
    void RpcAoeCreateFXBody();

private:
    void SetSkin(const char* skin);
    // The template's values, kept at creation.
    struct Base {
        float speed = 0, angle = 0, besiegeRange = 0;
        int bulletCount = 0;
    } base_;
};

}  // namespace game
