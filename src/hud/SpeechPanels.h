#pragma once
// Spoken text over the scene: the speech bubble of NPCs and stations (chat
// or quiet note), and the beginners' guide's single bubble with the glyphs
// of the action it teaches. Each types its text in over a second and stays
// where it was opened.

#include <array>
#include <functional>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "ui/UIPanels.h"

namespace engine {
class GameObject;
class RectTransform;
class UIImage;
class UIText;
}  // namespace engine

namespace game {

struct IconInfo;

class PanelBubbleMessage : public engine::Component, public IPanelBubble {
public:
    static constexpr float kTypeTime = 1, kShownFor = 3, kScale = 1.5f;

    engine::Ref<engine::GameObject> panel;  // the body, scaled on every show
    engine::Ref<engine::UIText> msg;
    engine::Ref<engine::RectTransform> bgChat, bgNote;
    IInteraction* target = nullptr;
    engine::Tween tweener;
    bool isChatOver = false;
    float timer = 0;

    // An empty text leaves the bubble as it was. Chat plays "Chat"; a note is silent.
    void ShowPanel(const ITextRead* reader, IInteraction* target, engine::Vector3 pos, bool isChat) override;
    IInteraction* Target() const override { return target; }
    // Hides the bubble 3 s of game time after the typing ends.
    void Update() override;
};

class PanelChatByBeginnersGuide : public engine::Component {
public:
    static constexpr float kTypeTime = 1, kShownFor = 6;

    // [0]: the frame with a glyph row and msg; [1]: the plain frame with msg2.
    std::array<engine::Ref<engine::GameObject>, 2> chats;
    engine::Ref<engine::GameObject> onePlayer, twoPlayer;
    // Index 0 the one-player glyph; 1 and 2 the players of the two-player row.
    std::array<engine::Ref<engine::UIImage>, 3> mouseImages, joypadImages;
    std::array<engine::Ref<engine::GameObject>, 3> keyboardObjects, switchjoyObjects;
    std::array<engine::Ref<engine::UIText>, 3> keyboardTexts;
    engine::Ref<engine::UIText> msg, msg2;
    engine::Tween tweener;
    bool isChatOver = false;
    float timer = 0;

    // A guide line with the glyphs of one player (iconInfo2 none) or two.
    // With isChatOver the line hides 6 s after its typing ends; without, it
    // stays until the next one.
    void ShowPanel(const std::string& term, const IconInfo& iconInfo, const IconInfo* iconInfo2, bool isChatOver,
                   std::function<void()> showEndAction = {});
    // A plain guide line, without glyphs.
    void ShowPanel(const std::string& term, bool isChatOver, std::function<void()> showEndAction = {});
    // One glyph: the switch-joystick picture, a mouse or controller picture,
    // or a key cap with the button's name.
    static void SetIcon(engine::UIImage* mouseImage, engine::UIImage* joypadImage, engine::GameObject* keyboardObject,
                        engine::GameObject* switchjoyObject, engine::UIText* keyboardText, const IconInfo& iconInfo);
    void Update() override;

private:
    // Types the term's translation into `into`; false when it is empty.
    bool Type(const std::string& term, engine::UIText* into, bool overAfter, std::function<void()> showEndAction);
    void SetIconSet(int k, const IconInfo& iconInfo);
};

}  // namespace game
