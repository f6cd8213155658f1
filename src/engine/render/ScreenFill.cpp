/*
 * Fit reads the screen's size anew on every call and overwrites position and scale, keeping only
 * z.
 */
#include "engine/render/ScreenFill.h"

#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"

namespace engine {

void ScreenFill::Fit() {
    Vector2 s = world().Singleton<RenderSystem>().screenSize();
    Transform& t = transform();
    t.SetPosition({s.x * 0.5f, s.y * 0.5f, t.position().z});
    t.SetLocalScale({s.x, s.y, 1});
}

}  // namespace engine
