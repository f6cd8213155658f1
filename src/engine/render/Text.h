#pragma once
// Text through SDL2_ttf: the DejaVu font, and a CJK font for the characters
// DejaVu lacks (Chinese terms), chosen per run of characters. Runs of text
// are rendered once into textures and kept while they are drawn, so static
// text costs a table look-up per frame; layout (rich-text tags, line
// breaking, best fit) is cached the same way. UTF-8 throughout.

#include <SDL.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

class Canvas;

enum class TextAlign { Left, Center, Right };

struct TextStyle {
    float size = 24;             // line height: pixels in screen space, world units in world space
    Color color = Color::white();
    TextAlign align = TextAlign::Center;
    float wrapWidth = 0;         // 0: break only at '\n'; same units as size
    Vector2 pivot{0.5f, 0.5f};   // which point of the text block sits at the origin (0,0 top left)
    float lineSpacing = 1.15f;   // distance between lines, in line heights
    // Size and colour tags (engine/render/RichText.h) style the text; off,
    // they are shown as typed.
    bool richText = true;
    // Shrinks the text to the largest size, at most `size` and at least
    // `minSize`, at which its lines fit wrapWidth and its block fits
    // boxHeight (each when set above 0).
    bool bestFit = false;
    float boxHeight = 0;
    float minSize = 0;
    // Draws only the first so many visible characters (tags and line breaks
    // do not count); the layout stays that of the whole text. Negative: all.
    int visibleCharacters = -1;
};

struct TextLine {
    std::string text;
    float width = 0;
    size_t begin = 0, end = 0;  // bytes of the wrapped text
};

// Breaks text into lines at '\n' and, when maxWidth > 0, at spaces (or
// between characters of a word or of CJK text that does not fit).
// `measure` gives the width of a piece of text.
std::vector<TextLine> WrapText(std::string_view text, float maxWidth,
                               const std::function<float(std::string_view)>& measure);
// The same, measuring pieces by their byte range [begin, end) of `text`
// (for text whose pieces differ in size or font). Lines carry no text.
std::vector<TextLine> WrapTextRanges(std::string_view text, float maxWidth,
                                     const std::function<float(size_t begin, size_t end)>& measure);

// A laid-out text, in pixels of the drawn size, y down from the block's top.
struct TextRun {
    std::string text;
    int font = 0;  // 0 the main font, 1 the fallback
    int px = 0;    // line height in pixels
    std::optional<Color> color;  // from a colour tag
    float x = 0, width = 0;      // from the line's left
    int firstCharacter = 0;      // visible characters before the run
    int characters = 0;
};
struct TextLayoutLine {
    std::vector<TextRun> runs;
    float width = 0, top = 0, height = 0;
    float baseline = 0;  // from the block's top
};
struct TextLayout {
    std::vector<TextLayoutLine> lines;
    float width = 0, height = 0;
    int px = 0;       // the base line height drawn (after best fit)
    float scale = 1;  // best fit's shrink of every size
    int characters = 0;
};

// Rendered runs of text of one SDL renderer. Textures are white; colour comes from
// the vertices that draw them. Runs are packed into shared atlas pages (a
// run too large for one gets a texture of its own), so that the texts of a
// frame are drawn from one texture and batch together; each run keeps the
// very pixels it was rendered with.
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
        // Where the run lies in its texture, in pixels of the texture.
        int x = 0, y = 0;
        int page = -1;  // its atlas page; -1: a texture of its own
    };
    // Sizes are whole pixels, clamped to [4, 256].
    static int ClampSize(float pixels);
    // A run of plain text in one font; nullptr when the font is missing or
    // the text is empty.
    const LineTexture* Texture(std::string_view text, int pixelSize, int font = 0);
    // Width in pixels of plain text, each character in the font that has it.
    float Measure(std::string_view text, int pixelSize);
    // The text laid out for drawing at `pixelsPerUnit` (style sizes are
    // units), made for the whole pixel size nearest `size`.
    const TextLayout& Layout(std::string_view text, const TextStyle& style, float pixelsPerUnit);
    // Size of the laid-out block in the style's units.
    Vector2 MeasureBlock(std::string_view text, const TextStyle& style, float pixelsPerUnit);
    // Draws text with its pivot at the local origin of `toPixels`; y goes up
    // in the local units when `yUp` (world space).
    void Draw(Canvas& canvas, std::string_view text, const TextStyle& style, const Transform2D& toPixels, Color tint,
              bool yUp);
    // Drops what was not used for a few seconds of frames.
    void EndFrame();
    // Runs kept rendered, and the atlas pages holding them.
    size_t textureCount() const { return textures_.size(); }
    size_t atlasPageCount() const;
    bool fontLoaded();
    // The font (0 main, 1 fallback) that draws a character: the main one
    // unless only the fallback has it.
    int FontFor(uint32_t codePoint);

private:
    TTF_Font* Font(int pixelSize, int font = 0);
    float MeasureRun(std::string_view text, int pixelSize, int font);
    TextLayout Build(std::string_view text, const TextStyle& style, float pixelsPerUnit, float scale);

    SDL_Renderer* renderer_;
    bool ttfStarted_ = false;
    bool fontFailed_[2] = {false, false};
    uint64_t frame_ = 1;
    std::map<std::pair<int, int>, TTF_Font*> fonts_;  // by (font, pixels)
    std::unordered_map<uint32_t, int> fontOf_;
    std::unordered_map<std::string, LineTexture> textures_;
    // Runs are filed on shelves, left to right, shelves top to bottom; a page
    // is freed once none of its runs is kept.
    struct AtlasPage {
        SDL_Texture* texture = nullptr;
        int shelfX = 0, shelfY = 0, shelfHeight = 0;
        int runs = 0;  // kept runs on it
    };
    static constexpr int kPageSize = 1024, kPagePad = 1;
    std::vector<AtlasPage> pages_;  // freed pages leave a slot without a texture
    int current_ = -1;             // the page being filled
    // A place for a run of w by h pixels; false when it must have a texture of its own.
    bool Place(int w, int h, LineTexture& out);
    void Release(const LineTexture& lt);
    struct LayoutEntry {
        TextLayout layout;
        uint64_t lastUsed = 0;
    };
    std::unordered_map<std::string, LayoutEntry> layouts_;
    Mesh scratch_;
};

}  // namespace engine
