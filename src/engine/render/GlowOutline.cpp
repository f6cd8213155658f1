/*
 * Pushes the glow's colour, brightness and width into the target renderer's own material; a width
 * of 0 is how the glow is switched off. The setters store their value even while inactive, and the
 * next OnEnable hands all three to the material.
 */
#include "engine/render/GlowOutline.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"

namespace engine {

Renderer* GlowOutline::Target() const { return GetComponent<Renderer>(); }

void GlowOutline::Apply(bool on) {
    Renderer* r = Target();
    if (!r) return;
    // Switching off a glow that was never drawn needs no copy of the material.
    if (!on && !r->hasOwnMaterial()) return;
    Material& m = r->material();
    m.SetColor("_GlowColor", color_);
    m.SetFloat("_GlowBrightness", brightness_);
    m.SetFloat("_GlowWidth", on ? width_ : 0.0f);
}

void GlowOutline::SetColor(Color c) {
    color_ = c;
    if (isActiveAndEnabled()) Apply(true);
}

void GlowOutline::SetBrightness(float b) {
    brightness_ = std::max(b, 0.0f);
    if (isActiveAndEnabled()) Apply(true);
}

void GlowOutline::SetWidth(float w) {
    width_ = std::max(w, 0.0f);
    if (isActiveAndEnabled()) Apply(true);
}

}  // namespace engine
