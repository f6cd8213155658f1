#pragma once
// Object layers by name. The names and their numbers are the game's; the
// physics layer reads which layers collide from content/.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

namespace Layers {
inline constexpr int kCount = 32;
// -1 for an unknown name.
int NameToLayer(std::string_view name);
// "" for an unnamed layer.
const std::string& LayerToName(int layer);
void SetName(int layer, std::string name);
// Bits of the named layers; unknown names add nothing.
uint32_t GetMask(std::initializer_list<std::string_view> names);
inline uint32_t Bit(int layer) { return layer >= 0 && layer < kCount ? (1u << layer) : 0u; }
}  // namespace Layers

}  // namespace engine
