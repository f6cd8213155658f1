/*
 * Leaves fading copies of drawn looks behind an object. The trail's timer calls Emit, which
 * gathers the looks, builds one image object with a child piece for each look and trims the list
 * of images to its limit. From then on each image fades and destroys itself, so the trail has to
 * pass over refs that are empty or waiting to be destroyed.
 */
#include "engine/anim/AfterImageTrail.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

namespace {
constexpr float kGoneAlpha = 0.01f;
}

void AfterImageTrail::OnEnable() { timer_ = interval; }  // the first copy at once

void AfterImageTrail::Update() {
    timer_ += world().time().deltaTime;
    if (timer_ < interval) return;
    // Keeps only the remainder, so a long frame leaves one copy and not a burst: at an interval of
    // 0.08, a timer of 0.25 gives one copy and carries over 0.01. An interval of 0 gives a copy
    // each frame, and the test keeps fmod from dividing by it.
    timer_ = interval > 0 ? std::fmod(timer_, interval) : 0;
    Emit();
}

void AfterImageTrail::Emit() {
    std::vector<LookRenderer*> sources;
    // A skeleton, set or found, takes precedence; `look` is consulted only when there is none.
    SkeletonAnimation* sk = skeleton.get();
    if (!sk) sk = GetComponentInParent<SkeletonAnimation>();
    if (sk) {
        sk->CollectRenderers(sources);
    } else if (LookRenderer* r = look ? look.get() : GetComponentInChildren<LookRenderer>()) {
        if (r->isActiveAndEnabled()) sources.push_back(r);
    }
    for (const Ref<LookRenderer>& r : alsoCopied)
        if (r && r->isActiveAndEnabled()) sources.push_back(r.get());
    if (sources.empty()) return;

    World& w = world();
    GameObject* root = w.CreateGameObject("AfterImage");
    auto* image = root->AddComponent<AfterImage>();
    image->fadeSpeed = fadeSpeed;
    for (LookRenderer* src : sources) {
        // If every source is skipped here, the image has no pieces and removes itself at its first
        // Update, where the strongest alpha stays 0.
        if (!src->look()) continue;
        GameObject* piece = w.CreateGameObject(src->gameObject().name(), root);
        // Placed as drawn, mirror included.
        Vector2 p, s;
        float deg = 0;
        DecomposeTRS(Transform2D::FromAffine(src->transform().drawnLocalToWorldMatrix()), p, deg, s);
        piece->transform().SetLocalPosition({p.x, p.y, src->transform().position().z});
        piece->transform().SetLocalRotation(Quaternion::Euler(0, 0, deg));
        piece->transform().SetLocalScale({s.x, s.y, 1});
        auto* copy = piece->AddComponent<LookRenderer>(*src);  // the look with its pose
        copy->SetSortingOrder(src->sortingOrder() - 1);         // behind what it copies
        copy->SetColor(src->color() * color);
        copy->SetLabel("");  // a name over the head is not part of the body
        image->pieces_.emplace_back(MakeRef(copy), copy->color());
    }
    // Images that have faded out are dropped before counting, so they do not use up the limit and
    // push out one that still shows.
    images_.erase(std::remove_if(images_.begin(), images_.end(), [](const Ref<GameObject>& r) { return !r || r->IsDestroyPending(); }),
                  images_.end());
    images_.push_back(MakeRef(root));
    // A negative limit counts as 0, and then even the copy just made is destroyed.
    while (int(images_.size()) > std::max(maxImages, 0)) {
        w.Destroy(images_.front().get());
        images_.erase(images_.begin());
    }
}

std::vector<GameObject*> AfterImageTrail::images() const {
    std::vector<GameObject*> out;
    for (const auto& r : images_)
        if (r && !r->IsDestroyPending()) out.push_back(r.get());
    return out;
}

// The images are not children of this object, so they would outlive it unless destroyed here.
void AfterImageTrail::OnDestroy() {
    for (const auto& r : images_)
        if (r) world().Destroy(r.get());
    images_.clear();
}

void AfterImage::Update() {
    age_ += world().time().deltaTime;
    // Computed from the whole age and applied to the first colour, not to the last faded one, so
    // the fade does not depend on the frame rate.
    float k = std::exp(-fadeSpeed * age_);
    float strongest = 0;
    for (auto& [r, c] : pieces_) {
        if (!r) continue;
        Color faded = c;
        faded.a *= k;
        r->SetColor(faded);
        strongest = std::max(strongest, faded.a);
    }
    if (strongest < kGoneAlpha) world().Destroy(&gameObject());
}

}  // namespace engine
