#pragma once
// The base of the run modifiers (hard modes, the boss rush). A mode is saved
// and sent as its class name; each mode's own file registers its class:
//   static const GameModeClasses::Registration reg("FasterGameMode", [] { return std::make_unique<FasterGameMode>(); });

#include <memory>
#include <string>

#include "engine/core/ClassRegistry.h"
#include "frame/data/Json.h"

namespace game {

class GameMode {
public:
    virtual ~GameMode() = default;

    // Switches the mode's rules on (isLoad set); extended by each mode.
    virtual void Load() { isLoad = true; }
    // Switches them off again (isLoad cleared).
    virtual void Unload() { isLoad = false; }

    // The class name, as registered.
    std::string ClassName() const;
    // A JSON string holding the class name.
    Json Serialize() const { return Json(ClassName()); }
    // A new, unloaded mode of the class the string names; nothing (logged)
    // for a name that is no registered mode.
    static std::shared_ptr<GameMode> Deserialize(const Json& node);

    std::string describeTerm;  // localisation term describing the mode
    bool isLoad = false;
};

using GameModeClasses = engine::ClassRegistry<GameMode>;

}  // namespace game
