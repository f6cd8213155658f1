#pragma once
// Text in a UI rectangle, on the engine's font layer (engine/render/Text.h):
// rich-text tags, line breaking, best fit, visible characters and the CJK
// fallback font all come from there. The size is in canvas units; drawing
// goes through the canvas's scale and the pixel ratio, so the glyphs are
// rendered at the pixel size they are shown at.

#include <string>

#include "engine/render/Text.h"
#include "engine/ui/Layout.h"
#include "engine/ui/UIGraphic.h"

namespace engine {

// Lines longer than the rectangle: broken at its width, or run past it.
enum class HorizontalWrapMode { Wrap, Overflow };
// Lines below the rectangle: left out, or drawn past it.
enum class VerticalWrapMode { Truncate, Overflow };

class UIText : public UIGraphic, public ILayoutElement {
public:
    UIText() = default;
    UIText(const UIText&) = default;

    const std::string& text() const { return text_; }
    void SetText(std::string t) { text_ = std::move(t); }
    // Line height in canvas units.
    float fontSize() const { return fontSize_; }
    void SetFontSize(float s) { fontSize_ = s; }

    TextAnchor alignment = TextAnchor::UpperLeft;
    // Swaps left and right alignment (a panel mirrored for the other side).
    bool flipHorizontal = false;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    // Shrinks the text, from fontSize down to no less than bestFitMinSize,
    // until it fits the rectangle; bestFitMaxSize caps fontSize.
    bool bestFit = false;
    float bestFitMinSize = 10;
    float bestFitMaxSize = 40;
    // Distance between lines, in line heights.
    float lineSpacing = 1;
    bool richText = true;
    // An outline round the glyphs, drawn by the text itself under it: the
    // text again in outlineColor moved outlineWidth canvas units left,
    // right, down and up (0: none). The group's alpha fades it with the text.
    Color outlineColor = Color::black();
    float outlineWidth = 0;

    // Characters shown, counting no tags; -1 all.
    int visibleCharacters() const { return visibleCharacters_; }
    void SetVisibleCharacters(int n) { visibleCharacters_ = n; }
    // Visible characters in the text (tags and line breaks not counted).
    int characterCount() const;

    // Where a caret stands before byte `at` of the text laid out on one line
    // (a field's text), in the element's local units: x, and the line's
    // bottom and top. Meant for plain text without tags.
    struct CaretSpot {
        float x = 0, bottom = 0, top = 0;
    };
    CaretSpot CaretAt(size_t at) const;

    // The alignment as drawn (after the flip).
    TextAnchor drawnAlignment() const { return flipHorizontal ? FlipHorizontal(alignment) : alignment; }
    // The font layer's style for the rectangle as it stands.
    TextStyle Style() const;
    // The laid-out text at the canvas's scale (measured without a target).
    const TextLayout& Layout() const;
    // The size best fit chose this layout (fontSize when it does not fit).
    float drawnFontSize() const;

    // --- ILayoutElement: preferred size of the whole text on one line per
    // '\n' (width), and of the text wrapped at the rectangle's width (height).
    float minWidth() const override { return 0; }
    float preferredWidth() const override;
    float flexibleWidth() const override { return -1; }
    float minHeight() const override { return 0; }
    float preferredHeight() const override;
    float flexibleHeight() const override { return -1; }

    void DrawGraphic(UIDrawArgs& args) override;

private:
    std::string text_;
    float fontSize_ = 14;
    int visibleCharacters_ = -1;
};

}  // namespace engine
