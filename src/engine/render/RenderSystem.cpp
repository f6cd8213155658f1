/*
 * Keeps a world's enabled renderers and cameras in lists and turns them into frames, and holds the
 * display settings the game changes. Render calls Prepare, which raises beforeDraw, clears, draws
 * world space through the main camera and then screen space, both in the order DrawOrder sorts;
 * Render then flushes the canvas. The Screen and Cursor functions write into the current world's
 * settings and raise their revision, by which a render target notices a change. RestoreDisplay and
 * StoreDisplay carry the window size and full-screen flag between those settings and a file in the
 * data folder.
 */
#include "engine/render/RenderSystem.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Canvas.h"

namespace engine {

RenderSystem::RenderSystem(World& world) : world_(world) {}

void RenderSystem::SetScreen(Vector2 sizePoints, float pixelRatio) {
    // A size of 0 by 0 becomes 1 by 1, and below a ratio of 0 or less becomes 1, so code that
    // divides by either doesn't meet a zero.
    screenSize_ = {std::max(sizePoints.x, 1.0f), std::max(sizePoints.y, 1.0f)};
    pixelRatio_ = pixelRatio > 0 ? pixelRatio : 1;
}

void RenderSystem::LoadLayers() {
    // The list doubles as the "loaded" mark: the fallback below fills it even when the file gives
    // nothing, so loading happens once. Renderers cache their layer index, so the order must not
    // change afterwards.
    if (!layers_.empty()) return;
    if (auto bytes = Resources::LoadBytes("render/sorting_layers")) {
        // The false argument makes broken JSON give a discarded value instead of throwing; it
        // fails is_object and the built-in layers are used.
        auto j = nlohmann::json::parse(*bytes, nullptr, false);
        if (j.is_object() && j.contains("layers") && j["layers"].is_array())
            for (const auto& n : j["layers"])
                if (n.is_string()) layers_.push_back(n.get<std::string>());
        if (layers_.empty()) Log::Warning("render/sorting_layers.json has no \"layers\" list; using the built-in layers");
    }
    // Without content (tests of other layers) the order still has the usual names.
    if (layers_.empty())
        layers_ = {"Background", "Floor", "Shadow", "Default", "Foreground", "Effect", "FX", "Top", "UI"};
    // SortingLayerIndex falls back on "Default", so it must exist. A file listing Floor and UI
    // ends up as Default 0, Floor 1, UI 2.
    if (std::find(layers_.begin(), layers_.end(), "Default") == layers_.end()) layers_.insert(layers_.begin(), "Default");
    // A name listed twice gets its later place, as the second assignment overwrites the first.
    for (size_t i = 0; i < layers_.size(); ++i) layerIndex_[layers_[i]] = int(i);
}

const std::vector<std::string>& RenderSystem::sortingLayers() {
    LoadLayers();
    return layers_;
}

int RenderSystem::SortingLayerIndex(std::string_view name) {
    LoadLayers();
    std::string key(name);
    if (auto it = layerIndex_.find(key); it != layerIndex_.end()) return it->second;
    // emplace reports true only the first time a name is inserted, so a misspelt layer is logged
    // once and not at every lookup.
    if (unknownLayers_.emplace(key, true).second) Log::Warning("Unknown sorting layer '{}': drawn in Default", name);
    return layerIndex_["Default"];
}

namespace {

template <class T>
void AddOnce(std::vector<Ref<T>>& list, T& x) {
    for (const auto& r : list)
        if (r.get() == &x) return;
    list.emplace_back(&x);
}

// Also drops handles whose object is gone.
template <class T>
void RemoveRef(std::vector<Ref<T>>& list, T& x) {
    list.erase(std::remove_if(list.begin(), list.end(), [&](const Ref<T>& r) { return !r || r.get() == &x; }),
               list.end());
}

}  // namespace

// Each renderer keeps its place in the list, so that enabling and disabling
// one (every pooled shot, many times a second) costs no search. The list's
// order does not matter: DrawOrder sorts by a key that ends in the unique
// insertion number.
void RenderSystem::Add(Renderer& r) {
    // Zero means not numbered yet, which is why the counter starts at 1. The number survives
    // disabling, so a renderer that comes back keeps its place among equals.
    if (r.insertion_ == 0) r.insertion_ = nextInsertion_++;
    // The remembered slot counts only if the list really holds this renderer there. That makes a
    // second Add harmless.
    if (r.listSlot_ < renderers_.size() && renderers_[r.listSlot_].get() == &r) return;
    r.listSlot_ = renderers_.size();
    renderers_.emplace_back(&r);
}

void RenderSystem::Remove(Renderer& r) {
    const size_t slot = r.listSlot_;
    // SIZE_MAX lies beyond the end of the list, so a later Add or Remove fails the bounds test
    // instead of touching another renderer's slot.
    r.listSlot_ = SIZE_MAX;
    if (slot >= renderers_.size() || renderers_[slot].get() != &r) return;
    // The last entry fills the gap: removing slot 1 of 4 moves slot 3 into slot 1 and then drops
    // the end. The last entry itself is just dropped, without being moved onto itself.
    if (slot + 1 != renderers_.size()) {
        renderers_[slot] = std::move(renderers_.back());
        // The moved handle may belong to an object that is gone; it then stays empty until
        // DrawOrder drops it.
        if (Renderer* moved = renderers_[slot].get()) moved->listSlot_ = slot;
    }
    renderers_.pop_back();
}

// Must follow whatever shifts entries in the list. With stale slots, Remove would find another
// renderer in the slot and return, leaving the disabled one listed.
void RenderSystem::ReindexRenderers() {
    for (size_t i = 0; i < renderers_.size(); ++i)
        if (Renderer* r = renderers_[i].get()) r->listSlot_ = i;
}
void RenderSystem::Add(Camera& c) { AddOnce(cameras_, c); }
void RenderSystem::Remove(Camera& c) { RemoveRef(cameras_, c); }

// An active camera tagged MainCamera wins wherever it stands in the list; otherwise the first
// active one is used, and nullptr is returned when none is active.
Camera* RenderSystem::mainCamera() const {
    Camera* first = nullptr;
    for (const auto& c : cameras_) {
        Camera* cam = c.get();
        if (!cam || !cam->isActiveAndEnabled()) continue;
        if (cam->gameObject().CompareTag("MainCamera")) return cam;
        if (!first) first = cam;
    }
    return first;
}

std::vector<Renderer*> RenderSystem::DrawOrder(RenderSpace space) {
    struct Entry {
        int layer, order;
        float z;
        uint64_t insertion;
        Renderer* r;
    };
    std::vector<Entry> list;
    list.reserve(renderers_.size());
    bool holes = false;
    for (const auto& ref : renderers_) {
        Renderer* r = ref.get();
        if (!r) {
            holes = true;
            continue;
        }
        if (r->space() != space || !r->isActiveAndEnabled()) continue;
        // A negative index means not looked up yet. Keeping the result spares the string lookup in
        // later frames.
        if (r->layerIndex_ < 0) r->layerIndex_ = SortingLayerIndex(r->sortingLayerName());
        // The real pose's depth; a root object's needs no matrix (moving shots are roots).
        const Transform& t = r->transform();
        // Without a parent, local and world depth are the same, so the cheaper local one serves.
        float z = t.parent() ? t.position().z : t.localPosition().z;
        list.push_back({r->layerIndex_, r->sortingOrder(), z, r->insertion_, r});
    }
    // Erased only after the loop, since erasing inside it would invalidate the iteration. The
    // erase shifts entries, so the slots are renumbered at once.
    if (holes)
    {
        renderers_.erase(std::remove_if(renderers_.begin(), renderers_.end(), [](const Ref<Renderer>& x) { return !x; }),
                         renderers_.end());
        ReindexRenderers();
    }
    // Layer outranks order, and order outranks depth: Default with order 5 is drawn before UI with
    // order 0, and within equal layer and order z 3 comes before z 1. The unique insertion number
    // settles ties, so equal renderers don't swap places between frames although std::sort isn't
    // stable.
    std::sort(list.begin(), list.end(), [](const Entry& a, const Entry& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        if (a.z != b.z) return a.z > b.z;  // farther first
        return a.insertion < b.insertion;
    });
    std::vector<Renderer*> out;
    out.reserve(list.size());
    for (const Entry& e : list) out.push_back(e.r);
    return out;
}

Color RenderSystem::clearColor() const {
    Camera* cam = mainCamera();
    return cam ? cam->backgroundColor : Color{0.09f, 0.10f, 0.13f, 1};
}

void RenderSystem::Prepare(Canvas* canvas) {
    // Makes this world the current one while drawing, so that code asking for World::Current, as
    // the Screen functions do, finds it.
    WorldScope scope(world_);
    // Raised before the camera is chosen and the order is sorted, so what handlers move, enable or
    // disable counts in this same frame.
    beforeDraw.Raise();
    if (canvas) canvas->Clear(clearColor());
    Transform2D toPixels = Transform2D::Scale({pixelRatio_, pixelRatio_});
    if (Camera* cam = mainCamera()) DrawWorld(canvas, *cam);
    // Screen space goes through the pixel ratio alone: at ratio 2 the point (100, 50) lands on
    // pixel (200, 100). It is drawn even when there is no camera.
    DrawContext ui(canvas, RenderSpace::Screen, toPixels, pixelRatio_);
    for (Renderer* r : DrawOrder(RenderSpace::Screen)) r->Draw(ui);
}

void RenderSystem::DrawWorld(Canvas* canvas, Camera& cam) {
    Transform2D toPixels = Transform2D::Scale({pixelRatio_, pixelRatio_});
    // The camera takes world units to points and the ratio takes points to pixels, so 40 points
    // per unit at ratio 2 make 80 pixels per unit.
    DrawContext ctx(canvas, RenderSpace::World, toPixels * cam.WorldToScreen(), cam.pointsPerUnit() * pixelRatio_);
    for (Renderer* r : DrawOrder(RenderSpace::World)) r->Draw(ctx);
}

// Leaves out beforeDraw and screen space, and the camera need be neither the main one nor enabled.
void RenderSystem::DrawCamera(Canvas& canvas, Camera& camera) {
    WorldScope scope(world_);
    canvas.Clear(camera.backgroundColor);
    DrawWorld(&canvas, camera);
    canvas.Flush();
    canvas.EndFrame();
}

void RenderSystem::Render(Canvas* canvas) {
    Prepare(canvas);
    if (canvas) {
        canvas->Flush();
        canvas->EndFrame();
    }
    // Measured texts that change (counters) would otherwise pile up.
    if (textMetrics_) textMetrics_->EndFrame();
}

std::vector<DisplayMode> RenderSystem::displayModes() const {
    if (!displayModes_.empty()) return displayModes_;
    return {{int(screenSize_.x), int(screenSize_.y), 60}};
}

void RenderSystem::SetDisplayModes(std::vector<DisplayMode> modes) {
    // Sorting also puts equal modes side by side, which std::unique needs to remove them: 1920 by
    // 1080 at 60 Hz given twice is kept once.
    std::sort(modes.begin(), modes.end(), [](const DisplayMode& a, const DisplayMode& b) {
        if (a.width != b.width) return a.width < b.width;
        if (a.height != b.height) return a.height < b.height;
        return a.refreshRate < b.refreshRate;
    });
    modes.erase(std::unique(modes.begin(), modes.end()), modes.end());
    displayModes_ = std::move(modes);
}

TextCache& RenderSystem::textMetrics() {
    // Without a renderer it makes no textures; fonts and layout work alone.
    if (!textMetrics_) textMetrics_ = std::make_unique<TextCache>(nullptr);
    return *textMetrics_;
}

namespace {

// Written beside the target and renamed over it, so a crash mid-write
// leaves the old file whole.
bool ReplaceFile(const std::string& path, const std::string& bytes, std::string& why) {
    std::string tmp = path + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    // A short write counts as failure. The fsync comes before the rename, so that the final name
    // isn't given to data still waiting to reach the disk.
    bool ok = ::write(fd, bytes.data(), bytes.size()) == ssize_t(bytes.size()) && ::fsync(fd) == 0;
    if (!ok) why = std::strerror(errno);
    // close stands first in the condition so that it runs even after a failed write; the other way
    // round the descriptor would leak.
    ok = ::close(fd) == 0 && ok;
    if (ok && ::rename(tmp.c_str(), path.c_str()) != 0) {
        why = std::strerror(errno);
        ok = false;
    }
    // On failure only the temporary file goes; the target is still the old one.
    if (!ok) ::unlink(tmp.c_str());
    return ok;
}

// The smallest window the settings accept.
constexpr int kMinWidth = 320, kMinHeight = 200;

}  // namespace

bool RenderSystem::RestoreDisplay() {
    if (world_.dataPath().empty()) return false;
    std::string path = world_.dataPath() + "/" + kDisplayFile;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;  // never stored: the defaults stand
    std::stringstream text;
    text << in.rdbuf();
    auto j = nlohmann::json::parse(text.str(), nullptr, false);
    // A number such as 1280.0 fails this test too: only JSON integers count.
    auto whole = [&](const char* k) { return j.contains(k) && j[k].is_number_integer(); };
    if (j.is_discarded() || !j.is_object() || !whole("width") || !whole("height") || !j.contains("fullScreen") ||
        !j["fullScreen"].is_boolean()) {
        Log::Warning("{} is not a display setting (width, height, fullScreen); the window keeps its defaults", path);
        return false;
    }
    int w = j["width"].get<int>(), h = j["height"].get<int>();
    // Sizes out of range are refused, not clamped: 320 by 200 passes, 300 by 200 keeps the
    // defaults.
    if (w < kMinWidth || h < kMinHeight || w > 16384 || h > 16384) {
        Log::Warning("{} holds a window of {} by {}; the window keeps its defaults", path, w, h);
        return false;
    }
    display_.resolution = {w, h};
    display_.fullScreen = j["fullScreen"].get<bool>();
    ++display_.revision;
    // The raw text is kept for StoreDisplay's comparison, so a file with the same values but other
    // spacing is rewritten once.
    storedDisplay_ = text.str();
    return true;
}

bool RenderSystem::StoreDisplay() {
    if (world_.dataPath().empty()) return false;
    nlohmann::json j = {{"width", display_.resolution.x},
                        {"height", display_.resolution.y},
                        {"fullScreen", display_.fullScreen}};
    std::string path = world_.dataPath() + "/" + kDisplayFile, why, bytes = j.dump(2) + "\n";
    if (bytes == storedDisplay_) return true;
    if (ReplaceFile(path, bytes, why)) {
        // Remembered only after a successful write, so a failed one is tried again at the next
        // call.
        storedDisplay_ = std::move(bytes);
        return true;
    }
    Log::Warning("Can't store the window size in {}: {}", path, why);
    return false;
}

namespace Screen {
namespace {
// Null outside any world; the getters then answer with fixed values and the setters do nothing.
RenderSystem* Current() {
    World* w = World::Current();
    return w ? &w->Singleton<RenderSystem>() : nullptr;
}
void Changed(RenderSystem& r) { ++r.display().revision; }
}  // namespace

int width() { return Current() ? int(Current()->screenSize().x) : 0; }
int height() { return Current() ? int(Current()->screenSize().y) : 0; }
bool fullScreen() { return Current() && Current()->display().fullScreen; }
void SetFullScreen(bool on) {
    if (auto* r = Current()) {
        r->display().fullScreen = on;
        Changed(*r);
    }
}
void SetResolution(int w, int h, bool full) {
    if (auto* r = Current()) {
        // Too small a request is raised to the minimum, so 100 by 100 becomes 320 by 200, a size
        // RestoreDisplay accepts again.
        r->display().resolution = {std::max(w, kMinWidth), std::max(h, kMinHeight)};
        r->display().fullScreen = full;
        Changed(*r);
    }
}
int vSyncCount() { return Current() ? Current()->display().vSyncCount : 0; }
void SetVSyncCount(int count) {
    if (auto* r = Current()) {
        // Any count above 1 becomes 1, and negative ones become 0.
        r->display().vSyncCount = std::clamp(count, 0, 1);
        Changed(*r);
    }
}
int targetFrameRate() { return Current() ? Current()->display().targetFrameRate : 60; }
void SetTargetFrameRate(int fps) {
    if (auto* r = Current()) {
        r->display().targetFrameRate = std::max(fps, 0);
        Changed(*r);
    }
}
std::vector<DisplayMode> resolutions() { return Current() ? Current()->displayModes() : std::vector<DisplayMode>{}; }
DisplayMode currentResolution() {
    RenderSystem* r = Current();
    if (!r) return {};
    // Takes the highest rate among the modes of the screen's size: with 60 and 144 Hz listed it
    // gives 144. No match, or only unknown rates, gives 60.
    int w = int(r->screenSize().x), h = int(r->screenSize().y), hz = 0;
    for (const DisplayMode& m : r->displayModes())
        if (m.width == w && m.height == h) hz = std::max(hz, m.refreshRate);
    return {w, h, hz ? hz : 60};
}
}  // namespace Screen

namespace Cursor {
bool visible() {
    World* w = World::Current();
    return !w || w->Singleton<RenderSystem>().display().cursorVisible;
}
void SetVisible(bool on) {
    World* w = World::Current();
    if (!w) return;
    DisplaySettings& d = w->Singleton<RenderSystem>().display();
    // Setting the same value again each frame leaves the revision alone, so the target has nothing
    // to reapply.
    if (d.cursorVisible == on) return;
    d.cursorVisible = on;
    ++d.revision;
}
}  // namespace Cursor

}  // namespace engine
