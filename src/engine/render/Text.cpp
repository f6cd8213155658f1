/*
 * Draws styled UTF-8 text as textured quads, doing the costly work once and looking it up
 * afterwards. Draw asks Layout for positioned runs; on a miss Layout has Build parse the tags, cut
 * the text into stretches of one size, colour and font, wrap them through WrapTextRanges and place
 * the runs in pixels. Draw then fetches each run's pixels from Texture, which renders them and
 * lets Place find room on an atlas page. Look-ups stamp their entries with the shared frame
 * counter, and EndFrame advances it and drops entries left unstamped too long, so references
 * handed out hold only until then.
 */
#include "engine/render/Text.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/core/BuildPaths.h"
#include "engine/core/Log.h"
#include "engine/core/WholeNumbers.h"

#include "engine/render/Canvas.h"
#include "engine/render/RichText.h"

namespace engine {
namespace {

// Ages are checked only every 60th frame, so an unused entry goes 301 to 360 frames after its last
// use.
constexpr uint64_t kKeepFrames = 300;

// Ideographic scripts break between any two characters.
bool BreaksAnywhere(uint32_t cp) {
    return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xAC00 && cp <= 0xD7AF) || (cp >= 0xF900 && cp <= 0xFAFF) ||
           (cp >= 0xFF00 && cp <= 0xFFEF);
}

// Needs i < s.size(). The cap keeps a sequence cut short at the end of the text from stepping past
// it.
size_t CharLength(std::string_view s, size_t i) {
    return std::min(Utf8Length(static_cast<unsigned char>(s[i])), s.size() - i);
}

// Pieces [begin, end) of a paragraph that may not be split further unless
// one alone is too wide: words, single spaces, single ideographs.
std::vector<std::pair<size_t, size_t>> Tokens(std::string_view text, size_t from, size_t to) {
    // "ab cd" gives [0,2), [2,3) and [3,5). The tokens touch one another and cover the whole
    // range, which the wrapping relies on to grow a line by moving its end alone.
    std::vector<std::pair<size_t, size_t>> out;
    size_t i = from;
    while (i < to) {
        size_t start = i;
        uint32_t cp = Utf8CodePoint(text, i);
        if (cp == ' ' || BreaksAnywhere(cp)) {
            i += CharLength(text, i);
        } else {
            while (i < to) {
                uint32_t c = Utf8CodePoint(text, i);
                if (c == ' ' || BreaksAnywhere(c)) break;
                i += CharLength(text, i);
            }
        }
        // CharLength is capped by the whole text, not by this paragraph, so a malformed sequence
        // could reach beyond `to`.
        i = std::min(i, to);
        out.emplace_back(start, i);
    }
    return out;
}

// Spaces count and line breaks do not; visibleCharacters is compared with numbers made here, so
// both must follow the same rule.
int CountCharacters(std::string_view s) {
    int n = 0;
    for (size_t i = 0; i < s.size(); i += CharLength(s, i))
        if (s[i] != '\n') ++n;
    return n;
}

// The first `count` characters of a run (runs hold no line breaks).
std::string_view FirstCharacters(std::string_view s, int count) {
    size_t i = 0;
    for (; i < s.size() && count > 0; --count) i += CharLength(s, i);
    return s.substr(0, i);
}

}  // namespace

// Greedy: a line takes tokens while its measured width stays within maxWidth. At one unit a
// character and maxWidth 5, "ab cd ef" gives "ab cd" [0,5) and "ef" [6,8); the space between
// belongs to neither. There is always at least one line, and a text ending in '\n' gets an empty
// last one.
std::vector<TextLine> WrapTextRanges(std::string_view text, float maxWidth,
                                     const std::function<float(size_t, size_t)>& measure) {
    std::vector<TextLine> lines;
    // The line in progress is always the stretch [curB, curE), and it ends
    // where the next token starts.
    size_t curB = 0, curE = 0;
    // Trailing spaces count neither in a line's width nor in its range, so a space after a word
    // that just fits does not force a break.
    auto trimEnd = [&](size_t b, size_t e) {
        while (e > b && text[e - 1] == ' ') --e;
        return e;
    };
    auto flush = [&] {
        size_t e = trimEnd(curB, curE);
        lines.push_back({{}, measure(curB, e), curB, e});
    };
    size_t pos = 0;
    while (true) {
        size_t nl = text.find('\n', pos);
        size_t paraEnd = nl == std::string_view::npos ? text.size() : nl;
        curB = curE = pos;
        if (maxWidth <= 0) {
            curE = paraEnd;
        } else {
            bool wrapped = false;
            for (auto [tb, te] : Tokens(text, pos, paraEnd)) {
                bool space = te - tb == 1 && text[tb] == ' ';
                // Only after a wrap: spaces that open a paragraph are kept as its indent.
                if (wrapped && curB == curE && space) {  // no spaces at the start of a wrapped line
                    curB = curE = te;
                    continue;
                }
                if (measure(curB, trimEnd(curB, te)) <= maxWidth) {
                    curE = te;
                    continue;
                }
                // The token does not fit. The line is closed only if it holds more than spaces, so
                // no blank line is put out ahead of a wide token.
                if (trimEnd(curB, curE) > curB) {
                    flush();
                    wrapped = true;
                    curB = curE = tb;
                    // Happens when the line was too wide already, as with one character wider than
                    // maxWidth; the space is swallowed by the break.
                    if (space) {
                        curB = curE = te;
                        continue;
                    }
                    if (measure(tb, te) <= maxWidth) {
                        curE = te;
                        continue;
                    }
                }
                // One token wider than a line: split it between characters.
                for (size_t i = tb; i < te;) {
                    size_t n = std::min(CharLength(text, i), te - i);
                    // The first test lets every line take at least one character even if that
                    // alone is too wide; without it the loop would flush for ever at the same i.
                    // After a flush the same character is tried again on the new line. At one unit
                    // a character and maxWidth 3, "abcdefg" becomes "abc", "def", "g".
                    if (trimEnd(curB, curE) > curB && measure(curB, i + n) > maxWidth) {
                        flush();
                        wrapped = true;
                        curB = curE = i;
                        continue;
                    }
                    curE = i + n;
                    i += n;
                }
            }
        }
        // Runs for an empty paragraph too, which is how blank lines survive.
        flush();
        if (nl == std::string_view::npos) break;
        pos = nl + 1;
    }
    return lines;
}

std::vector<TextLine> WrapText(std::string_view text, float maxWidth,
                               const std::function<float(std::string_view)>& measure) {
    auto lines = WrapTextRanges(text, maxWidth, [&](size_t b, size_t e) { return measure(text.substr(b, e - b)); });
    for (TextLine& l : lines) l.text = std::string(text.substr(l.begin, l.end - l.begin));
    return lines;
}

// When SDL_ttf does not start, Font returns nullptr from then on: widths measure 0 and nothing is
// drawn, but the cache can still be called.
TextCache::TextCache(SDL_Renderer* renderer) : renderer_(renderer) {
    if (TTF_Init() == 0) ttfStarted_ = true;
    else Log::Warning("No text: {}", TTF_GetError());
}

TextCache::~TextCache() {
    // Runs on a page borrow the page's texture, so only those with a texture of their own are
    // destroyed here; the pages follow once each.
    for (auto& [k, v] : textures_)
        if (v.texture && v.page < 0) SDL_DestroyTexture(v.texture);
    for (AtlasPage& p : pages_)
        if (p.texture) SDL_DestroyTexture(p.texture);
    // Fonts have to be closed while SDL_ttf is still running, hence before TTF_Quit.
    for (auto& [key, font] : fonts_) TTF_CloseFont(font);
    if (ttfStarted_) TTF_Quit();
}

int TextCache::ClampSize(float pixels) {
    return std::clamp(Mathf::RoundToInt(pixels), 4, 256);  // NaN reads as 0
}

// Opens the main font at 24 pixels if it isn't open yet, the same size FontFor probes with, so the
// handle is shared.
bool TextCache::fontLoaded() { return Font(24) != nullptr; }

// Opens each (font, size) pair on first use and keeps it until the cache is destroyed. Any index
// but 1 means the main font.
TTF_Font* TextCache::Font(int pixelSize, int font) {
    font = font == 1 ? 1 : 0;
    if (!ttfStarted_ || fontFailed_[font]) return nullptr;
    if (auto it = fonts_.find({font, pixelSize}); it != fonts_.end()) return it->second;
    const char* file = font == 0 ? BuildPaths::FontFile() : BuildPaths::FallbackFontFile();
    // The font's point size at 72 dpi is its pixel size; its line height is a bit more.
    TTF_Font* f = TTF_OpenFont(file, std::max(1, pixelSize * 100 / 117));
    if (!f) {
        if (font == 0) Log::Error("Can't open the font {}: {}", file, TTF_GetError());
        else Log::Warning("Can't open the fallback font {} ({}): characters the main font lacks show as boxes", file,
                          TTF_GetError());
        // One failure rules the font out at every size, so the file is not tried again and the
        // message is logged once.
        fontFailed_[font] = true;
        return nullptr;
    }
    fonts_[{font, pixelSize}] = f;
    return f;
}

// Glyph coverage does not depend on size, so one probe at 24 pixels serves all. The answer is
// remembered per character, also when neither font has it (then 0). The fallback is opened only
// when the main font first lacks something.
int TextCache::FontFor(uint32_t cp) {
    if (auto it = fontOf_.find(cp); it != fontOf_.end()) return it->second;
    int which = 0;
    TTF_Font* main = Font(24, 0);
    if (main && !TTF_GlyphIsProvided32(main, cp)) {
        TTF_Font* fallback = Font(24, 1);
        if (fallback && TTF_GlyphIsProvided32(fallback, cp)) which = 1;
    }
    return fontOf_[cp] = which;
}

float TextCache::MeasureRun(std::string_view text, int pixelSize, int font) {
    TTF_Font* f = Font(pixelSize, font);
    if (!f || text.empty()) return 0;
    int w = 0, h = 0;
    // SDL_ttf wants a terminated string, which a view into a longer text is not.
    std::string s(text);
    if (TTF_SizeUTF8(f, s.c_str(), &w, &h) != 0) return 0;
    return float(w);
}

float TextCache::Measure(std::string_view text, int pixelSize) {
    float w = 0;
    size_t start = 0;
    int font = -1;
    for (size_t i = 0; i < text.size(); i += CharLength(text, i)) {
        uint32_t cp = Utf8CodePoint(text, i);
        // A space stays with the run before it, so that it doesn't split a stretch of fallback
        // characters in two; a leading space has no run yet and asks FontFor.
        int f = cp == ' ' && font >= 0 ? font : FontFor(cp);
        if (f != font && i > start) w += MeasureRun(text.substr(start, i - start), pixelSize, font);
        if (f != font) start = i;
        font = f;
    }
    // Closes the last run. The font is still -1 only for empty text, which measures 0.
    if (font >= 0) w += MeasureRun(text.substr(start), pixelSize, font);
    return w;
}

const TextCache::LineTexture* TextCache::Texture(std::string_view text, int pixelSize, int font) {
    if (text.empty()) return nullptr;
    // The text comes last in the key, so whatever it contains can't be confused with the numbers
    // before it.
    std::string key = std::to_string(font) + '\x1f' + std::to_string(pixelSize) + '\x1f' + std::string(text);
    if (auto it = textures_.find(key); it != textures_.end()) {
        it->second.lastUsed = frame_;
        return &it->second;
    }
    TTF_Font* f = Font(pixelSize, font);
    if (!f) return nullptr;
    std::string s(text);
    SDL_Surface* surf = TTF_RenderUTF8_Blended(f, s.c_str(), SDL_Color{255, 255, 255, 255});
    if (!surf) return nullptr;
    // Pages are ARGB8888, and SDL_UpdateTexture copies pixels as they are, so the surface must
    // have that format first.
    if (surf->format->format != SDL_PIXELFORMAT_ARGB8888) {
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(surf, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(surf);
        surf = argb;
        if (!surf) return nullptr;
    }
    LineTexture lt;
    lt.width = surf->w;
    lt.height = surf->h;
    lt.lastUsed = frame_;
    if (Place(surf->w, surf->h, lt)) {
        const SDL_Rect at{lt.x, lt.y, surf->w, surf->h};
        if (SDL_UpdateTexture(lt.texture, &at, surf->pixels, surf->pitch) != 0) {
            // Place has already counted the run on its page; without giving that back the page
            // could never reach zero runs and be freed.
            Release(lt);
            lt.texture = nullptr;
        }
    } else {
        lt.texture = SDL_CreateTextureFromSurface(renderer_, surf);
        if (lt.texture) SDL_SetTextureBlendMode(lt.texture, SDL_BLENDMODE_BLEND);
    }
    SDL_FreeSurface(surf);
    if (!lt.texture) return nullptr;
    // Only successes are stored, so a failed run is tried again at the next call. Map nodes do not
    // move on a rehash, so the pointer stays good until EndFrame erases the entry.
    return &(textures_[key] = lt);
}

// Reserves the rectangle and counts the run, but uploads nothing. With the padding, a run fits a
// page up to 1022 pixels wide and 254 high.
bool TextCache::Place(int w, int h, LineTexture& out) {
    const int pw = w + 2 * kPagePad, ph = h + 2 * kPagePad;
    if (!renderer_ || pw > kPageSize || ph > kPageSize / 4) return false;
    // Not a pure test: when the run is too wide for the rest of the shelf, this moves the page on
    // to a new shelf below the tallest run so far.
    auto fits = [&](AtlasPage& p) {
        if (!p.texture) return false;
        if (p.shelfX + pw > kPageSize) {  // the next shelf
            p.shelfY += p.shelfHeight;
            p.shelfX = 0;
            p.shelfHeight = 0;
        }
        return p.shelfY + ph <= kPageSize;
    };
    // Only the page being filled takes runs: older ones are freed as their runs go.
    if (current_ < 0 || !fits(pages_[size_t(current_)])) {
        AtlasPage p;
        p.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kPageSize, kPageSize);
        if (!p.texture) return false;
        // A new texture's contents are undefined. Cleared to transparent, the padding between runs
        // adds nothing when filtering samples just past a run's edge.
        std::vector<Uint32> clear(size_t(kPageSize) * kPageSize, 0);
        SDL_UpdateTexture(p.texture, nullptr, clear.data(), kPageSize * 4);
        SDL_SetTextureBlendMode(p.texture, SDL_BLENDMODE_BLEND);
        // Release spares the page being filled even at zero runs, so an empty one has to be freed
        // here as it is replaced; no later Release would reach it. Doing so before the search lets
        // its slot be reused at once.
        if (current_ >= 0 && pages_[size_t(current_)].runs == 0) {
            SDL_DestroyTexture(pages_[size_t(current_)].texture);
            pages_[size_t(current_)].texture = nullptr;
        }
        // Runs remember their page by index, so slots are refilled but never erased from the
        // vector.
        auto hole = std::find_if(pages_.begin(), pages_.end(), [](const AtlasPage& q) { return !q.texture; });
        if (hole == pages_.end()) hole = pages_.insert(pages_.end(), AtlasPage{});
        *hole = p;
        current_ = int(hole - pages_.begin());
    }
    // Taken only now, since the insert above may move the pages in memory.
    AtlasPage& p = pages_[size_t(current_)];
    out.texture = p.texture;
    out.page = current_;
    out.x = p.shelfX + kPagePad;
    out.y = p.shelfY + kPagePad;
    p.shelfX += pw;
    p.shelfHeight = std::max(p.shelfHeight, ph);
    ++p.runs;
    return true;
}

// Call once for each placed run, before its entry is dropped. The run's space on the shelf is not
// reused; a page's room comes back only when the whole page is freed.
void TextCache::Release(const LineTexture& lt) {
    if (lt.page < 0) {
        if (lt.texture) SDL_DestroyTexture(lt.texture);
        return;
    }
    AtlasPage& p = pages_[size_t(lt.page)];
    if (--p.runs == 0 && lt.page != current_) {
        SDL_DestroyTexture(p.texture);
        p.texture = nullptr;
    }
}

size_t TextCache::atlasPageCount() const {
    return size_t(std::count_if(pages_.begin(), pages_.end(), [](const AtlasPage& p) { return p.texture; }));
}

// Sizes are multiplied by `scale` but the wrap width is not, so a smaller scale fits more text on
// a line.
TextLayout TextCache::Build(std::string_view source, const TextStyle& style, float ppu, float scale) {
    TextLayout out;
    out.scale = scale;
    out.px = ClampSize(style.size * ppu * scale);
    RichText rich = ParseRichText(source, style.size, style.richText);
    const std::string& text = rich.text;

    // Stretches of one size, colour and font.
    struct Segment {
        size_t begin, end;
        int px, font;
        std::optional<Color> color;
    };
    std::vector<Segment> segs;
    for (const RichSpan& span : rich.spans) {
        int px = ClampSize(span.size * ppu * scale);
        for (size_t i = span.begin; i < span.end; i += CharLength(text, i)) {
            uint32_t cp = Utf8CodePoint(text, i);
            size_t n = std::min(CharLength(text, i), span.end - i);
            Segment* last = segs.empty() ? nullptr : &segs.back();
            // Extends the last segment only if it ends exactly here and has the same size and
            // colour.
            bool same = last && last->end == i && last->px == px && last->color == span.color;
            // Spaces stay in the run they are in: both fonts have them.
            int font = same && cp == ' ' ? last->font : FontFor(cp);
            if (same && last->font == font) last->end = i + n;
            else segs.push_back({i, i + n, px, font, span.color});
        }
    }
    // Binary search for the first segment ending after byte b, which needs the segments in text
    // order. With [0,3) and [3,5), b = 3 finds the second.
    auto firstSegmentAfter = [&](size_t b) {
        return std::upper_bound(segs.begin(), segs.end(), b, [](size_t x, const Segment& s) { return x < s.end; });
    };
    // Measures the part of each segment inside [b, e) and adds them up, the same cuts the runs
    // below are made with, so wrapping and layout agree on widths.
    auto measure = [&](size_t b, size_t e) {
        float w = 0;
        for (auto it = firstSegmentAfter(b); it != segs.end() && it->begin < e; ++it) {
            size_t sb = std::max(b, it->begin), se = std::min(e, it->end);
            w += MeasureRun(std::string_view(text).substr(sb, se - sb), it->px, it->font);
        }
        return w;
    };
    std::vector<TextLine> lines = WrapTextRanges(text, style.wrapWidth * ppu, measure);

    // Visible characters before a byte, counted forwards as lines go on.
    size_t countedTo = 0;
    int counted = 0;
    // Must be called with rising b, as the length b - countedTo is unsigned. Spaces dropped at a
    // wrap still count: when "ab cd" breaks after "ab", the run "cd" has firstCharacter 3.
    auto charactersBefore = [&](size_t b) {
        counted += CountCharacters(std::string_view(text).substr(countedTo, b - countedTo));
        countedTo = b;
        return counted;
    };

    float top = 0;
    for (const TextLine& line : lines) {
        TextLayoutLine ll;
        ll.top = top;
        int bigPx = 0, bigFont = 0;
        for (auto it = firstSegmentAfter(line.begin); it != segs.end() && it->begin < line.end; ++it) {
            size_t sb = std::max(line.begin, it->begin), se = std::min(line.end, it->end);
            if (se <= sb) continue;
            TextRun run;
            run.text = text.substr(sb, se - sb);
            run.font = it->font;
            run.px = it->px;
            run.color = it->color;
            run.x = ll.width;
            run.width = MeasureRun(run.text, run.px, run.font);
            run.firstCharacter = charactersBefore(sb);
            run.characters = CountCharacters(run.text);
            ll.width += run.width;
            if (run.px > bigPx) bigPx = run.px, bigFont = run.font;
            ll.runs.push_back(std::move(run));
        }
        // Takes the size of the segment at or after the line, the last segment at the end of the
        // text, or the base size if there are no segments.
        if (bigPx == 0) {  // an empty line is as high as the text around it
            auto it = firstSegmentAfter(line.begin);
            if (it == segs.end() && !segs.empty()) --it;
            bigPx = it != segs.end() ? it->px : out.px;
        }
        ll.height = float(bigPx);
        TTF_Font* f = Font(bigPx, bigFont);
        float fontH = f ? float(TTF_FontHeight(f)) : ll.height, ascent = f ? float(TTF_FontAscent(f)) : ll.height;
        // Centres the font's own height on the line's. For a 24 pixel line and a font of height 26
        // and ascent 20, the baseline is 19 below the line's top.
        ll.baseline = top + (ll.height - fontH) * 0.5f + ascent;
        // Spacing moves the next line but isn't added below the last: two 20 pixel lines at 1.15
        // start at 0 and 23 and make a block 43 high.
        top += ll.height * style.lineSpacing;
        out.width = std::max(out.width, ll.width);
        out.height = ll.top + ll.height;
        out.lines.push_back(std::move(ll));
    }
    out.characters = charactersBefore(text.size());
    return out;
}

const TextLayout& TextCache::Layout(std::string_view text, const TextStyle& style, float ppu) {
    // Laid out for the whole pixel size the text is drawn at: under a slow
    // zoom or a scale tween it keeps its layout until that size changes.
    if (style.size > 0) ppu = float(ClampSize(style.size * ppu)) / style.size;
    // Everything the layout depends on, as raw bytes ahead of the text.
    const float params[] = {style.size, ppu, style.wrapWidth, style.boxHeight, style.minSize, style.lineSpacing};
    // Alignment, pivot, colour and visibleCharacters are left out because Draw applies them, so
    // changing them keeps the layout. Any further style field that Build comes to read has to join
    // the key.
    std::string key;
    key.reserve(sizeof params + 2 + text.size());
    key.append(reinterpret_cast<const char*>(params), sizeof params);
    key.push_back(char(style.richText));
    key.push_back(char(style.bestFit));
    key.append(text);
    auto it = layouts_.find(key);
    if (it == layouts_.end()) {
        LayoutEntry e;
        float full = style.size * ppu;
        e.layout = Build(text, style, ppu, 1);
        if (style.bestFit && full > 0) {
            float wrapPx = style.wrapWidth * ppu, boxPx = style.boxHeight * ppu;
            // A limit of 0 or less is off; half a pixel of slack absorbs rounding.
            auto fits = [&](const TextLayout& l) {
                return (wrapPx <= 0 || l.width <= wrapPx + 0.5f) && (boxPx <= 0 || l.height <= boxPx + 0.5f);
            };
            if (!fits(e.layout)) {
                // The largest whole pixel size that fits, by halving the range;
                // the smallest allowed when nothing does.
                int hi = e.layout.px - 1, lo = std::min(ClampSize(style.minSize * ppu), hi);
                e.layout = Build(text, style, ppu, float(lo) / full);
                // Entered only if the smallest size fits, and e.layout always holds the largest
                // fitting one found. For sizes 10 to 39 where 22 is the largest that fits, it
                // tries 25, 17, 21, 23 and 22.
                for (int a = lo + 1, b = hi; a <= b && fits(e.layout);) {
                    int m = (a + b) / 2;
                    TextLayout l = Build(text, style, ppu, float(m) / full);
                    if (fits(l)) {
                        e.layout = std::move(l);
                        a = m + 1;
                    } else {
                        b = m - 1;
                    }
                }
            }
        }
        it = layouts_.emplace(std::move(key), std::move(e)).first;
    }
    it->second.lastUsed = frame_;
    return it->second.layout;
}

// Divides by the caller's scale rather than the rounded one inside Layout, just as Draw does, so
// the result matches what is drawn. The lower bound on ppu guards that division.
Vector2 TextCache::MeasureBlock(std::string_view text, const TextStyle& style, float ppu) {
    if (text.empty() || style.size <= 0 || ppu < 1e-4f) return {};
    const TextLayout& l = Layout(text, style, ppu);
    return {l.width / ppu, l.height / ppu};
}

void TextCache::Draw(Canvas& canvas, std::string_view text, const TextStyle& style, const Transform2D& toPixels,
                     Color tint, bool yUp) {
    if (text.empty() || style.size <= 0) return;
    float ppu = toPixels.MeanScale();
    if (ppu < 1e-4f) return;
    const TextLayout& layout = Layout(text, style, ppu);
    const float unitsPerPx = 1.0f / ppu, ySign = yUp ? -1.0f : 1.0f;
    // A 100 by 40 block with its pivot at (0.5, 0.5) starts at (-50, -20), still in pixels with y
    // down.
    const float left = -style.pivot.x * layout.width, top = -style.pivot.y * layout.height;
    const int limit = style.visibleCharacters;
    // Drawn upright at its own pixel size, a run's texture maps texel to
    // pixel: its corner goes to a whole pixel, or the glyphs' stems come out
    // of the filter unevenly wide. Turned or scaled text is left as it is.
    const bool snap = std::abs(toPixels.b) < 1e-4f && std::abs(toPixels.c) < 1e-4f &&
                      std::abs(std::abs(toPixels.a) - ppu) < 1e-3f * ppu &&
                      std::abs(std::abs(toPixels.d) - ppu) < 1e-3f * ppu;
    for (const TextLayoutLine& line : layout.lines) {
        float x = left;
        if (style.align == TextAlign::Center) x += (layout.width - line.width) * 0.5f;
        else if (style.align == TextAlign::Right) x += layout.width - line.width;
        for (const TextRun& run : line.runs) {
            // Runs come in rising order of firstCharacter, so once one starts at the limit, all
            // later ones are hidden too.
            if (limit >= 0 && run.firstCharacter >= limit) return;
            const LineTexture* tex = Texture(run.text, run.px, run.font);
            TTF_Font* f = Font(run.px, run.font);
            // Positions come from the layout, so skipping a run does not shift the others.
            if (!tex || !f) continue;
            float w = float(tex->width), u = 1;
            // With limit 5, a run of 4 characters starting at 3 shows its first 2.
            if (limit >= 0 && run.firstCharacter + run.characters > limit) {
                // Part of the run shows: its texture is cut after the last shown character.
                w = MeasureRun(FirstCharacters(run.text, limit - run.firstCharacter), run.px, run.font);
                u = tex->width > 0 ? std::min(1.0f, w / float(tex->width)) : 0;
            }
            // The run's place in its texture; on a page, cut at the whole texel
            // a texture of its own would be cut at.
            float u0 = 0, v0 = 0, u1 = u, v1 = 1;
            if (tex->page >= 0) {
                const float inv = 1.0f / float(kPageSize);
                u0 = float(tex->x) * inv;
                v0 = float(tex->y) * inv;
                u1 = float(tex->x + int(u * float(tex->width))) * inv;
                v1 = float(tex->y + tex->height) * inv;
            }
            // Hanging each run from the line's baseline by its own font's ascent makes runs of
            // different sizes share that baseline.
            float y = top + line.baseline - float(TTF_FontAscent(f));
            float x0 = (x + run.x) * unitsPerPx, x1 = (x + run.x + w) * unitsPerPx;
            float y0 = ySign * y * unitsPerPx, y1 = ySign * (y + float(tex->height)) * unitsPerPx;
            // A tag's colour replaces the style's, while the tint multiplies either.
            Color c = (run.color ? *run.color : style.color) * tint;
            scratch_.Clear();
            scratch_.AddVertex({x0, y0}, c, {u0, v0});
            scratch_.AddVertex({x1, y0}, c, {u1, v0});
            scratch_.AddVertex({x1, y1}, c, {u1, v1});
            scratch_.AddVertex({x0, y1}, c, {u0, v1});
            scratch_.AddTriangle(0, 1, 2);
            scratch_.AddTriangle(0, 2, 3);
            Transform2D place = toPixels;
            if (snap) {
                // The shift is applied after toPixels, so it is in pixels and moves the whole quad
                // without resizing it: a corner at (10.3, 7.6) goes to (10, 8).
                const Vector2 corner = toPixels.Apply({x0, y0});
                place = Transform2D::Translate({std::round(corner.x) - corner.x, std::round(corner.y) - corner.y}) *
                        toPixels;
            }
            canvas.Draw(scratch_, place, tex->texture);
        }
    }
}

// Call once a frame, when no pointer from Texture or reference from Layout is still in use.
void TextCache::EndFrame() {
    ++frame_;
    if (frame_ % 60 != 0) return;
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (frame_ - it->second.lastUsed > kKeepFrames) {
            // Before the erase, since the entry holds the page number and texture that Release
            // needs.
            Release(it->second);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = layouts_.begin(); it != layouts_.end();)
        it = frame_ - it->second.lastUsed > kKeepFrames ? layouts_.erase(it) : std::next(it);
}

}  // namespace engine
