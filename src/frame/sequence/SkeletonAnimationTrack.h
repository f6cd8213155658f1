#pragma once
// "SkeletonAnimationTrack": bound to a skeleton, it starts the animation of
// its weightiest clip on track 0, once each time the sequence reaches that
// clip. Clip parameters:
//   { "animation": "Drop", "loop": false, "skeleton": "Logo" }
// "skeleton" names a scene reference (the player's reference table, else a
// scene object) that an editor lists the animations of; "loop" is optional.

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Object.h"
#include "engine/sequence/SequencePlayer.h"
#include "engine/sequence/SequenceTrack.h"

namespace game {

class SkeletonAnimationBehaviour : public engine::SequenceClipBehaviour {
public:
    engine::Ref<engine::SkeletonAnimation> skeleton;  // resolved when the clip is built
    std::string name;
    bool isLoop = false;
    bool HadPlay = false;

    // The clip starts: it may play again.
    void OnClipStart(engine::SequencePlayer& /*player*/) override { HadPlay = false; }
};

class SkeletonAnimationClip : public engine::SequenceClip {
public:
    std::string skeleton;                  // scene reference name; may be empty
    SkeletonAnimationBehaviour animation;  // the template each build copies

    bool ReadParameters(const nlohmann::json& params, std::string& error) override;
    // A copy of the template, its skeleton resolved through the player's references.
    std::unique_ptr<engine::SequenceClipBehaviour> CreateBehaviour(engine::SequencePlayer& player) override;
    // The data of the referenced skeleton; nothing when it is unset or missing.
    const engine::SkeletonData* SkeletonData(const engine::SequencePlayer& player) const;

private:
    engine::SkeletonAnimation* Resolve(const engine::SequencePlayer& player) const;
};

class SkeletonAnimationMixerBehaviour : public engine::SequenceMixer {
public:
    // The input of greatest weight above 0 (the first of equal ones) starts
    // its animation unless it already did; nothing without a bound skeleton
    // that has its animation state.
    void ProcessFrame(const std::vector<engine::MixerInput>& inputs, engine::Object* binding,
                      engine::SequencePlayer& player) override;
};

class SkeletonAnimationTrack : public engine::SequenceTrack {
public:
    std::unique_ptr<engine::SequenceClip> NewClip() override { return std::make_unique<SkeletonAnimationClip>(); }
    // Names each clip after its animation first.
    std::unique_ptr<engine::SequenceMixer> CreateMixer(int clipCount) override;
    // The skeleton on the bound object, else the first below it.
    engine::Object* ResolveBinding(engine::GameObject& go) override;
};

}  // namespace game
