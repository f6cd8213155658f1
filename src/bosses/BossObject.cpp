#include "bosses/BossObject.h"

namespace game {

void BossObject::Awake() { CreatureObject::Awake(); }
void BossObject::Init(std::optional<int> id) { CreatureObject::Init(id); }
void BossObject::Pause() {}
void BossObject::Active() {}
void BossObject::OnFinishTask() {}
void BossObject::EnterWeakStatus() { isWeak = true; }
void BossObject::ExitWeakStatus() { isWeak = false; }
void BossObject::Dead(bool isKilled) { CreatureObject::Dead(isKilled); }
void BossObject::OnDestroy() { CreatureObject::OnDestroy(); }
void BossObject::HitShieldFX() {}
engine::GameObject* BossObject::AddFXFunction(const std::string& key) { return CreatureObject::AddFXFunction(key); }
float BossObject::ChangeMoveSpeed(float) { return 0; }
void BossObject::RpcActiveBody() {}
void BossObject::RpcFocusBossDeadBody() {}
void BossObject::AfterKill() {}
int BossObject::DrawChestCores() const { return 0; }

}  // namespace game
