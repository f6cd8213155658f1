#pragma once
// The first core manager: static tables, permanent progress in the key-value
// store, and the saved run.

#include "frame/IManager.h"

namespace game {

class DataManager : public IManager {
public:
    void Init() override;
    void Release() override;
    void Update() override;

    // Writes the key-value store, then the run file with the run document as
    // it stands.
    void Save();
    // The next scene load saves.
    void WaitSave();
    // The permanent cores.
    int Core() const;
    void SetCore(int value);
};

}  // namespace game
