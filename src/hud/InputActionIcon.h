#pragma once
// Which controller button performs an action, for hints on screen: the
// button's name, the controller's short hardware name and its glyph picture
// "Textures/InputIcon/<hardware>/<button>". Keyboards and mice give no glyph,
// so hints show for controllers only.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Controller;
class InputPlayer;
class UIImage;
struct Look;
}  // namespace engine

namespace game {

class IPlayerObject;

struct IconInfo {
    IconInfo() = default;
    IconInfo(std::string hardwareName, int buttonIndex, std::string buttonName,
             std::shared_ptr<const engine::Look> sprite)
        : hardwareName(std::move(hardwareName)), buttonIndex(buttonIndex), buttonName(std::move(buttonName)),
          sprite(std::move(sprite)) {}

    // The attack glyph is the split-controller picture (the tutorial sets it).
    bool IsSwitchJoyAndAttack = false;
    std::string hardwareName;  // first word of the controller's name
    int buttonIndex = -1;      // -1: nothing found
    std::string buttonName;
    std::shared_ptr<const engine::Look> sprite;

    bool Found() const { return buttonIndex != -1; }
};

class InputActionIcon : public engine::Component {
public:
    // Control-map categories searched, in this order.
    std::vector<std::string> categoryNames{"Default", "Menu", "Assignment"};

    // The current world's one instance, made on first use on an object of
    // its own that lives across scene loads.
    static InputActionIcon& Instance();

    // For the input player that drives this creature; in a game across two
    // devices every peer answers for its own input player 0.
    IconInfo GetIconByAction(std::string_view actionName, const IPlayerObject* playerObject) const;
    // For input player playerId; -1 is the system player (any input).
    IconInfo GetIconByAction(std::string_view actionName, int playerId) const;
    // Fills iconInfo from one player's maps of one controller; the last
    // binding found wins. Keyboards and mice leave it as it is.
    void GetButtonByAction(const engine::InputPlayer& player, const engine::Controller& controller,
                           std::string_view actionName, IconInfo& iconInfo) const;
    // The part before the first space ("Xbox" of "Xbox 360 Controller").
    static std::string ControllerNameFormat(std::string_view originString);
    // "Textures/InputIcon/<hardware>/<button>".
    static std::string GlyphPath(std::string_view hardwareName, std::string_view buttonName);
};

// Shows the glyph of an action for any input, asked again every frame so it
// follows the controller used last; hidden while there is none.
class ActionImage : public engine::Component {
public:
    std::string actionName;
    engine::Ref<engine::UIImage> image;  // its own image, cached when created

    void Awake() override;
    void Update() override;
};

}  // namespace game
