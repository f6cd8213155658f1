// "CameraRigTrack": an authored camera move. Its clips are shots placed
// relative to the sequence's own object ("offset") with a size
// ("orthographicSize"); the mixer blends the clips by weight and the bound
// rig moves toward the blend by the clips' total weight.

#include "engine/camera/CameraRig.h"
#include "engine/core/GameObject.h"
#include "engine/sequence/SequencePlayer.h"

namespace engine {
namespace {

// A clip is plain data; the mixer does the placing and weighting.
class CameraRigClip : public SequenceClip {
public:
    Vector2 offset;
    float orthographicSize = 6;

    // Stops at the first unknown key or bad value, naming that key in the error; keys read before
    // it have already been stored. A key left out keeps its default.
    bool ReadParameters(const nlohmann::json& p, std::string& error) override {
        for (auto it = p.begin(); it != p.end(); ++it) {
            const auto& v = it.value();
            if (it.key() == "offset" && v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number()) {
                offset = {v[0].get<float>(), v[1].get<float>()};
            } else if (it.key() == "orthographicSize" && v.is_number() && v.get<float>() > 0) {
                orthographicSize = v.get<float>();
            } else {
                error = "camera clips take \"offset\": [x, y] and \"orthographicSize\" above 0, not '" + it.key() + "'";
                return false;
            }
        }
        return true;
    }
};

class CameraRigMixer : public SequenceMixer {
public:
    void ProcessFrame(const std::vector<MixerInput>& inputs, Object* binding, SequencePlayer& player) override {
        auto* rig = dynamic_cast<CameraRig*>(binding);
        if (!rig) return;
        // The origin is read on each call, so the shots travel with the sequence's object.
        Vector2 origin = player.transform().position().xy(), pos;
        float size = 0, total = 0;
        for (const MixerInput& in : inputs) {
            if (in.weight <= 0) continue;
            // The unchecked cast relies on this mixer being given only clips that the same track's
            // NewClip made.
            const auto& clip = static_cast<const CameraRigClip&>(*in.clip);
            pos += (origin + clip.offset) * in.weight;
            size += clip.orthographicSize * in.weight;
            total += in.weight;
        }
        // Dividing by the total gives a true mean even while clips fade. Weights of 0.25 and 0.25
        // with sizes 4 and 8 sum to 3, and 3 / 0.5 is size 6, applied at weight 0.5. With no
        // weight at all, no override is set and the rig's own output stands.
        if (total <= 0) return;
        rig->SetSequenceOverride(pos / total, size / total, std::min(total, 1.0f));
    }
    void OnStop(Object* binding, SequencePlayer&) override {
        if (auto* rig = dynamic_cast<CameraRig*>(binding)) rig->ClearSequenceOverride();
    }
};

class CameraRigTrack : public SequenceTrack {
public:
    std::unique_ptr<SequenceClip> NewClip() override { return std::make_unique<CameraRigClip>(); }
    std::unique_ptr<SequenceMixer> CreateMixer(int) override { return std::make_unique<CameraRigMixer>(); }
    // Passing true lets the track bind a rig that is inactive at the time.
    Object* ResolveBinding(GameObject& go) override { return go.GetComponentInChildren<CameraRig>(true); }
};

SequenceTrackRegistration<CameraRigTrack> reg("CameraRigTrack");

}  // namespace
}  // namespace engine
