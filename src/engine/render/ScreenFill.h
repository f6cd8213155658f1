#pragma once
// Stretches a screen-space object over the whole screen: the object sits at
// the screen's centre and is scaled to the screen's size in points, so a
// look of one by one centred on its origin covers every point (fades,
// flashes). It follows changes of the screen's size.

#include "engine/core/Component.h"

namespace engine {

class ScreenFill : public Component {
public:
    void OnEnable() override { Fit(); }
    void LateUpdate() override { Fit(); }

private:
    void Fit();
};

}  // namespace engine
