/*
 * Keeps one process-wide table of layer names and turns names into indexes or bit masks by
 * scanning it.
 */
#include "engine/core/Layers.h"

namespace engine::Layers {
namespace {
std::array<std::string, kCount>& Names() {
    static std::array<std::string, kCount> n = [] {
        std::array<std::string, kCount> a;
        const char* defaults[] = {"Default", "Terrain", "Damage",  "Player", "Enemy",  "Neutral",
                                  "Obstacle", "InteractiveObject", "FX", "Trigger", "Shadow", "Cover", "UI"};
        int i = 0;
        // Thirteen names fill slots 0 to 12; the rest stay empty until SetName.
        for (const char* d : defaults) a[size_t(i++)] = d;
        return a;
    }();
    return n;
}
}  // namespace

int NameToLayer(std::string_view name) {
    auto& n = Names();
    for (int i = 0; i < kCount; ++i)
        if (!n[size_t(i)].empty() && n[size_t(i)] == name) return i;
    return -1;
}

const std::string& LayerToName(int layer) {
    static const std::string empty;
    return layer >= 0 && layer < kCount ? Names()[size_t(layer)] : empty;
}

void SetName(int layer, std::string name) {
    if (layer >= 0 && layer < kCount) Names()[size_t(layer)] = std::move(name);
}

uint32_t GetMask(std::initializer_list<std::string_view> names) {
    uint32_t m = 0;
    // "Player" and "Enemy" sit in slots 3 and 4 by default, giving 8 | 16 = 24.
    for (auto n : names) m |= Bit(NameToLayer(n));
    return m;
}

}  // namespace engine::Layers
