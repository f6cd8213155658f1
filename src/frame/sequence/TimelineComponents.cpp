/*
 * Gives sequences a way to trigger game actions by activating objects. The static tables at the
 * top bind field names to the members that each component reads when it starts or is enabled. The
 * components share no state, and a missing reference or manager makes them do nothing.
 */
#include "frame/sequence/TimelineComponents.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/ComponentFields.h"
#include "engine/sequence/Messages.h"
#include "frame/GameManager.h"
#include "frame/LogicManager.h"
#include "frame/ports/IInteraction.h"
#include "frame/services/BGMManager.h"

namespace game {
namespace {

const auto actionMessage = engine::ComponentFields<TimelineActionMessage>("TimelineActionMessage")
    .Ref("target", &TimelineActionMessage::target)
    .Text("message", &TimelineActionMessage::message);

const auto animatorControl = engine::ComponentFields<TimelineAnimatorControl>("TimelineAnimatorControl")
    .Ref("animator", &TimelineAnimatorControl::animator)
    .Text("trigger", &TimelineAnimatorControl::trigger);

const auto hardModeOpen = engine::ComponentFields<TimelineHardModeOpen>("TimelineHardModeOpen")
    .Ref("stoneMan", &TimelineHardModeOpen::stoneMan);

// The clip is given by name and looked up in the world's audio system when the field is set, so
// Start already has the sound at hand.
const auto playBGM3D = engine::ComponentFields<TimelinePlayBGM3D>("TimelinePlayBGM3D")
    .Name("clip", [](TimelinePlayBGM3D& c, const std::string& name) {
        c.clip = c.world().Singleton<engine::AudioSystem>().clips().Find(name);
    }, "sound")
    .Vec3("pos", &TimelinePlayBGM3D::pos);

const auto soundControl = engine::ComponentFields<TimelineSoundControl>("TimelineSoundControl")
    .Ref("source", &TimelineSoundControl::source);

}  // namespace

void TimelineActionMessage::Start() {
    // Only registered methods answer, and none answering is no error here.
    if (engine::GameObject* go = target.get(); go && !message.empty())
        engine::Messages::Send(*go, message, /*requireReceiver=*/false);
}

void TimelineAnimatorControl::Start() {
    if (engine::Animator* a = animator.get()) a->SetTrigger(trigger);
}

// Hung on OnEnable instead of Start, so switching the object off and on again repeats the
// interaction. The player list is tested for emptiness before front() is called, and the first
// slot may itself be empty or have no creature; in each case the altar is left alone.
void TimelineHardModeOpen::OnEnable() {
    auto* logic = GameManager::GetManager<LogicManager>();
    IInteraction* altar = stoneMan.get();
    if (!logic || !altar || logic->GetPlayers().empty()) return;
    const auto& first = logic->GetPlayers().front();
    if (IPlayerObject* player = first ? first->Creature() : nullptr) altar->OnInteraction(*player);
}

void TimelinePlayBGM3D::Start() {
    if (BGMManager* bgm = BGMManager::SharedInstance()) bgm->PlayBGM3D(clip, pos);
}

void TimelineSoundControl::Start() {
    if (engine::AudioSource* s = source.get()) s->Play();
}

}  // namespace game
