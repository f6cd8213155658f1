// The fields that scene and UI layout files set on the event system and the widgets.

#include "engine/core/ComponentFields.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIGraphic.h"
#include "engine/ui/UIText.h"

namespace engine {
namespace {

// The constants here are defined for their initialisers, which describe a component's fields by
// name at static initialisation. An entry takes either a member to write or a function to call
// with the value. The two repeat settings sit in the object returned by navigationRepeat(), out of
// reach of a member pointer of EventSystem, hence the lambdas.
const auto eventSystem = ComponentFields<EventSystem>("EventSystem")
    .Bool("sendNavigationEvents", &EventSystem::sendNavigationEvents)
    .Float("dragThreshold", &EventSystem::dragThreshold)
    .Float("doubleClickTime", &EventSystem::doubleClickTime)
    .Float("moveThreshold", &EventSystem::moveThreshold)
    .Float("repeatDelay", [](EventSystem& e, float v) { e.navigationRepeat().repeatDelay = v; })
    .Float("repeatRate", [](EventSystem& e, float v) { e.navigationRepeat().repeatRate = v; })
    // Input player ids, -1 the system player; none: every player.
    .List<int>("players", &EventSystem::SetPlayers);

// Fields shared by the widgets below that name Selectable in Inherits; it is defined above them,
// and definitions in one source file are initialised from top to bottom. Colours, looks and
// triggers are members of nested structs, so each is set by a lambda. The strings in the enum
// tables are the spellings the layout files use: renaming one here breaks the files that contain
// it.
const auto selectable = ComponentFields<Selectable>("Selectable")
    .Bool("interactable", &Selectable::SetInteractable)
    .Enum<SelectableTransition>("transition", &Selectable::transition,
                                {{"None", SelectableTransition::None}, {"ColorTint", SelectableTransition::ColorTint},
                                 {"LookSwap", SelectableTransition::LookSwap},
                                 {"Animation", SelectableTransition::Animation}})
    .Ref("targetGraphic", &Selectable::targetGraphic)
    .Color("normalColor", [](Selectable& s, Color c) { s.colors.normal = c; })
    .Color("highlightedColor", [](Selectable& s, Color c) { s.colors.highlighted = c; })
    .Color("pressedColor", [](Selectable& s, Color c) { s.colors.pressed = c; })
    .Color("selectedColor", [](Selectable& s, Color c) { s.colors.selected = c; })
    .Color("disabledColor", [](Selectable& s, Color c) { s.colors.disabled = c; })
    .Look("highlightedLook", [](Selectable& s, const std::string& l) { s.looks.highlighted = l; })
    .Look("pressedLook", [](Selectable& s, const std::string& l) { s.looks.pressed = l; })
    .Look("selectedLook", [](Selectable& s, const std::string& l) { s.looks.selected = l; })
    .Look("disabledLook", [](Selectable& s, const std::string& l) { s.looks.disabled = l; })
    .Text("normalTrigger", [](Selectable& s, const std::string& t) { s.triggers.normal = t; })
    .Text("highlightedTrigger", [](Selectable& s, const std::string& t) { s.triggers.highlighted = t; })
    .Text("pressedTrigger", [](Selectable& s, const std::string& t) { s.triggers.pressed = t; })
    .Text("selectedTrigger", [](Selectable& s, const std::string& t) { s.triggers.selected = t; })
    .Text("disabledTrigger", [](Selectable& s, const std::string& t) { s.triggers.disabled = t; })
    .Enum<NavigationMode>("navigation", &Selectable::navigation,
                          {{"None", NavigationMode::None}, {"Horizontal", NavigationMode::Horizontal},
                           {"Vertical", NavigationMode::Vertical}, {"Automatic", NavigationMode::Automatic},
                           {"Explicit", NavigationMode::Explicit}})
    .Ref("selectOnUp", &Selectable::selectOnUp)
    .Ref("selectOnDown", &Selectable::selectOnDown)
    .Ref("selectOnLeft", &Selectable::selectOnLeft)
    .Ref("selectOnRight", &Selectable::selectOnRight);

// Adds no field of its own, but still needs its entry so that the name Button is known along with
// what it takes from Selectable.
const auto button = ComponentFields<Button>("Button").Inherits<Selectable>();

// Not a Selectable, so it takes none of the shared fields. Toggles point to their group, and the
// group lists no toggles here.
const auto toggleGroup = ComponentFields<ToggleGroup>("ToggleGroup").Bool("allowSwitchOff", &ToggleGroup::allowSwitchOff);

// The initial state goes through the setter without notification, so loading a layout does not
// count as the player switching the toggle. The group goes through SetGroup, with its type spelled
// out, while graphic is a plain member.
const auto toggle = ComponentFields<Toggle>("Toggle")
    .Inherits<Selectable>()
    .Bool("isOn", &Toggle::SetIsOnWithoutNotify)
    .Ref<ToggleGroup>("group", &Toggle::SetGroup)
    .Ref("graphic", &Toggle::graphic);

// Range, whole-number mode and value go through setters, which lets the slider react to each, and
// the value is set without notification. Direction and the two rectangles are written straight to
// their members, so no slider code runs when they are set.
const auto slider = ComponentFields<Slider>("Slider")
    .Inherits<Selectable>()
    .Float("minValue", &Slider::SetMinValue)
    .Float("maxValue", &Slider::SetMaxValue)
    .Bool("wholeNumbers", &Slider::SetWholeNumbers)
    .Float("value", &Slider::SetValueWithoutNotify)
    .Enum<SliderDirection>("direction", &Slider::direction,
                           {{"LeftToRight", SliderDirection::LeftToRight}, {"RightToLeft", SliderDirection::RightToLeft},
                            {"BottomToTop", SliderDirection::BottomToTop}, {"TopToBottom", SliderDirection::TopToBottom}})
    .Ref("fillRect", &Slider::fillRect)
    .Ref("handleRect", &Slider::handleRect);

// The limit and the content type go through setters, while the caret's look is plain data. The
// starting text uses the setter without notification, so filling a field from a layout is not
// reported as typing.
const auto inputField = ComponentFields<InputField>("InputField")
    .Inherits<Selectable>()
    .Ref("textComponent", &InputField::textComponent)
    .Ref("placeholder", &InputField::placeholder)
    .Int("characterLimit", &InputField::SetCharacterLimit)
    .Enum<InputContentType>("contentType", &InputField::SetContentType,
                            {{"Standard", InputContentType::Standard},
                             {"IntegerNumber", InputContentType::IntegerNumber}})
    .Text("text", [](InputField& f, const std::string& t) { f.SetTextWithoutNotify(t); })
    .Color("caretColor", &InputField::caretColor)
    .Color("selectionColor", &InputField::selectionColor)
    .Float("caretWidth", &InputField::caretWidth)
    .Float("caretBlinkRate", &InputField::caretBlinkRate);

// The caret is a graphic and not a Selectable, so it takes the graphic's fields.
const auto inputFieldCaret = ComponentFields<InputFieldCaret>("InputFieldCaret").Inherits<UIGraphic>();

// The directions are spelled as for the slider but belong to an enum of their own, so a direction
// added to one must be added to the other separately. As with the slider, the starting value is
// set without notification.
const auto scrollbar = ComponentFields<Scrollbar>("Scrollbar")
    .Inherits<Selectable>()
    .Float("value", &Scrollbar::SetValueWithoutNotify)
    .Float("size", &Scrollbar::SetSize)
    .Int("numberOfSteps", &Scrollbar::SetNumberOfSteps)
    .Enum<ScrollbarDirection>("direction", &Scrollbar::direction,
                              {{"LeftToRight", ScrollbarDirection::LeftToRight},
                               {"RightToLeft", ScrollbarDirection::RightToLeft},
                               {"BottomToTop", ScrollbarDirection::BottomToTop},
                               {"TopToBottom", ScrollbarDirection::TopToBottom}})
    .Ref("handleRect", &Scrollbar::handleRect);

// Not a Selectable either. The scrollbars are handed over through setters, so the view learns of
// each one when it is assigned, whereas content and viewport are simple references.
const auto scrollView = ComponentFields<ScrollView>("ScrollView")
    .Ref("content", &ScrollView::content)
    .Ref("viewport", &ScrollView::viewport)
    .Bool("horizontal", &ScrollView::horizontal)
    .Bool("vertical", &ScrollView::vertical)
    .Float("scrollSensitivity", &ScrollView::scrollSensitivity)
    .Ref<Scrollbar>("horizontalScrollbar", &ScrollView::SetHorizontalScrollbar)
    .Ref<Scrollbar>("verticalScrollbar", &ScrollView::SetVerticalScrollbar);

}  // namespace
}  // namespace engine
