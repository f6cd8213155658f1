#pragma once
// Pictures of what a camera shows, for game code (photos, screenshots):
// CaptureCamera draws the world-space renderers through one camera into an
// offscreen image of the size asked for, as if the screen had that size (the
// camera's view height fills the image; the width follows its aspect), over
// the camera's background colour. Screen-space UI is not in it. EncodePNG
// turns an image into the bytes of a PNG file.
//
//   engine::Image shot = engine::CaptureCamera(*camera, 1280, 720);
//   std::vector<uint8_t> png = engine::EncodePNG(shot);  // empty on failure

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Camera;

// Pixels row by row from the top left, four bytes each: red, green, blue, alpha.
struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;

    bool empty() const { return width <= 0 || height <= 0 || rgba.empty(); }
    // Clear outside the image.
    Color PixelAt(int x, int y) const;
};

// The camera's view drawn at width by height pixels; an empty image (logged)
// when the size is not positive or no offscreen image can be made.
Image CaptureCamera(Camera& camera, int width, int height);

// The PNG file of an image; empty (logged) for an empty image or on failure.
std::vector<uint8_t> EncodePNG(const Image& image);

}  // namespace engine
