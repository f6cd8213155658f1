#pragma once
// "SendMessageTrack": each of its clips calls a named method on the track's
// bound object once, the first frame the clip is fully in (weight 1), and
// again each time the sequence reaches the clip anew. Clip parameters:
//   { "message": "LogoDrop" }
// Only a method some class registers as a message can be named.

#include <memory>
#include <string>
#include <vector>

#include "engine/sequence/SequencePlayer.h"
#include "engine/sequence/SequenceTrack.h"

namespace game {

class SendMessageBehaviour : public engine::SequenceClipBehaviour {
public:
    std::string message;
    bool HadSend = false;

    // The clip starts: it may send again.
    void OnClipStart(engine::SequencePlayer& /*player*/) override { HadSend = false; }
};

class SendMessageClip : public engine::SequenceClip {
public:
    // The template each build copies.
    SendMessageBehaviour behaviour;

    // A message fires once; there is nothing to blend.
    int clipCaps() const override { return engine::ClipCaps::None; }
    bool ReadParameters(const nlohmann::json& params, std::string& error) override;
    std::unique_ptr<engine::SequenceClipBehaviour> CreateBehaviour(engine::SequencePlayer& player) override;
};

class SendMessageMixerBehaviour : public engine::SequenceMixer {
public:
    // Each fully active clip not yet sent sends its message, in clip order;
    // with no scene object bound nothing is sent.
    void ProcessFrame(const std::vector<engine::MixerInput>& inputs, engine::Object* binding,
                      engine::SequencePlayer& player) override;
};

class SendMessageTrack : public engine::SequenceTrack {
public:
    std::unique_ptr<engine::SequenceClip> NewClip() override { return std::make_unique<SendMessageClip>(); }
    // Names each clip after its message first.
    std::unique_ptr<engine::SequenceMixer> CreateMixer(int clipCount) override;
};

}  // namespace game
