#pragma once
// Text through SDL2_ttf and the DejaVu font. Lines of text are rendered once
// into textures and kept while they are drawn, so static text costs a table
// look-up per frame; line breaking is cached the same way. UTF-8 throughout.

#include <SDL.h>

#include <functional>
#include <list>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

enum class TextAlign { Left, Center, Right };

struct TextStyle {
    float size = 24;             // line height: pixels in screen space, world units in world space
    Color color = Color::white();
    TextAlign align = TextAlign::Center;
    float wrapWidth = 0;         // 0: break only at '\n'; same units as size
    Vector2 pivot{0.5f, 0.5f};   // which point of the text block sits at the origin (0,0 top left)
    float lineSpacing = 1.15f;   // distance between lines, in line heights
};

struct TextLine {
    std::string text;
    float width = 0;
};

// Breaks text into lines at '\n' and, when maxWidth > 0, at spaces (or
// between characters of a word or of CJK text that does not fit).
// `measure` gives the width of a piece of text.
std::vector<TextLine> WrapText(std::string_view text, float maxWidth,
                               const std::function<float(std::string_view)>& measure);

// Rendered lines of one SDL renderer. Textures are white; colour comes from
// the vertices that draw them.
class TextCache {
public:
    explicit TextCache(SDL_Renderer* renderer);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    struct LineTexture {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        uint64_t lastUsed = 0;
    };
    // Sizes are whole pixels, clamped to [4, 256].
    static int ClampSize(float pixels);
    // nullptr when the font is missing or the line is empty.
    const LineTexture* Line(std::string_view text, int pixelSize);
    float Measure(std::string_view text, int pixelSize);
    const std::vector<TextLine>& Layout(std::string_view text, int pixelSize, float wrapPixels);
    // Drops what was not used for a few seconds of frames.
    void EndFrame();
    size_t textureCount() const { return lines_.size(); }
    bool fontLoaded();

private:
    TTF_Font* Font(int pixelSize);

    SDL_Renderer* renderer_;
    bool ttfStarted_ = false;
    bool fontFailed_ = false;
    uint64_t frame_ = 1;
    std::map<int, TTF_Font*> fonts_;
    std::unordered_map<std::string, LineTexture> lines_;
    struct LayoutEntry {
        std::vector<TextLine> lines;
        uint64_t lastUsed = 0;
    };
    std::unordered_map<std::string, LayoutEntry> layouts_;
};

}  // namespace engine
