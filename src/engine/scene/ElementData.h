#pragma once
// The free "data" object of an element in a scene, template or UI layout
// file, kept on the element for the game's own component to read (a menu's
// entries, a bar's colours). Copies of the object keep it; a file that
// places a copy of a layout and writes "data" again changes only the members
// it writes.

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"

namespace engine {

class ElementData : public Component {
public:
    const nlohmann::ordered_json& data() const { return data_; }
    // Members not written stay as they are (a merge patch).
    void Merge(const nlohmann::ordered_json& patch) { data_.merge_patch(patch); }

    // The data of an object, an empty object when it has none.
    static const nlohmann::ordered_json& Of(const GameObject& go);

private:
    nlohmann::ordered_json data_ = nlohmann::ordered_json::object();
};

}  // namespace engine
