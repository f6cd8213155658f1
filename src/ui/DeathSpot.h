#pragma once
// One dead player on the game-over screen: the body lying where it fell and
// the ghost rising out of it, dressed as the player's character.

#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class SkeletonAnimation;
class UIImage;
}  // namespace engine

namespace game {

class DeathSpot : public engine::Component {
public:
    engine::Ref<engine::UIImage> player;          // the body
    engine::Ref<engine::SkeletonAnimation> ghost;  // drawn in the UI

    // Dresses the spot as the character `key`: its lying body
    // ("Textures/PlayerDeathAvatar/<key>") and its ghost skin, where they
    // exist (else the template's stay), then the ghost leaves the body and
    // floats on.
    void SetPlayer(std::string_view key);
};

}  // namespace game
