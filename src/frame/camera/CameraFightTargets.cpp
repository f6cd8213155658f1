/*
 * Each LateUpdate compares the living monsters with the objects this component has put in the
 * target group, and adds or removes the difference. The room events and scene loads only set a
 * flag; once it is cleared, the next LateUpdate sees no living monsters and so releases all it
 * holds. held_ records just the members added here, so living targets that others added stay
 * untouched.
 */
#include "frame/camera/CameraFightTargets.h"

#include <algorithm>

#include "engine/core/ComponentFields.h"
#include "engine/core/GameObject.h"
#include "frame/GameManager.h"
#include "frame/LogicManager.h"
#include "frame/events/GameEvents.h"
#include "frame/ports/ICreature.h"

namespace game {
namespace {

const auto fields = engine::ComponentFields<CameraFightTargets>("CameraFightTargets")
    .Ref("targetGroup", &CameraFightTargets::targetGroup)
    .Float("weight", &CameraFightTargets::weight)
    .Float("radius", &CameraFightTargets::radius);

}  // namespace

void CameraFightTargets::Awake() {
    sceneLoaded_ = {world().scenes().sceneLoaded, [this](const engine::Scene&, engine::LoadSceneMode) { fighting_ = false; }};
    onLock_ = EventDispatcher::Instance().AddListener(this, &CameraFightTargets::OnLockRoom);
    onUnlock_ = EventDispatcher::Instance().AddListener(this, &CameraFightTargets::OnUnlockRoom);
}

void CameraFightTargets::OnLockRoom(const LockRoomEvent&) { fighting_ = true; }
void CameraFightTargets::OnUnlockRoom(const UnlockRoomEvent&) { fighting_ = false; }

void CameraFightTargets::OnDestroy() {
    sceneLoaded_.Reset();
    onLock_ = {};
    onUnlock_ = {};
}

void CameraFightTargets::LateUpdate() {
    engine::CameraTargetGroup* group = targetGroup.get();
    if (!group) return;
    std::vector<engine::GameObject*> living;
    const LogicManager* logic = fighting_ ? GameManager::GetManager<LogicManager>() : nullptr;
    if (logic)
        for (const engine::Ref<ICreature>& m : logic->MonsterList())
            if (m && m->IsAlive())
                living.push_back(&m->Center().gameObject());
    // Set when a held object was destroyed: it has no transform left to pass to RemoveMember, so
    // its entry has to be found by its null target.
    bool gone = false;
    for (auto it = held_.begin(); it != held_.end();) {
        engine::GameObject* go = it->get();
        if (go && std::find(living.begin(), living.end(), go) != living.end()) {
            ++it;
            continue;
        }
        if (go) group->RemoveMember(&go->transform());
        gone |= !go;
        it = held_.erase(it);
    }
    // A member whose monster was destroyed counts for nothing: it goes too.
    if (gone) {
        // This sweep takes out every member with a null target, whoever added it.
        auto& members = group->members();
        members.erase(std::remove_if(members.begin(), members.end(),
                                     [](const engine::CameraTargetGroup::Member& m) { return !m.target; }),
                      members.end());
    }
    // AddMember does not check for duplicates, so held_ does. Holding A and B while B and C live,
    // the loop above drops A, B stays, and C is added here.
    for (engine::GameObject* go : living)
        if (std::none_of(held_.begin(), held_.end(), [go](const engine::Ref<engine::GameObject>& r) { return r.get() == go; })) {
            group->AddMember(&go->transform(), weight, radius);
            held_.push_back(engine::MakeRef(go));
        }
}

// No LateUpdate follows while disabled, so the members must be released here. The fighting flag is
// kept, and a later enable fills the group again.
void CameraFightTargets::OnDisable() {
    if (engine::CameraTargetGroup* group = targetGroup.get()) Release(*group);
}

void CameraFightTargets::Release(engine::CameraTargetGroup& group) {
    for (const engine::Ref<engine::GameObject>& r : held_)
        if (engine::GameObject* go = r.get()) group.RemoveMember(&go->transform());
    held_.clear();
}

}  // namespace game
