// The fields that scene and template files set on drawing components.

#include "engine/core/ComponentFields.h"
#include "engine/l10n/Localization.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScreenFill.h"

namespace engine {
namespace {

// Each table ties a name used in content files to a setter, lambda or member. The quoted strings
// are what content depends on: renaming a C++ method needs an edit only here, while changing a
// string breaks the files that use it. A space is written as "World" or "Screen".
const auto renderer = ComponentFields<Renderer>("Renderer")
    .Text("sortingLayer", &Renderer::SetSortingLayerName)
    .Int("sortingOrder", &Renderer::SetSortingOrder)
    .Color("color", &Renderer::SetColor)
    .Enum<RenderSpace>("space", &Renderer::SetSpace, {{"World", RenderSpace::World}, {"Screen", RenderSpace::Screen}});

// Takes in the Renderer table, so a look's entry can also set sortingOrder or color.
const auto lookRenderer = ComponentFields<LookRenderer>("LookRenderer")
    .Inherits<Renderer>()
    .Look("look", [](LookRenderer& r, const std::string& name) { r.SetLook(name); })
    .Text("label", &LookRenderer::SetLabel);

// "text" and "term" both end in SetText, so when an object gives both, the one applied last stays.
const auto textRenderer = ComponentFields<TextRenderer>("TextRenderer")
    .Inherits<Renderer>()
    .Text("text", &TextRenderer::SetText)
    // Shown in the current language as the file is built.
    .Term("term", [](TextRenderer& r, const std::string& term) { r.SetText(L10n::Term(term)); })
    .Float("size", [](TextRenderer& r, float v) { r.style().size = v; })
    .Color("textColor", [](TextRenderer& r, Color c) { r.style().color = c; })
    .Enum<TextAlign>("align", [](TextRenderer& r, TextAlign a) { r.style().align = a; },
                     {{"Left", TextAlign::Left}, {"Center", TextAlign::Center}, {"Right", TextAlign::Right}})
    .Float("wrapWidth", [](TextRenderer& r, float v) { r.style().wrapWidth = v; })
    .Vec2("pivot", [](TextRenderer& r, Vector2 v) { r.style().pivot = v; })
    .Float("lineSpacing", [](TextRenderer& r, float v) { r.style().lineSpacing = v; });

// Lists no fields of its own and inherits none.
const auto screenFill = ComponentFields<ScreenFill>("ScreenFill");

// Bound straight to data members. backgroundColor is what RenderSystem::clearColor returns while
// this camera is the main one.
const auto camera = ComponentFields<Camera>("Camera")
    .Float("orthographicSize", &Camera::orthographicSize)
    .Float("zoom", &Camera::zoom)
    .Color("backgroundColor", &Camera::backgroundColor);

}  // namespace
}  // namespace engine
