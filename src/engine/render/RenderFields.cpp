// The fields that scene and template files set on drawing components.

#include "engine/core/ComponentFields.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/GlowOutline.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScreenFill.h"

namespace engine {
namespace {

// One setting of a look renderer's layout.
template <class V>
void Layout(LookRenderer& r, V LookLayout::*member, V value) {
    LookLayout l = r.layout();
    l.*member = value;
    r.SetLayout(l);
}

const auto renderer = ComponentFields<Renderer>("Renderer")
    .Text("sortingLayer", &Renderer::SetSortingLayerName)
    .Int("sortingOrder", &Renderer::SetSortingOrder)
    .Color("color", &Renderer::SetColor)
    // Shared with every renderer of that material, as code's SetMaterial.
    .Name("material", [](Renderer& r, const std::string& name) { r.SetMaterial(name); }, "material")
    .Enum<RenderSpace>("space", &Renderer::SetSpace, {{"World", RenderSpace::World}, {"Screen", RenderSpace::Screen}});

const auto lookRenderer = ComponentFields<LookRenderer>("LookRenderer")
    .Inherits<Renderer>()
    .Look("look", [](LookRenderer& r, const std::string& name) { r.SetLook(name); })
    // A picture path of the game ("SpriteAtlas/UI/icon_coin"): the look the picture table gives it.
    .Name("picture", [](LookRenderer& r, const std::string& path) {
        r.SetLook(r.world().Singleton<LookLibrary>().FindPicture(path));
    }, "picture")
    .Text("label", &LookRenderer::SetLabel)
    .Enum<LookDrawMode>("drawMode", &LookRenderer::SetDrawMode,
                        {{"Simple", LookDrawMode::Simple}, {"Sliced", LookDrawMode::Sliced},
                         {"Tiled", LookDrawMode::Tiled}, {"Filled", LookDrawMode::Filled}})
    .Vec2("size", &LookRenderer::SetSize)
    .Enum<FillMethod>("fillMethod", [](LookRenderer& r, FillMethod m) { Layout(r, &LookLayout::fillMethod, m); },
                      {{"Horizontal", FillMethod::Horizontal}, {"Vertical", FillMethod::Vertical},
                       {"Radial360", FillMethod::Radial360}})
    .Float("fillAmount", &LookRenderer::SetFillAmount)
    .Int("fillOrigin", [](LookRenderer& r, int origin) { Layout(r, &LookLayout::fillOrigin, origin); })
    .Bool("fillClockwise", [](LookRenderer& r, bool cw) { Layout(r, &LookLayout::fillClockwise, cw); });

const auto textRenderer = ComponentFields<TextRenderer>("TextRenderer")
    .Inherits<Renderer>()
    .Text("text", &TextRenderer::SetText)
    // Shown in the current language as the file is built.
    .Term("term", &TextRenderer::SetTerm)
    // The term in this language ("Chinese") whatever the current one is.
    .Text("language", &TextRenderer::SetTermLanguage)
    .Float("size", [](TextRenderer& r, float v) { r.style().size = v; })
    .Color("textColor", [](TextRenderer& r, Color c) { r.style().color = c; })
    .Enum<TextAlign>("align", [](TextRenderer& r, TextAlign a) { r.style().align = a; },
                     {{"Left", TextAlign::Left}, {"Center", TextAlign::Center}, {"Right", TextAlign::Right}})
    .Float("wrapWidth", [](TextRenderer& r, float v) { r.style().wrapWidth = v; })
    .Vec2("pivot", [](TextRenderer& r, Vector2 v) { r.style().pivot = v; })
    .Float("lineSpacing", [](TextRenderer& r, float v) { r.style().lineSpacing = v; })
    .Bool("richText", [](TextRenderer& r, bool v) { r.style().richText = v; })
    .Bool("bestFit", [](TextRenderer& r, bool v) { r.style().bestFit = v; })
    .Float("boxHeight", [](TextRenderer& r, float v) { r.style().boxHeight = v; })
    .Float("minSize", [](TextRenderer& r, float v) { r.style().minSize = v; })
    .Int("visibleCharacters", [](TextRenderer& r, int v) { r.style().visibleCharacters = v; });

const auto glow = ComponentFields<GlowOutline>("GlowOutline")
    .Color("color", &GlowOutline::SetColor)
    .Float("brightness", &GlowOutline::SetBrightness)
    .Float("width", &GlowOutline::SetWidth);

const auto screenFill = ComponentFields<ScreenFill>("ScreenFill");

const auto camera = ComponentFields<Camera>("Camera")
    .Float("orthographicSize", &Camera::orthographicSize)
    .Float("zoom", &Camera::zoom)
    .Color("backgroundColor", &Camera::backgroundColor);

}  // namespace
}  // namespace engine
