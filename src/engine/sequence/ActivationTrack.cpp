// "ActivationTrack": its bound object is active while one of its clips plays.

#include "engine/core/GameObject.h"
#include "engine/sequence/SequenceTrack.h"

namespace engine {
namespace {

class ActivationMixer : public SequenceMixer {
public:
    void ProcessFrame(const std::vector<MixerInput>& inputs, Object* binding, SequencePlayer&) override {
        auto* go = dynamic_cast<GameObject*>(binding);
        // The cast gives null for an unbound track as well as for a binding of another type; the
        // frame then changes nothing.
        if (!go) return;
        bool on = false;
        // One clip with a weight above 0 is enough: weights 0 and 0.2 turn the object on, while 0
        // and 0, or no inputs, turn it off.
        for (const MixerInput& in : inputs) on = on || in.weight > 0;
        if (go->activeSelf() != on) go->SetActive(on);
    }
};

class ActivationTrack : public SequenceTrack {
public:
    std::unique_ptr<SequenceClip> NewClip() override { return std::make_unique<SequenceClip>(); }
    std::unique_ptr<SequenceMixer> CreateMixer(int) override { return std::make_unique<ActivationMixer>(); }
};

SequenceTrackRegistration<ActivationTrack> reg("ActivationTrack");

}  // namespace
}  // namespace engine
