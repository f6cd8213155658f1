#include "app/UIToolkitScene.h"

#include <cmath>
#include <functional>

#include "engine/core/ComponentFields.h"
#include "engine/core/World.h"
#include "engine/l10n/Localization.h"
#include "engine/scene/UILayout.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIText.h"

namespace app {

// The event system may come with the scene or just after it.
void UIToolkitDemo::SelectFirst() {
    engine::EventSystem* events = engine::EventSystem::Current(world());
    if (!events || !firstSelected) return;
    events->SetSelectedGameObject(firstSelected.get());
    selected_ = true;
}

void UIToolkitDemo::Start() { SelectFirst(); }

void UIToolkitDemo::Update() {
    if (!selected_) SelectFirst();
}

void UIToolkitDemo::Report(const std::string& what) {
    if (engine::UIText* s = status.get()) s->SetText(what);
}

namespace {

const auto demoFields = engine::ComponentFields<UIToolkitDemo>("UIToolkitDemo")
    .Ref("status", &UIToolkitDemo::status)
    .Ref("firstSelected", &UIToolkitDemo::firstSelected);

// What a widget's label shows when it is used, in the language of the moment.
std::function<std::string()> LabelOf(engine::UILayout& layout, const std::string& path) {
    return [label = layout.FindRef<engine::UIText>(path + "/Label"), path] {
        return label ? label->text() : path;
    };
}

// The screen's builder: the demo component and its widgets' listeners,
// found by their paths in the layout.
const engine::UILayoutRegistration screen("UI/Test/UIToolkitScreen", [](engine::UILayout& layout) {
    auto* demo = layout.root().AddComponent<UIToolkitDemo>();
    demo->status = layout.FindRef<engine::UIText>("Texts/Status");
    demo->firstSelected = layout.FindObjectRef("Menu/Play");
    engine::Ref<UIToolkitDemo> ref = engine::MakeRef(demo);
    for (const char* path : {"Menu/Play", "Menu/Options"})
        if (auto* button = layout.Find<engine::Button>(path))
            button->onClick.AddListener([ref, label = LabelOf(layout, path)] {
                if (ref) ref->Report(label());
            });
    auto* slider = layout.Find<engine::Slider>("Menu/Volume");
    if (slider)
        slider->onValueChanged.AddListener([ref](float v) {
            if (ref) ref->Report(std::to_string(int(std::lround(v))));
        });
    if (auto* toggle = layout.Find<engine::Toggle>("Menu/Chinese"))
        toggle->onValueChanged.AddListener([ref](bool on) {
            if (ref) ref->world().Singleton<engine::Localization>().SetCurrentLanguage(on ? "Chinese" : "English");
        });
    // Reset puts the slider back, then names itself.
    if (auto* reset = layout.Find<engine::Button>("Menu/Reset"))
        reset->onClick.AddListener([ref, s = engine::MakeRef(slider), label = LabelOf(layout, "Menu/Reset")] {
            if (s) s->SetValue(5);
            if (ref) ref->Report(label());
        });
});

}  // namespace
}  // namespace app
