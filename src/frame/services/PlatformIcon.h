#pragma once
// An icon per runtime platform (the network lobby shows the host's); lists of
// them are set where they are shown.

#include <string>

#include "engine/core/Platform.h"

namespace game {

struct PlatformIcon {
    engine::RuntimePlatform platform = engine::RuntimePlatform::Linux;
    std::string sprite;  // a look
};

}  // namespace game
