/*
 * Dresses the body image and the ghost skeleton separately from one character key, so either can
 * be missing without stopping the other.
 */
#include "ui/DeathSpot.h"

#include <string>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/ComponentFields.h"
#include "engine/core/World.h"
#include "engine/render/Look.h"
#include "engine/ui/UIImage.h"

namespace game {
namespace {
const auto fields = engine::ComponentFields<DeathSpot>("DeathSpot")
    .Ref("player", &DeathSpot::player)
    .Ref("ghost", &DeathSpot::ghost);
}  // namespace

void DeathSpot::SetPlayer(std::string_view key) {
    if (player)
        if (auto look = world().Singleton<engine::LookLibrary>().Find("Textures/PlayerDeathAvatar/" + std::string(key)))
            player->SetLook(std::move(look));
    engine::SkeletonAnimation* g = ghost.get();
    if (!g) return;
    // Initialize comes before the skeleton's data and animation state are read below.
    g->Initialize();
    const engine::SkeletonData* data = g->skeletonData();
    if (data && data->FindSkin(key)) {
        g->SetSkin(key);
        g->SetToSetupPose();
    }
    if (engine::AnimationState* state = g->state()) {
        // The exit plays once and idle loops behind it; set the other way round, the exit would
        // replace the queued idle.
        state->SetAnimation(0, "out_from_body", false);
        state->AddAnimation(0, "idle", true, 0);
    }
}

}  // namespace game
