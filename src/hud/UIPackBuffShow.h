#pragma once
// A weapon-buff card as the HUD shows it: the card's picture, "Lv.N" for its
// level and a lock mark. The level-up panel over a player ("PanelWeaponBuffLevelUp",
// from the object pool) is one card view on a small back.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "frame/ports/IPackBuffShow.h"

namespace engine {
class GameObject;
class UIImage;
class UIText;
}  // namespace engine

namespace game {

class UIPackBuffShow : public engine::Component, public IPackBuffShow {
public:
    engine::Ref<engine::UIImage> icon;
    engine::Ref<engine::UIText> levelText;
    engine::Ref<engine::GameObject> lockMark;

    // The text of a level's mark.
    static std::string LevelMark(int level) { return "Lv." + std::to_string(level); }
    void UpdateView(const std::string& className, int level, bool isLock) override;
    // A picked card blinks on real time; false restores full opacity at once.
    void Twinkle(bool value);
};

}  // namespace game
