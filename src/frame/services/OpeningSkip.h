#pragma once
// The opening scene's controller: times the authored opening while the hub
// loads held back, cuts it short when the skip prompt is used, and lets the
// hub in once its load is ready. The ending's controller shares the prompt.

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class SequencePlayer;
struct AsyncOperation;
}  // namespace engine

namespace game {

class OpeningSkip : public engine::Component {
public:
    static constexpr const char* kHubScene = "Basement";

    // The opening's player; it plays by itself, this only reads its length.
    engine::Ref<engine::SequencePlayer> timeline;
    engine::Ref<engine::GameObject> replaceCamera;  // hidden on start, shown at the end
    bool isSkip = false;

    // Hides the replacement camera, starts the routine, listens to the prompt.
    void Start() override;
    engine::Routine LoadBasement();
    const std::shared_ptr<engine::AsyncOperation>& operation() const { return operation_; }

private:
    std::shared_ptr<engine::AsyncOperation> operation_;
};

// The ending's controller: the prompt hides the ending and shows the results.
class EndingSkip : public engine::Component {
public:
    engine::Ref<engine::GameObject> ending;
    engine::Ref<engine::GameObject> resultBoard;

    // Creation: hides itself (the ending scene shows it) and listens to the prompt.
    void Awake() override;
};

}  // namespace game
