#pragma once
// Helpers of tests that draw into an offscreen target (header only: the
// tests that use it link the drawing library themselves).

#include <cmath>
#include <string>

#include "engine/render/Look.h"

namespace testing_support {

// A look of one box of that colour and size, centred on its origin.
inline engine::Look BoxLook(std::string name, engine::Color c, engine::Vector2 size) {
    engine::Look l;
    l.name = std::move(name);
    engine::Shape s;
    s.name = "body";
    s.kind = engine::ShapeKind::Box;
    s.size = size;
    s.fill = c;
    l.shapes.push_back(s);
    return l;
}

// Colours equal within what the 8-bit target keeps (alpha ignored).
inline bool Near(engine::Color a, engine::Color b) {
    return std::fabs(a.r - b.r) < 0.03f && std::fabs(a.g - b.g) < 0.03f && std::fabs(a.b - b.b) < 0.03f;
}

}  // namespace testing_support
