#include "frame/services/BasementScene.h"

#include "engine/core/World.h"

namespace game {
namespace {

struct Flags {
    bool willShowIntro = false;
    bool isRestart = false;
};

Flags* WorldFlags() {
    engine::World* w = engine::World::Current();
    return w ? &w->Singleton<Flags>() : nullptr;
}

}  // namespace

bool BasementScene::WillShowIntro() { return WorldFlags() && WorldFlags()->willShowIntro; }
void BasementScene::SetWillShowIntro(bool value) {
    if (Flags* f = WorldFlags()) f->willShowIntro = value;
}
bool BasementScene::IsRestart() { return WorldFlags() && WorldFlags()->isRestart; }
void BasementScene::SetIsRestart(bool value) {
    if (Flags* f = WorldFlags()) f->isRestart = value;
}

}  // namespace game
