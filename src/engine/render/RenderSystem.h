#pragma once
// The drawing service of one world (world.Singleton<RenderSystem>()): the
// enabled renderers and cameras, the sorting layers, the screen size and the
// display settings that the game may change (vertical sync, frame rate,
// resolution, full screen, the mouse cursor). The app's render target reads
// the settings and reports the screen size and the display's modes; headless
// worlds keep a 1280 by 720 screen. The window's size and full-screen flag
// are kept in the data folder ("display.json") and restored at start.

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "engine/render/Renderer.h"

namespace engine {

class Camera;
class Canvas;
class World;

struct DisplaySettings {
    int vSyncCount = 0;          // 0: no vertical sync, 1: one sync per frame
    int targetFrameRate = 60;    // frames per second the loop is held to (0: unlimited)
    bool fullScreen = false;
    Vector2Int resolution{1280, 720};  // window size when not full screen
    bool cursorVisible = true;   // the system's mouse cursor over the window
    int revision = 0;            // raised by every change, so the target knows to apply it
};

// One mode the display can show.
struct DisplayMode {
    int width = 0, height = 0;
    int refreshRate = 0;  // Hz; 0 when the display does not say
    bool operator==(const DisplayMode&) const = default;
};

class RenderSystem {
public:
    explicit RenderSystem(World& world);

    // --- screen --------------------------------------------------------------
    Vector2 screenSize() const { return screenSize_; }  // points
    float pixelRatio() const { return pixelRatio_; }    // pixels per point (high DPI)
    void SetScreen(Vector2 sizePoints, float pixelRatio);
    DisplaySettings& display() { return display_; }
    // The display's modes, by size and then refresh rate, smallest first;
    // headless: the screen's size at 60 Hz.
    std::vector<DisplayMode> displayModes() const;
    void SetDisplayModes(std::vector<DisplayMode> modes);

    // The window's size and full-screen flag as last stored in the data
    // folder, put into the display settings; false (logged if the file is
    // broken) when nothing usable is stored.
    bool RestoreDisplay();
    // Stores them (when they differ from what is stored); a failure is
    // logged and play goes on.
    bool StoreDisplay();
    static constexpr const char* kDisplayFile = "display.json";

    // Measures text without a render target (bounds of text renderers).
    TextCache& textMetrics();

    // --- sorting layers ------------------------------------------------------
    const std::vector<std::string>& sortingLayers();
    // Place of a layer in the drawing order; unknown names give "Default"'s.
    int SortingLayerIndex(std::string_view name);

    // --- drawing -------------------------------------------------------------
    Camera* mainCamera() const;
    // The renderers of a space in the order they are drawn.
    std::vector<Renderer*> DrawOrder(RenderSpace space);
    // Draws the frame: world space through the main camera, then screen
    // space. Without a canvas, nothing is drawn.
    void Render(Canvas* canvas);
    // The first half of Render: the frame collected into the canvas (order,
    // culling, vertices, batches) but not yet sent to be rasterised.
    void Prepare(Canvas* canvas);
    // What one camera shows of world space, over its background colour, into
    // the canvas at the screen size set now; sent to be rasterised.
    void DrawCamera(Canvas& canvas, Camera& camera);
    Color clearColor() const;
    // Raised as each frame's drawing starts (Prepare), once the screen size
    // is known: the last chance to lay out what is drawn.
    Signal<> beforeDraw;

    // Used by Renderer and Camera as they are enabled and disabled.
    void Add(Renderer& r);
    void Remove(Renderer& r);
    void Add(Camera& c);
    void Remove(Camera& c);

private:
    void LoadLayers();
    void DrawWorld(Canvas* canvas, Camera& camera);
    void ReindexRenderers();

    World& world_;
    Vector2 screenSize_{1280, 720};
    float pixelRatio_ = 1;
    DisplaySettings display_;
    std::vector<DisplayMode> displayModes_;
    std::unique_ptr<TextCache> textMetrics_;
    std::string storedDisplay_;  // the file's text as last read or written
    std::vector<std::string> layers_;
    std::unordered_map<std::string, int> layerIndex_;
    std::unordered_map<std::string, bool> unknownLayers_;
    std::vector<Ref<Renderer>> renderers_;
    std::vector<Ref<Camera>> cameras_;
    uint64_t nextInsertion_ = 1;
};

// Display settings of the current world, as the game sets them.
namespace Screen {
int width();
int height();
bool fullScreen();
void SetFullScreen(bool on);
void SetResolution(int width, int height, bool fullScreen);
int vSyncCount();
void SetVSyncCount(int count);
int targetFrameRate();
void SetTargetFrameRate(int fps);
// The display's modes (see RenderSystem::displayModes) and the one shown now.
std::vector<DisplayMode> resolutions();
DisplayMode currentResolution();
}  // namespace Screen

// The system's mouse cursor over the game's window.
namespace Cursor {
bool visible();
void SetVisible(bool on);
}  // namespace Cursor

}  // namespace engine
