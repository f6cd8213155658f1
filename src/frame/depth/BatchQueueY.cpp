/*
 * Makes a body of several renderers sort as one object: they share one order taken from the
 * group's height, and tiny local z steps settle which part covers which. Awake has to come first,
 * since it fills the render list that the per-frame order and the enable and layer setters go
 * through. Without an anchor as first entry, nothing is stacked or collected.
 */
#include "frame/depth/BatchQueueY.h"

#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "frame/depth/StaticY.h"

namespace game {

void BatchQueueY::Awake() {
    if (batchQueue.empty() || !batchQueue.front()) return;
    engine::Transform& anchor = batchQueue.front()->transform();
    engine::Vector3 p = anchor.localPosition();
    p.z = world().random().Range(0.0f, 1.0f);
    anchor.SetLocalPosition(p);
    UpdateOffset(false);
    for (const auto& part : batchQueue) {
        if (!part) continue;
        auto* r = part->GetComponent<engine::Renderer>();
        if (!r) continue;
        part->AddComponent<DynamicY>()->SetTransformTarget(&transform());
        renderList.emplace_back(r);
    }
}

// Offsets are computed from the anchor's z, not added to the old ones, so repeated flips don't
// drift. With the anchor at 0.5, part 2 gets 0.4998, or 0.5002 when flipped. An empty slot still
// uses up its step.
void BatchQueueY::UpdateOffset(bool isFlipX) {
    if (batchQueue.empty() || !batchQueue.front()) return;
    const float z = batchQueue.front()->transform().localPosition().z;
    const float step = isFlipX ? kStep : -kStep;
    for (size_t i = 1; i < batchQueue.size(); ++i) {
        if (!batchQueue[i]) continue;
        engine::Transform& t = batchQueue[i]->transform();
        engine::Vector3 p = t.localPosition();
        p.z = z + float(i) * step;
        t.SetLocalPosition(p);
    }
}

void BatchQueueY::Update() {
    const int order = StaticY::OrderOf(transform().position().y);
    for (const auto& r : renderList)
        if (r) r->SetSortingOrder(order);
}

void BatchQueueY::SetRendererEnable(bool isEnable) {
    for (const auto& r : renderList)
        if (r) r->SetEnabled(isEnable);
}

void BatchQueueY::SetRendererLayer(const std::string& layerName) {
    for (const auto& r : renderList)
        if (r) r->SetSortingLayerName(layerName);
}

}  // namespace game
