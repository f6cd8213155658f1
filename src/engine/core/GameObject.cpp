/*
 * Implements the parts of a scene node that walk the transform tree or must tell its World of a
 * change. Attach is the one path by which components join, keeping components_ and cloners_ in
 * step.
 */
#include "engine/core/GameObject.h"

#include "engine/core/World.h"

namespace engine {

GameObject::GameObject(World& w, std::string name) : world_(w), transform_(*this), name_(std::move(name)) {}

GameObject::~GameObject() {
    // Components go first: they may still look at the transform while dying.
    found_.clear();
    components_.clear();
}

int GameObject::scene() const {
    const Transform* t = &transform_;
    while (t->parent()) t = t->parent();
    return t->gameObject().scene_;
}

std::string GameObject::path() const {
    std::string out = name_;
    // Built from the leaf up: "Door", then "Room 3/Door", then "Level/Room 3/Door".
    for (const Transform* t = transform_.parent(); t; t = t->parent()) out = t->gameObject().name_ + "/" + out;
    return out;
}

void GameObject::SetActive(bool on) {
    if (activeSelf_ == on) return;
    activeSelf_ = on;
    world_.OnActiveChanged(*this);
}

void GameObject::SetLayerRecursively(int l) {
    layer_ = l;
    for (Transform* c : transform_.children()) c->gameObject().SetLayerRecursively(l);
}

Component* GameObject::Attach(std::unique_ptr<Component> c, Cloner cloner) {
    Component* raw = c.get();
    raw->gameObject_ = this;
    components_.push_back(std::move(c));
    // A remembered nullptr would otherwise hide the new component from GetComponent.
    found_.clear();
    cloners_.push_back(cloner);
    // Comes last, so the world meets a component already owned and listed.
    world_.OnComponentAttached(*raw);
    return raw;
}

}  // namespace engine
