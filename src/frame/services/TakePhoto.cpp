/*
 * Polls the keyboard each frame and, on the F1 press, passes a camera and the screen size to
 * CaptureCamera, which renders, encodes and stores the picture in one call. The file is replaced
 * by a rename, so a failed write leaves the earlier screenshot in place.
 */
#include "frame/services/TakePhoto.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/core/ComponentFields.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/InputManager.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"

namespace game {
namespace {

const auto fields = engine::ComponentFields<TakePhoto>("TakePhoto").Ref("arcamera", &TakePhoto::arcamera);

}  // namespace

void TakePhoto::Update() {
    engine::Controller& keys = world().Singleton<engine::InputManager>().keyboard();
    const engine::ControllerElement* f1 = keys.FindElement("F1");
    if (f1 && keys.GetButtonDown(f1->id)) ScreenPicture();
}

void TakePhoto::ScreenPicture() {
    const engine::Vector2 screen = world().Singleton<engine::RenderSystem>().screenSize();
    engine::Camera* camera = arcamera ? arcamera.get() : world().Singleton<engine::RenderSystem>().mainCamera();
    CaptureCamera(camera, {int(screen.x), int(screen.y)});
}

engine::Image TakePhoto::CaptureCamera(engine::Camera* camera, engine::Vector2Int size) {
    if (!camera) {
        engine::Log::Warning("TakePhoto: no camera to capture");
        return {};
    }
    engine::Image image = engine::CaptureCamera(*camera, size.x, size.y);
    const std::vector<uint8_t> bytes = engine::EncodePNG(image);
    const std::string path = (std::filesystem::path(world().dataPath()) / kFileName).string();
    engine::Log::Info("TakePhoto: {}", path);
    // Written beside the file, then moved over the earlier one.
    const std::string part = path + ".part";
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    out.close();
    std::error_code ec;
    // The stream is tested after close, which also flushes, so a late write failure counts too. An
    // empty encoding counts as a failure and does not replace the old picture.
    if (bytes.empty() || !out) ec = std::make_error_code(std::errc::io_error);
    else std::filesystem::rename(part, path, ec);
    if (ec) {
        // This call overwrites ec, so the log line carries the path and not the cause.
        std::filesystem::remove(part, ec);
        engine::Log::Error("TakePhoto: cannot write {}", path);
    }
    return image;
}

}  // namespace game
