#include "ui/UIManager.h"

#include <memory>

namespace game {
namespace {
const ManagerClasses::Registration reg("UIManager", [] { return std::make_unique<UIManager>(); });
}

void UIManager::Init() {}
void UIManager::Release() {}
void UIManager::Update() {}

void UIManager::OpenUIWindow(const std::string&) {}
void UIManager::CloseUIWindow(const std::string&) {}
bool UIManager::HasTopUI() const { return false; }
void UIManager::ShowSavingTip() {}
void UIManager::OpenUnlockManualTip(const std::string&) {}

}  // namespace game
