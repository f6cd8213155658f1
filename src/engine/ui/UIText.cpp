#include "engine/ui/UIText.h"

#include "engine/render/RichText.h"

namespace engine {

int UIText::characterCount() const { return CountVisibleCharacters(text_); }

TextStyle UIText::Style() const { return {}; }

const TextLayout& UIText::Layout() const {
    static const TextLayout empty;
    return empty;
}

float UIText::drawnFontSize() const { return fontSize_; }

float UIText::preferredWidth() const { return 0; }

float UIText::preferredHeight() const { return 0; }

void UIText::DrawGraphic(UIDrawArgs& /*args*/) {}

}  // namespace engine
