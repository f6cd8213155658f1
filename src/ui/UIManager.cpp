#include "ui/UIManager.h"

#include <memory>

#include "engine/core/World.h"
#include "frame/GameManager.h"
#include "frame/data/MultiPlatformFileIO.h"

namespace game {
namespace {
const ManagerClasses::Registration reg("UIManager", [] { return std::make_unique<UIManager>(); });
}

void UIManager::Init() {
    MultiPlatformFileIO::SavedSignal* saved = MultiPlatformFileIO::Saved();
    if (!saved) return;
    onSaved = engine::ScopedConnection<const std::string&>(*saved, [this](const std::string&) {
        // No tip for what the managers write while the set is being built.
        engine::World* w = engine::World::Current();
        const auto* managers = w ? w->FindSingleton<GameManager::ClassState>() : nullptr;
        if (managers && managers->IsIniting) return;
        ShowSavingTip();
    });
}

void UIManager::Release() { onSaved.Reset(); }
void UIManager::Update() {}

void UIManager::OpenUIWindow(const std::string&) {}
void UIManager::CloseUIWindow(const std::string&) {}
bool UIManager::HasTopUI() const { return false; }
void UIManager::ShowSavingTip() {}
void UIManager::OpenUnlockManualTip(const std::string&) {}
void UIManager::OpenMessageWindow(const std::string&, const std::string&, std::function<void()>) {}
void UIManager::ShowAccumulatorBar(int, ICreature*, float, int, bool) {}
int UIManager::EndAccumulatorBar(int) { return 0; }

}  // namespace game
