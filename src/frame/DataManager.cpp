#include "frame/DataManager.h"

#include <memory>

namespace game {
namespace {
const ManagerClasses::Registration reg("DataManager", [] { return std::make_unique<DataManager>(); });
}

void DataManager::Init() {}
void DataManager::Release() {}
void DataManager::Update() {}

void DataManager::Save() {}
void DataManager::WaitSave() {}
int DataManager::Core() const { return 0; }
void DataManager::SetCore(int) {}

}  // namespace game
