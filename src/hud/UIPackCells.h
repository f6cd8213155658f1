#pragma once
// The pack page's cells beyond the bases (UIPackItemBase.h): a slot of a
// player's card row (grey when locked), a cell of the run's store, the
// picked card that travels with a player's cursor, one weapon of a stats
// area, and a player's description panel.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "hud/UIPackItemBase.h"

namespace engine {
class UIImage;
class UIText;
}  // namespace engine

namespace game {

class BuffAddWeaponBuff;

// The layout builders' component of a pack piece: the one the file placed, else a new one.
template <class T>
T* PackComponent(engine::GameObject& go) {
    T* c = go.GetComponent<T>();
    return c ? c : go.AddComponent<T>();
}

// A cell of a player's card slots; its own image turns grey when locked.
class UIPackBuffSlotItem : public UIPackBuffItemBase {
public:
    static constexpr engine::Color kLockColor{0.56f, 0.56f, 0.56f, 1};

    engine::Ref<engine::UIImage> bg;

    void Init() override;
    void UpdateView(const BuffAddWeaponBuff* buff, bool isLock) override;
};

// A cell of the run's spare-card store.
class UIPackInventoryItem : public UIPackBuffItemBase {};

// The picked card that follows a player's cursor; no area owns it, so
// nothing listens to its pointer notices.
class UIPackSelectSign : public UIPackBuffItemBase {
public:
    // Where the card view sits inside the sign.
    engine::Ref<engine::GameObject> showPoint;

    // The base Init, then the card view moves under showPoint.
    void Init() override;
};

// One weapon of a stats area: lit and raised when it is the weapon shown.
class UIPackPlayerInfoItem : public UIPackItemBase {
public:
    // A weapon picture is shrunk into this box, keeping its proportions.
    static constexpr engine::Vector2 kWeaponMaxSize{100, 100};
    static constexpr float kMoveSeconds = 0.1f;

    engine::Color lightColor{1, 0.85f, 0.4f, 1};
    engine::Color unlightColor{0.45f, 0.45f, 0.5f, 1};
    engine::Ref<engine::GameObject> lightPoint, unlightPoint;
    engine::Ref<engine::UIImage> bgImage, weaponImage;

    // `weaponLook`: the weapon's world look (empty shows none); `value`: this
    // weapon is the one the area shows.
    void UpdateView(const std::string& weaponLook, bool value);

private:
    engine::Tween move_;
};

// A player's description panel; the page places and shows it.
class UIPackBuffInfo : public engine::Component {
public:
    engine::Ref<engine::UIText> text;
    // The world position the page last gave the panel.
    engine::Vector3 OriginPos;

    void UpdateView(const BuffAddWeaponBuff& buff, engine::Vector3 pos);
};

}  // namespace game
