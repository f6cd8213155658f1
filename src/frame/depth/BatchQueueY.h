#pragma once
// Sorts the parts of one body (a character's limbs) as one: every part takes
// the group's height, and the parts stack by tiny local z steps, reversed
// when the body is mirrored.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Renderer;
}

namespace game {

class BatchQueueY : public engine::Component {
public:
    static constexpr float kStep = 0.0001f;

    // The group's parts; the first is the anchor.
    std::vector<engine::Ref<engine::GameObject>> batchQueue;
    std::vector<engine::Ref<engine::Renderer>> renderList;

    // Part i sits i steps behind the anchor (in front of it when flipped).
    void UpdateOffset(bool isFlipX);
    void SetRendererEnable(bool isEnable);
    void SetRendererLayer(const std::string& layerName);

    // Places the anchor at a random depth, stacks the parts and gives every
    // part with a renderer a DynamicY that follows the group's height.
    void Awake() override;
    void Update() override;
};

}  // namespace game
