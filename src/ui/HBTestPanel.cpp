/*
 * Counts quick clicks on the version text and opens a panel whose buttons call back into the same
 * component. The layout function joins the two objects: the panel's window component points back
 * to its owner, so submit and cancel run the same Check and Cancel as the buttons. Both ways of
 * closing only deactivate the panel.
 */
#include "ui/HBTestPanel.h"

#include "engine/core/BuildPaths.h"
#include "engine/core/ComponentFields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/scene/UILayout.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/UIText.h"
#include "frame/services/HBTest.h"
#include "ui/HBButton.h"

namespace game {
namespace {

const auto panelFields = engine::ComponentFields<HBTestPanel>("HBTestPanel");
const auto windowFields = engine::ComponentFields<HBTestPanelWindow>("HBTestPanelWindow");

// The version text at "Version" takes the clicks; the panel is "Panel".
const engine::UILayoutRegistration layout(HBTestPanel::LayoutPath, [](engine::UILayout& l) {
    engine::GameObject* version = l.Find("Version");
    engine::GameObject* panel = l.Find("Panel");
    if (!version || !panel) return;
    auto* p = version->AddComponent<HBTestPanel>();
    // Awake reads these refs to wire the buttons and hide the panel, so they must be set before it
    // runs.
    p->panel = engine::MakeRef(panel);
    p->text = l.FindRef<engine::InputField>("Panel/Box/Field");
    p->checkButton = l.FindRef<HBButton>("Panel/Box/Check");
    p->cancelButton = l.FindRef<HBButton>("Panel/Box/Cancel");
    panel->AddComponent<HBTestPanelWindow>()->owner = engine::MakeRef(p);
});

}  // namespace

void HBTestPanel::Awake() {
    if (auto* label = gameObject().GetComponent<engine::UIText>())
        label->SetText(std::string("v") + engine::BuildPaths::Version());
    // The listeners hold a checked ref instead of a bare this, so a click after the component is
    // gone does nothing.
    engine::Ref<HBTestPanel> self = engine::MakeRef(this);
    if (checkButton) checkButton->OnClick.AddListener([self] {
        if (self) self->Check();
    });
    if (cancelButton) cancelButton->OnClick.AddListener([self] {
        if (self) self->Cancel();
    });
    if (panel) panel->SetActive(false);
}

void HBTestPanel::OnClick() {
    const float now = engine::Time::unscaledTime();
    // Clicks at 1.0, 1.15 and 1.3 s count 1, 2, 3; one at 1.6 s starts again at 1.
    if (now - lastClickTime > kClickGap) clickCount = 1;
    else ++clickCount;
    lastClickTime = now;
    // The count isn't cleared on opening, so an eleventh quick click shows the panel again.
    if (clickCount < kClicksToOpen || !panel) return;
    panel->SetActive(true);
    if (engine::EventSystem* events = engine::EventSystem::Current(world()); events && text)
        events->SetSelectedGameObject(&text->gameObject());
}

void HBTestPanel::Check() {
    if (HBTest* test = HBTest::SharedInstance()) test->ConnectedServer(TypedText());
    if (panel) panel->SetActive(false);
}

void HBTestPanel::Cancel() {
    if (panel) panel->SetActive(false);
}

std::string HBTestPanel::TypedText() const { return text ? text->text() : std::string(); }

}  // namespace game
