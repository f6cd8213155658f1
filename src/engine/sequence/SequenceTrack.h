#pragma once
// The parts of an authored sequence: tracks, each bound to one scene object
// and holding clips placed in time, and for each track a mixer that the
// player calls every frame with the weights of the track's clips.
//
// A track kind is a registered class; it makes its own clips and its mixer:
//
//   class FlashTrack : public engine::SequenceTrack {
//       std::unique_ptr<engine::SequenceClip> NewClip() override;
//       std::unique_ptr<engine::SequenceMixer> CreateMixer(int clipCount) override;
//   };
//   static engine::SequenceTrackRegistration<FlashTrack> reg("FlashTrack");
//
// The calls, in order:
//  1. When the sequence is built: the track's CreateMixer(clip count) (it may
//     name its clips first), then each clip's CreateBehaviour(player).
//  2. Whenever a clip starts playing (the play head enters it, also again
//     after a jump back or a loop): its behaviour's OnClipStart.
//  3. Every frame while the sequence plays: the mixer's ProcessFrame with
//     every clip's behaviour and weight and the track's bound object.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/ClassRegistry.h"
#include "engine/core/Object.h"

namespace engine {

class GameObject;
class SequencePlayer;

// What one clip does while the sequence plays; made fresh for each build.
class SequenceClipBehaviour {
public:
    virtual ~SequenceClipBehaviour() = default;
    // The play head entered the clip.
    virtual void OnClipStart(SequencePlayer& /*player*/) {}
    // The play head left the clip, or the sequence stopped inside it.
    virtual void OnClipStop(SequencePlayer& /*player*/) {}
};

// What a clip kind allows an author, as flags. Only blending is offered by
// this player (the lower bits stay free for looping, extrapolation, clip-in
// and speed); a file may give ease times only to a clip kind that blends.
struct ClipCaps {
    static constexpr int None = 0;
    static constexpr int Blending = 16;
};

class SequenceClip {
public:
    virtual ~SequenceClip() = default;

    std::string displayName;
    double start = 0;
    double duration = 1;
    double easeIn = 0;   // seconds over which the weight rises from 0 to 1
    double easeOut = 0;  // seconds over which it falls back to 0
    double end() const { return start + duration; }
    // 0 outside the clip, rising and falling over the ease times, 1 between.
    float WeightAt(double t) const;
    bool Contains(double t) const { return t >= start && t < end(); }

    virtual int clipCaps() const { return ClipCaps::Blending; }

    // Reads the clip's own "params" from the sequence file; false with a
    // reason refuses the file.
    virtual bool ReadParameters(const nlohmann::json& params, std::string& error);
    // When the sequence is built: a behaviour for this clip (a fresh copy of
    // what the clip describes); references to scene objects are resolved
    // through player.ResolveReference.
    virtual std::unique_ptr<SequenceClipBehaviour> CreateBehaviour(SequencePlayer& player);
};

struct MixerInput {
    SequenceClipBehaviour* behaviour = nullptr;  // may be null
    float weight = 0;
    const SequenceClip* clip = nullptr;
};

class SequenceMixer {
public:
    virtual ~SequenceMixer() = default;
    // Every frame while the sequence plays (and on Evaluate), with one input
    // per clip in the track's order. `binding` may be null (unbound track).
    virtual void ProcessFrame(const std::vector<MixerInput>& inputs, Object* binding, SequencePlayer& player) = 0;
    // The sequence stopped: undo whatever should not outlive it.
    virtual void OnStop(Object* /*binding*/, SequencePlayer& /*player*/) {}
};

class SequenceTrack {
public:
    virtual ~SequenceTrack() = default;

    std::string name;
    std::string kind;
    std::string bindingName;  // scene object the file binds it to; may be empty
    std::vector<std::unique_ptr<SequenceClip>> clips;

    // A clip of this track's kind, before its parameters are read.
    virtual std::unique_ptr<SequenceClip> NewClip() = 0;
    // When the sequence is built: the mixer, with one input per clip.
    virtual std::unique_ptr<SequenceMixer> CreateMixer(int clipCount) = 0;
    // What the track binds to on a scene object: the object by default;
    // a track that drives a component returns that component (or null).
    virtual Object* ResolveBinding(GameObject& go);
};

using SequenceTrackRegistry = ClassRegistry<SequenceTrack>;

template <class T>
struct SequenceTrackRegistration {
    explicit SequenceTrackRegistration(std::string kind) {
        SequenceTrackRegistry::Register(std::move(kind),
                                        [] { return std::unique_ptr<SequenceTrack>(std::make_unique<T>()); });
    }
};

}  // namespace engine
