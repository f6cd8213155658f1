#pragma once
// What the frame asks of a usable world object (InteractiveObject, in the
// loot folder): holding it unusable under a key.

#include <string>

namespace game {

class IInteractiveObject {
public:
    virtual ~IInteractiveObject() = default;
    // Holds (true) or releases (false) the key; the object cannot be used
    // while any key is held.
    virtual void SetNotInteractive(const std::string& key, bool value) = 0;
};

}  // namespace game
