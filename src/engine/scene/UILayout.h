#pragma once
// Game builders of UI layouts. A UI layout file, content/ui/<path>.json, is
// the template "UI/<path>" (SceneFile.h); the game registers a builder for
// the same path, which finishes every copy: it adds the window's own
// component and finds the elements that component drives by their path
// below the layout's root.
//
//   static engine::UILayoutRegistration home("UI/UIHomeMenu", [](engine::UILayout& layout) {
//       auto* menu = layout.root().AddComponent<UIHomeMenu>();
//       menu->continueButton = layout.FindRef<Button>("Buttons/Continue");
//   });
//
// The builder runs once the layout's elements are made and set, before any of
// them wakes. A path that leads nowhere is logged with the file and gives
// nullptr; the content check reports a builder whose layout file is missing.

#include <functional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/ComponentFields.h"
#include "engine/core/GameObject.h"

namespace engine {

class UILayout {
public:
    UILayout(GameObject& root, std::string source) : root_(root), source_(std::move(source)) {}

    GameObject& root() const { return root_; }
    // "ui/UIHomeMenu.json", as messages name it.
    const std::string& source() const { return source_; }

    // The element at a path of names below the root ("Buttons/Continue"; ""
    // is the root itself), active or not. nullptr, logged, when there is none.
    GameObject* Find(std::string_view path) const;
    // The component of type T on that element; nullptr, logged, when missing.
    template <class T>
    T* Find(std::string_view path) const {
        GameObject* go = Find(path);
        if (!go) return nullptr;
        T* c = go->GetComponent<T>();
        if (!c) Missing(path, ComponentClass::NameOf(typeid(T)));
        return c;
    }
    // The same as handles, for the fields of the component the builder adds.
    template <class T>
    Ref<T> FindRef(std::string_view path) const {
        return MakeRef(Find<T>(path));
    }
    Ref<GameObject> FindObjectRef(std::string_view path) const { return MakeRef(Find(path)); }
    // The element's free "data" object; an empty object when it has none.
    const nlohmann::ordered_json& Data(std::string_view path) const;

private:
    void Missing(std::string_view path, const std::string& what) const;

    GameObject& root_;
    std::string source_;
};

using UILayoutBuilder = std::function<void(UILayout&)>;

namespace UILayouts {
// The template path of a layout: "UIHomeMenu" and "UI/UIHomeMenu" are both "UI/UIHomeMenu".
std::string TemplatePath(std::string_view path);
// Replaces a builder of the same path; an empty one removes it.
void RegisterBuilder(std::string_view path, UILayoutBuilder build);
// nullptr when the game registers none for the path.
const UILayoutBuilder* FindBuilder(std::string_view path);
// The template paths that have builders, sorted.
std::vector<std::string> BuilderPaths();
}  // namespace UILayouts

// Registers a builder when the program loads.
struct UILayoutRegistration {
    UILayoutRegistration(std::string_view path, UILayoutBuilder build) {
        UILayouts::RegisterBuilder(path, std::move(build));
    }
};

}  // namespace engine
