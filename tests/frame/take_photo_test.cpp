// The screenshot key: F1 draws the camera over the screen's size into
// "Screenshot.png" in the data folder, and a second press replaces it.

#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/input/InputManager.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraCapture.h"
#include "engine/render/RenderSystem.h"
#include "frame/services/TakePhoto.h"
#include "support/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using testing_support::PngSize;

// Each test gets a tagged main camera, the photo component on an object of its own, and a 320x180
// screen.
class TakePhotoTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        engine::GameObject* cam = world.CreateGameObject("Main Camera");
        cam->SetTag("MainCamera");
        camera = cam->AddComponent<engine::Camera>();
        photo = world.CreateGameObject("CameraController")->AddComponent<game::TakePhoto>();
        // Not the headless default, so the picture's size is the screen's.
        world.Singleton<engine::RenderSystem>().SetScreen({320, 180}, 1);
        Frames(1);
    }
    // Holds the key for one frame and lets it go for another, so a second call is a new press and
    // not one long hold.
    void PressF1() {
        engine::Controller& keys = world.Singleton<engine::InputManager>().keyboard();
        const int f1 = keys.FindElement("F1")->id;
        keys.SetButton(f1, true);
        Frames(1);
        keys.SetButton(f1, false);
        Frames(1);
    }
    // Gives the whole file as bytes, or an empty string if there is none.
    std::string File() const {
        std::ifstream in(dir.path() / game::TakePhoto::kFileName, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // Counts the direct entries of the folder, subfolders included, without going into them.
    static int Files(const fs::path& d) { return int(std::distance(fs::directory_iterator(d), {})); }

    engine::Camera* camera = nullptr;
    game::TakePhoto* photo = nullptr;
};

TEST_F(TakePhotoTest, F1WritesAPngOfTheScreensSizeAndReplacesTheLastOne) {
    Frames(5);
    EXPECT_FALSE(fs::exists(dir.path() / game::TakePhoto::kFileName)) << "nothing without the key";

    camera->backgroundColor = {1, 0, 0, 1};
    PressF1();
    const std::string first = File();
    EXPECT_EQ(PngSize(first), (engine::Vector2Int{320, 180}));

    // Only the background changes between the two shots, so different bytes mean the file was
    // written again.
    camera->backgroundColor = {0, 0, 1, 1};
    PressF1();
    const std::string second = File();
    EXPECT_EQ(PngSize(second), (engine::Vector2Int{320, 180}));
    EXPECT_NE(first, second) << "the new picture replaced the old one";
    EXPECT_EQ(Files(dir.path()), 1) << "one file, nothing left beside it";

    // What it wrote is the camera's picture.
    const engine::Image image = photo->CaptureCamera(camera, {32, 16});
    // Stops the test here on a wrong size, before a pixel is read.
    ASSERT_EQ(image.width, 32);
    ASSERT_EQ(image.height, 16);
    const engine::Color c = image.PixelAt(5, 5);
    // The camera is still blue from the second shot; 0.02 allows about 5 steps of 255.
    EXPECT_NEAR(c.b, 1, 0.02f);
    EXPECT_NEAR(c.r, 0, 0.02f);
    // CaptureCamera writes the file as well as returning the image, so the 320x180 picture has now
    // given way to a 32x16 one.
    EXPECT_EQ(PngSize(File()), (engine::Vector2Int{32, 16}));
}

TEST_F(TakePhotoTest, ACameraOfItsOwnIsCapturedInsteadOfTheMainOne) {
    engine::GameObject* other = world.CreateGameObject("Photo Camera");
    auto* own = other->AddComponent<engine::Camera>();
    own->backgroundColor = {0, 1, 0, 1};
    // Red here against green on the other camera, so a shot from the wrong one can't match.
    camera->backgroundColor = {1, 0, 0, 1};
    photo->arcamera = engine::MakeRef(own);
    PressF1();
    const std::string png = File();
    EXPECT_EQ(PngSize(png), (engine::Vector2Int{320, 180}));
    // Byte equality needs the same pixels and the same encoding, so the expected file is made from
    // the green camera with the engine's own capture and PNG encoder at the screen's size.
    EXPECT_EQ(png, [&] {
        const auto bytes = engine::EncodePNG(engine::CaptureCamera(*own, 320, 180));
        return std::string(bytes.begin(), bytes.end());
    }());
}

}  // namespace
