#pragma once
// A scene's own post-processing profile: the camera controller looks for the
// object tagged "PostControl" on every scene load, and this component's
// profile replaces the level's.

#include <string>

#include "engine/core/Component.h"

namespace game {

class PostControl : public engine::Component {
public:
    std::string post;  // the profile's name
    const std::string& Post() const { return post; }
};

}  // namespace game
