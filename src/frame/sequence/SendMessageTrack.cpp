/*
 * Turns message clips into method calls on a bound object. Reading a clip checks its message and
 * stores it in the clip's template; each build copies that template, and the mixer sends from the
 * copies. The sent flag lives in the copy, so it is not shared between builds.
 */
#include "frame/sequence/SendMessageTrack.h"

#include "engine/core/GameObject.h"
#include "engine/sequence/Messages.h"

namespace game {
namespace {
const engine::SequenceTrackRegistration<SendMessageTrack> reg("SendMessageTrack");
}

bool SendMessageClip::ReadParameters(const nlohmann::json& params, std::string& error) {
    for (auto it = params.begin(); it != params.end(); ++it)
        if (it.key() != "message") {
            error = "message clips take only \"message\", not '" + it.key() + "'";
            return false;
        }
    // The presence test must come first, because looking up a missing key in a const JSON object
    // is undefined.
    if (!params.contains("message") || !params["message"].is_string() || params["message"].get<std::string>().empty()) {
        error = "a message clip needs a text \"message\"";
        return false;
    }
    behaviour.message = params["message"].get<std::string>();
    if (!engine::Messages::IsRegistered(behaviour.message)) {
        error = "no class registers the message '" + behaviour.message + "'";
        return false;
    }
    return true;
}

std::unique_ptr<engine::SequenceClipBehaviour> SendMessageClip::CreateBehaviour(engine::SequencePlayer&) {
    return std::make_unique<SendMessageBehaviour>(behaviour);
}

void SendMessageMixerBehaviour::ProcessFrame(const std::vector<engine::MixerInput>& inputs, engine::Object* binding,
                                             engine::SequencePlayer&) {
    auto* target = dynamic_cast<engine::GameObject*>(binding);
    if (!target) return;
    for (const engine::MixerInput& in : inputs) {
        auto* b = static_cast<SendMessageBehaviour*>(in.behaviour);
        // A clip still blending in, say at weight 0.9, waits for a later frame.
        if (!b || in.weight < 1 || b->HadSend) continue;
        // Marked before sending, so a receiver that causes this mixer to run again cannot get the
        // message twice.
        b->HadSend = true;
        engine::Messages::Send(*target, b->message);
    }
}

std::unique_ptr<engine::SequenceMixer> SendMessageTrack::CreateMixer(int) {
    for (auto& clip : clips) clip->displayName = static_cast<SendMessageClip&>(*clip).behaviour.message;
    return std::make_unique<SendMessageMixerBehaviour>();
}

}  // namespace game
