/*
 * Starts skeleton animations from sequence clips. A clip's parameters fill its template,
 * CreateBehaviour copies that for one build, and the mixer picks one copy per frame and plays it
 * on the track's bound skeleton. The skeleton a clip names is resolved separately and does not
 * decide where the animation plays.
 */
#include "frame/sequence/SkeletonAnimationTrack.h"

#include "engine/core/GameObject.h"

namespace game {
namespace {
const engine::SequenceTrackRegistration<SkeletonAnimationTrack> reg("SkeletonAnimationTrack");
}

bool SkeletonAnimationClip::ReadParameters(const nlohmann::json& params, std::string& error) {
    for (auto it = params.begin(); it != params.end(); ++it) {
        const auto& v = it.value();
        // Key and value type are tested together, so a known key with the wrong type, such as
        // "loop": 1, also ends in the error below.
        if (it.key() == "animation" && v.is_string()) animation.name = v.get<std::string>();
        else if (it.key() == "loop" && v.is_boolean()) animation.isLoop = v.get<bool>();
        else if (it.key() == "skeleton" && v.is_string()) skeleton = v.get<std::string>();
        else {
            error = "skeleton clips take \"animation\" and \"skeleton\" (texts) and \"loop\" (true or false), not '" +
                    it.key() + "'";
            return false;
        }
    }
    if (animation.name.empty()) {
        error = "a skeleton clip needs an \"animation\"";
        return false;
    }
    return true;
}

// The reference may name the skeleton component itself or an object that carries one on itself or
// below it; an empty name, or a reference to anything else, gives null.
engine::SkeletonAnimation* SkeletonAnimationClip::Resolve(const engine::SequencePlayer& player) const {
    if (skeleton.empty()) return nullptr;
    engine::Object* found = player.ResolveReference(skeleton);
    if (auto* sk = dynamic_cast<engine::SkeletonAnimation*>(found)) return sk;
    if (auto* go = dynamic_cast<engine::GameObject*>(found)) return go->GetComponentInChildren<engine::SkeletonAnimation>(true);
    return nullptr;
}

std::unique_ptr<engine::SequenceClipBehaviour> SkeletonAnimationClip::CreateBehaviour(engine::SequencePlayer& player) {
    auto b = std::make_unique<SkeletonAnimationBehaviour>(animation);
    b->skeleton = engine::MakeRef(Resolve(player));
    animation.skeleton = b->skeleton;
    return b;
}

const engine::SkeletonData* SkeletonAnimationClip::SkeletonData(const engine::SequencePlayer& player) const {
    engine::SkeletonAnimation* sk = Resolve(player);
    return sk ? sk->skeletonData() : nullptr;
}

void SkeletonAnimationMixerBehaviour::ProcessFrame(const std::vector<engine::MixerInput>& inputs,
                                                   engine::Object* binding, engine::SequencePlayer&) {
    auto* sk = dynamic_cast<engine::SkeletonAnimation*>(binding);
    // Leaving before HadPlay is set lets the clip still start on a later frame, once the skeleton
    // has its state.
    if (!sk || !sk->state()) return;
    const engine::MixerInput* best = nullptr;
    // With weights 0.5 and 0.5 the first input stays chosen; at 0.4 and 0.6 the second takes over,
    // so a crossfade switches animation just past its middle.
    for (const engine::MixerInput& in : inputs)
        if (in.weight > 0 && (!best || in.weight > best->weight)) best = &in;
    auto* b = best ? static_cast<SkeletonAnimationBehaviour*>(best->behaviour) : nullptr;
    if (!b || b->HadPlay) return;
    b->HadPlay = true;
    sk->state()->SetAnimation(0, b->name, b->isLoop);
}

std::unique_ptr<engine::SequenceMixer> SkeletonAnimationTrack::CreateMixer(int) {
    for (auto& clip : clips) clip->displayName = static_cast<SkeletonAnimationClip&>(*clip).animation.name;
    return std::make_unique<SkeletonAnimationMixerBehaviour>();
}

engine::Object* SkeletonAnimationTrack::ResolveBinding(engine::GameObject& go) {
    return go.GetComponentInChildren<engine::SkeletonAnimation>(true);
}

}  // namespace game
