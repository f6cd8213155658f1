#pragma once
// Pixel counts of the toasts' and bubbles' offscreen pictures.

#include "engine/core/Math.h"
#include "engine/render/RenderTarget.h"

namespace game::tips_test {

// The pixels of a box of the picture that pass `test` (a colour predicate).
template <class Test>
int CountPixels(engine::RenderTarget& target, engine::Rect box, Test test) {
    int n = 0;
    for (int y = int(box.y); y < int(box.y + box.height); ++y)
        for (int x = int(box.x); x < int(box.x + box.width); ++x) n += test(target.PixelAt(x, y));
    return n;
}

}  // namespace game::tips_test
