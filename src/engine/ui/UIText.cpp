/*
 * Measures and draws a string inside its rectangle. Style() gathers the settings into one
 * TextStyle, and layout, caret, preferred sizes and drawing all start from it, changing only what
 * their question needs. Measuring uses the scale that MeasureScale works out, while drawing takes
 * its scale from the transform the canvas hands over. Results in pixels are divided by that scale
 * to get back to canvas units.
 */
#include "engine/ui/UIText.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/RichText.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UICanvas.h"

namespace engine {
namespace {

// The font layer's distance between lines at a spacing of 1.
constexpr float kNaturalLineSpacing = 1.15f;

// Relies on the anchors being numbered in rows of three, left to right: value 5 gives column 2,
// which is Right.
TextAlign AlignOf(TextAnchor a) {
    int column = int(a) % 3;
    return column == 0 ? TextAlign::Left : column == 1 ? TextAlign::Center : TextAlign::Right;
}

}  // namespace

int UIText::characterCount() const { return CountVisibleCharacters(text_); }

TextStyle UIText::Style() const {
    Rect r = rectTransform().rect();
    TextStyle st;
    st.color = Color::white();  // the graphic's colour tints it
    TextAnchor a = drawnAlignment();
    Vector2 f = AnchorFraction(a);
    st.align = AlignOf(a);
    // An anchor at the top has fraction 1 and so pivot 0.
    st.pivot = {f.x, 1.0f - f.y};  // the font layer's pivot goes down from the top
    // A wrap width of 0 means that lines are not broken.
    st.wrapWidth = horizontalOverflow == HorizontalWrapMode::Wrap ? std::max(r.width, 0.0f) : 0;
    st.lineSpacing = kNaturalLineSpacing * lineSpacing;
    st.richText = richText;
    st.visibleCharacters = visibleCharacters_;
    if (bestFit) {
        st.bestFit = true;
        // The font size is the upper limit even when bestFitMaxSize is larger, and the minimum
        // never exceeds the result. Font size 40 with limits 10 and 30 searches from 10 to 30;
        // with a maximum of 8, both ends become 8.
        st.size = std::max(std::min(fontSize_, bestFitMaxSize), 0.0f);
        st.minSize = std::min(bestFitMinSize, st.size);
        st.boxHeight = std::max(r.height, 0.0f);
        // A best-fit text must fit its rectangle's width even when it does not wrap.
        if (st.wrapWidth <= 0) st.wrapWidth = std::max(r.width, 0.0f);
    } else {
        st.size = fontSize_;
    }
    return st;
}

namespace {

// Pixels per canvas unit the text is measured at: as it is drawn on screen.
float MeasureScale(const UIText& t) {
    // A nested canvas uses its root's scale. A scale factor of 2 at a pixel ratio of 1.5 measures
    // at 3 pixels per unit; a world-space canvas or none at all measures at 1.
    UICanvas* c = t.canvas();
    float scale = c ? c->rootCanvas().scaleFactor() : 1.0f;
    if (c && c->rootCanvas().renderMode() == CanvasRenderMode::ScreenSpace)
        scale *= t.world().Singleton<RenderSystem>().pixelRatio();
    // The floor keeps callers from dividing by zero.
    return std::max(scale, 1e-3f);
}

}  // namespace

const TextLayout& UIText::Layout() const {
    return world().Singleton<RenderSystem>().textMetrics().Layout(text_, Style(), MeasureScale(*this));
}

// The caret is placed on unwrapped, full-size text. With a centred rectangle from -100 to 100,
// text 80 wide and 30 of it before the caret, x is 0 - 40 + 30 = -10.
UIText::CaretSpot UIText::CaretAt(size_t at) const {
    TextStyle st = Style();
    st.wrapWidth = 0;
    st.bestFit = false;
    float ppu = MeasureScale(*this);
    TextCache& metrics = world().Singleton<RenderSystem>().textMetrics();
    const TextLayout& layout = metrics.Layout(text_, st, ppu);
    int px = layout.px > 0 ? layout.px : TextCache::ClampSize(st.size * ppu);
    float width = layout.width / ppu;
    // Empty text has no line to measure, so the font size stands in and the caret still has a
    // height.
    float height = layout.lines.empty() ? st.size : layout.lines.front().height / ppu;
    // The offset counts bytes, not characters, and one past the end is taken as the end.
    float prefix = metrics.Measure(std::string_view(text_).substr(0, std::min(at, text_.size())), px) / ppu;
    Rect r = rectTransform().rect();
    Vector2 f = AnchorFraction(drawnAlignment());
    Vector2 point{r.x + f.x * r.width, r.y + f.y * r.height};
    float blockHeight = layout.lines.empty() ? height : layout.height / ppu;
    CaretSpot spot;
    spot.x = point.x - st.pivot.x * width + prefix;
    // The pivot runs down from the top while y goes up, so adding its share of the block's height
    // reaches the top edge.
    spot.top = point.y + st.pivot.y * blockHeight;
    spot.bottom = spot.top - height;
    return spot;
}

float UIText::drawnFontSize() const {
    TextStyle st = Style();
    if (!st.bestFit) return st.size;
    // The layout's scale is what best fit shrank the text by: size 30 at scale 0.5 is drawn at 15.
    return st.size * Layout().scale;
}

float UIText::preferredWidth() const {
    if (text_.empty() || fontSize_ <= 0) return 0;
    TextStyle st = Style();
    // As wide as its longest line, unbroken and at full size.
    st.wrapWidth = 0;
    // The size that Style() capped at bestFitMaxSize stays; only the shrinking is switched off.
    st.bestFit = false;
    float ppu = MeasureScale(*this);
    return world().Singleton<RenderSystem>().textMetrics().MeasureBlock(text_, st, ppu).x;
}

float UIText::preferredHeight() const {
    if (text_.empty() || fontSize_ <= 0) return 0;
    TextStyle st = Style();
    // Unlike preferredWidth, this keeps the wrap width, so the answer depends on the rectangle's
    // current width, which must be settled first.
    st.bestFit = false;
    float ppu = MeasureScale(*this);
    return world().Singleton<RenderSystem>().textMetrics().MeasureBlock(text_, st, ppu).y;
}

void UIText::DrawGraphic(UIDrawArgs& args) {
    if (text_.empty() || fontSize_ <= 0) return;
    TextCache* cache = args.ctx.text();
    if (!cache) return;
    TextStyle st = Style();
    Rect r = rectTransform().rect();
    float ppu = args.toPixels.MeanScale();
    if (ppu < 1e-4f) return;
    const TextLayout& layout = cache->Layout(text_, st, ppu);
    // Declared outside the block because shown may point at it until the last draw.
    std::string cut;
    const std::string* shown = &text_;
    if (verticalOverflow == VerticalWrapMode::Truncate && !st.bestFit && layout.lines.size() > 1) {
        // Lines that do not fit the rectangle whole are left out, and what
        // stays is aligned as a block of its own.
        float limitPx = r.height * ppu + 0.5f;
        for (size_t i = 1; i < layout.lines.size(); ++i) {
            const TextLayoutLine& line = layout.lines[i];
            if (line.top + line.height <= limitPx) continue;
            int first = line.runs.empty() ? layout.characters : line.runs.front().firstCharacter;
            // Trailing breaks and spaces are then dropped, or they would add to the block that is
            // aligned.
            cut = FirstVisibleCharacters(text_, first);
            while (!cut.empty() && (cut.back() == '\n' || cut.back() == ' ')) cut.pop_back();
            shown = &cut;
            break;
        }
    }
    // The block's pivot sits at the alignment's point of the rectangle.
    Vector2 f = AnchorFraction(drawnAlignment());
    Vector2 at{r.x + f.x * r.width, r.y + f.y * r.height};
    if (outlineWidth > 0 && outlineColor.a > 0) {
        Color edge = outlineColor;
        edge.a *= args.groupAlpha;
        const float w = outlineWidth;
        // Four shifted copies form the outline. They must come before the text itself, which
        // covers their middle. Their alpha comes from the outline colour and the groups, not from
        // the graphic's colour.
        for (Vector2 by : {Vector2{-w, 0}, Vector2{w, 0}, Vector2{0, -w}, Vector2{0, w}})
            args.ctx.DrawText(*shown, st, args.toPixels * Transform2D::Translate(at + by), edge, true);
    }
    Color tint = color();
    tint.a *= args.groupAlpha;
    args.ctx.DrawText(*shown, st, args.toPixels * Transform2D::Translate(at), tint, true);
}

}  // namespace engine
