#pragma once
// Readers of the small values drawing content is written in (colours,
// vectors, numbers), shared by looks, materials and the picture table. Each
// returns false with a reason and never throws.

#include <nlohmann/json.hpp>

#include <string>

#include "engine/core/Math.h"

namespace engine::json_read {

// "#RRGGBB", "#RRGGBBAA" or [r, g, b(, a)].
bool ReadColor(const nlohmann::json& j, Color& out, std::string& err);
// [x, y], or one number for both axes.
bool ReadVec(const nlohmann::json& j, Vector2& out, std::string& err);
bool ReadFloat(const nlohmann::json& j, float& out, std::string& err);

}  // namespace engine::json_read
