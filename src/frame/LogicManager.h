#pragma once
// The second core manager: the life of a run (prepare, start, pause, end).

#include "frame/IManager.h"
#include "frame/MultiBool.h"

namespace game {

class LogicManager : public IManager {
public:
    void Init() override;
    void Release() override;
    void Update() override;

    bool IsGamePrepair() const { return isPrepair; }
    bool IsGameStart() const { return isPlaying; }
    bool IsGameOver() const { return isGameOver; }
    bool IsPausing() const { return isPausing.Value(); }

private:
    bool isPrepair = false;
    bool isPlaying = false;
    MultiBool isPausing;
    bool isGameOver = false;
};

}  // namespace game
