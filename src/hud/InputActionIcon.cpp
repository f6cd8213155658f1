/*
 * Finds which controller button triggers an action and the glyph picture for it. A player object
 * is first turned into an input player id; the id overload then tries controllers in order of
 * preference, with GetButtonByAction filling in the button and make. Those two names form the path
 * the glyph is looked up by. ActionImage repeats this every frame for any input and shows the
 * result.
 */
#include "hud/InputActionIcon.h"

#include "engine/core/ComponentFields.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/InputManager.h"
#include "engine/render/Look.h"
#include "engine/ui/UIImage.h"
#include "frame/GameManager.h"
#include "frame/LogicManager.h"
#include "frame/ports/INetworkManager.h"

namespace game {
namespace {

// The world's instance, so that two worlds in one process never share it.
struct IconHolder {
    engine::Ref<InputActionIcon> icon;
};

bool IsKeyboardOrMouse(const engine::Controller& c) {
    return c.type() == engine::ControllerType::Keyboard || c.type() == engine::ControllerType::Mouse;
}

}  // namespace

// Made on first use and kept across scene loads; if the component has been destroyed, the next
// call makes a new one. A current world has to exist, since its pointer is dereferenced unchecked.
InputActionIcon& InputActionIcon::Instance() {
    engine::World& world = *engine::World::Current();
    IconHolder& holder = world.Singleton<IconHolder>();
    if (!holder.icon) {
        engine::GameObject* go = world.CreateGameObject("InputActionIcon");
        world.DontDestroyOnLoad(go);
        holder.icon = engine::MakeRef(go->AddComponent<InputActionIcon>());
    }
    return *holder.icon;
}

// Keeps the first word: "Generic USB Pad" becomes "Generic". A name without a space is kept whole,
// because substr then runs to the end.
std::string InputActionIcon::ControllerNameFormat(std::string_view originString) {
    return std::string(originString.substr(0, originString.find(' ')));
}

std::string InputActionIcon::GlyphPath(std::string_view hardwareName, std::string_view buttonName) {
    return "Textures/InputIcon/" + std::string(hardwareName) + "/" + std::string(buttonName);
}

IconInfo InputActionIcon::GetIconByAction(std::string_view actionName, const IPlayerObject* playerObject) const {
    // Across two devices each peer's own player is its input player 0. A
    // peer with no session running plays alone.
    const INetworkManager* net = INetworkManager::Instance();
    // A running server counts as networked unless the game is single player; with no server, an
    // active client does.
    const bool networked = net && (net->IsServerActive() ? !net->IsSinglePlayer() : net->IsClientActive());
    if (networked) return GetIconByAction(actionName, 0);
    // Playing locally, the id comes from the slot whose creature is this object. A null or
    // unmatched object gets an empty result.
    if (auto* logic = GameManager::GetManager<LogicManager>())
        for (const auto& slot : logic->GetPlayers())
            if (slot && playerObject && slot->Creature() == playerObject)
                return GetIconByAction(actionName, slot->PlayerId());
    return {};
}

// The id -1 means any input: the system player's maps are used with every connected controller,
// not one player's own. An id with no input player gives an empty result.
IconInfo InputActionIcon::GetIconByAction(std::string_view actionName, int playerId) const {
    IconInfo info;
    engine::InputManager& input = world().Singleton<engine::InputManager>();
    const bool anyInput = playerId == -1;
    engine::InputPlayer* player = anyInput ? &input.systemPlayer() : input.GetPlayer(playerId);
    if (!player) return info;
    engine::Controller* last = anyInput ? input.lastActiveController() : player->lastActiveController();
    const std::vector<engine::Controller*> controllerSet = anyInput ? input.controllers() : player->controllers();
    const std::vector<engine::InputPlayer*> everyone = input.GetPlayers(true);

    // The last used controller comes first, so the glyph follows the device in hand. If this
    // player's maps lack the action there, the other players' maps are tried on that same
    // controller before moving on to another one.
    if (last) {
        GetButtonByAction(*player, *last, actionName, info);
        for (size_t i = 0; !info.Found() && i < everyone.size(); ++i)
            GetButtonByAction(*everyone[i], *last, actionName, info);
    }
    for (size_t i = 0; !info.Found() && i < controllerSet.size(); ++i)
        GetButtonByAction(*player, *controllerSet[i], actionName, info);
    // Last resort: every player's maps against every controller, ending at the first pair that
    // names a button.
    if (!info.Found()) {
        const std::vector<engine::Controller*> all = input.controllers();
        for (size_t p = 0; !info.Found() && p < everyone.size(); ++p)
            for (size_t c = 0; !info.Found() && c < all.size(); ++c)
                GetButtonByAction(*everyone[p], *all[c], actionName, info);
    }
    // A controller of a make we draw no glyphs for still names its button.
    if (info.Found())
        info.sprite = world().Singleton<engine::LookLibrary>().Find(GlyphPath(info.hardwareName, info.buttonName));
    return info;
}

void InputActionIcon::GetButtonByAction(const engine::InputPlayer& player, const engine::Controller& controller,
                                        std::string_view actionName, IconInfo& iconInfo) const {
    // Leaves iconInfo untouched, so the caller's search goes on and can still find a gamepad
    // button when the keyboard was used last.
    if (IsKeyboardOrMouse(controller)) return;
    const engine::InputAction* action = world().Singleton<engine::InputManager>().FindAction(actionName);
    if (!action) return;
    // The search does not stop at a match: a later category or element bound to the same action
    // overwrites the earlier one, so the order of categoryNames decides.
    for (const std::string& category : categoryNames) {
        const engine::ControlMap* map = nullptr;
        for (const engine::ControlMap& m : player.maps())
            if (m.categoryName == category && m.controllerType == controller.type()) {
                map = &m;
                break;
            }
        // Within a category, only the first map for this controller type is read.
        if (!map) continue;
        for (const engine::ActionElementMap& e : map->elements)
            if (e.actionId == action->id) {
                iconInfo.buttonIndex = e.elementId;
                iconInfo.buttonName = e.elementName;
                iconInfo.hardwareName = ControllerNameFormat(controller.name());
            }
    }
}

// --- the glyph image ----------------------------------------------------------------------------------

void ActionImage::Awake() { image = engine::MakeRef(GetComponent<engine::UIImage>()); }

void ActionImage::Update() {
    if (!image) return;
    IconInfo info = InputActionIcon::Instance().GetIconByAction(actionName, -1);
    // Without a glyph the image is disabled but keeps its last look, so the same glyph can return
    // without being set again.
    image->SetEnabled(info.sprite != nullptr);
    if (!info.sprite) return;
    // The look and size are set only when the glyph changes, although the lookup runs every frame.
    if (image->look() != info.sprite.get()) {
        image->SetLook(info.sprite);
        image->SetNativeSize();
    }
}

namespace {
const auto actionImageFields = engine::ComponentFields<ActionImage>("ActionImage").Text("actionName", &ActionImage::actionName);
}  // namespace

}  // namespace game
