#pragma once
// The screenshot key, on the lasting camera controller: F1 captures the
// camera over the screen's size and writes it as "Screenshot.png" in the
// data folder, replacing the one before, and logs where it went.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/CameraCapture.h"

namespace engine {
class Camera;
}  // namespace engine

namespace game {

class TakePhoto : public engine::Component {
public:
    static constexpr const char* kFileName = "Screenshot.png";

    // The camera to capture; none: the main camera of the moment (each
    // scene brings its own).
    engine::Ref<engine::Camera> arcamera;

    // The camera over the screen's width and height.
    void ScreenPicture();
    // Draws the camera into an image of the given size, writes it to the
    // file (a failure is logged) and returns it; an empty image without a
    // camera.
    engine::Image CaptureCamera(engine::Camera* camera, engine::Vector2Int size);

    void Update() override;
};

}  // namespace game
