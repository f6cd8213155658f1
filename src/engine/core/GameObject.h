#pragma once
// A named node of the scene: a transform, a set of components, a tag, a
// layer and an active flag. Made and destroyed only through its World.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

class World;
struct Template;

class GameObject : public Object {
public:
    ~GameObject() override;
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    World& world() const { return world_; }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    const std::string& name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }
    // The names from the root down to this object: "Level/Room 3/Door".
    std::string path() const;
    const std::string& tag() const { return tag_; }
    void SetTag(std::string t) { tag_ = std::move(t); }
    bool CompareTag(std::string_view t) const { return tag_ == t; }
    int layer() const { return layer_; }
    void SetLayer(int l) { layer_ = l; }
    // Sets the layer of this object and of everything below it.
    void SetLayerRecursively(int l);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Calls OnEnable / OnDisable (and a first Awake) at once, down the tree.
    void SetActive(bool on);

    // The scene the object's root belongs to (World::kPersistentScene for
    // objects kept across scene loads).
    int scene() const;
    // Distinct for every object its world ever made, counted from 1 in
    // order of creation (so a repeated run gives the same ids).
    int instanceID() const { return instanceID_; }
    // The template this object was made from, if any.
    const Template* sourceTemplate() const { return template_; }

    template <class T, class... A>
    T* AddComponent(A&&... args);

    template <class T>
    T* GetComponent() const;
    template <class T>
    void GetComponents(std::vector<T*>& out) const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    // This object first, then each parent up to the root.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Copies a component for World::Instantiate; nullptr when it can't be copied.
    using Cloner = std::unique_ptr<Component> (*)(const Component&);
    template <class T>
    static std::unique_ptr<Component> CloneAs(const Component& c) {
        if constexpr (std::is_copy_constructible_v<T>) return std::make_unique<T>(static_cast<const T&>(c));
        else return nullptr;
    }
    // Attaches a component made elsewhere (by class name, see ComponentFields)
    // as AddComponent does; `cloner` copies it when the object is copied.
    Component* AttachComponent(std::unique_ptr<Component> c, Cloner cloner) { return Attach(std::move(c), cloner); }

private:
    friend class World;
    friend class Transform;
    GameObject(World& w, std::string name);

    Component* Attach(std::unique_ptr<Component> c, Cloner cloner);

    World& world_;
    Transform transform_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool everActive_ = false;
    int scene_ = 0;
    const Template* template_ = nullptr;
    size_t index_ = 0;  // slot in the world's object list
    int instanceID_ = 0;
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<Cloner> cloners_;  // parallel to components_
    // GetComponent's answers by type (nullptr ones too), asked many times a
    // frame; forgotten whenever a component comes or goes.
    struct Found {
        const std::type_info* type;
        void* component;
    };
    mutable std::vector<Found> found_;
};

template <class T, class... A>
T* GameObject::AddComponent(A&&... args) {
    auto c = Component::Make<T>(std::forward<A>(args)...);
    T* raw = c.get();
    Attach(std::move(c), &CloneAs<T>);
    return raw;
}

template <class T>
T* GameObject::GetComponent() const {
    const std::type_info* type = &typeid(T);
    for (const Found& f : found_)
        if (f.type == type) return static_cast<T*>(f.component);
    T* answer = nullptr;
    for (const auto& c : components_)
        if ((answer = dynamic_cast<T*>(c.get()))) break;
    found_.push_back({type, const_cast<void*>(static_cast<const void*>(answer))});
    return answer;
}

template <class T>
void GameObject::GetComponents(std::vector<T*>& out) const {
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* ch : transform_.children())
        if (T* t = ch->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    GetComponents<T>(out);
    for (Transform* ch : transform_.children()) ch->gameObject().GetComponentsInChildren<T>(out, includeInactive);
}

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
    for (const Transform* t = &transform_; t; t = t->parent()) {
        const GameObject& g = t->gameObject();
        if (!includeInactive && !g.activeInHierarchy_) continue;
        if (T* c = g.GetComponent<T>()) return c;
    }
    return nullptr;
}

template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return gameObject_->GetComponentInParent<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}

}  // namespace engine
