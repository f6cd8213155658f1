#pragma once
// Identity of scene objects and the handles that refer to them.
//
// Objects and components are owned by their world. Anything that keeps a
// reference beyond the current call keeps a Ref: once the object is really
// destroyed (at the end of the frame of its Destroy), every Ref to it reads
// as absent. Raw pointers are fine within one call.

#include <cstdint>
#include <memory>
#include <type_traits>

namespace engine {

class World;

// Shared by an object and every handle to it; cleared when the object dies.
struct ObjectLife {
    bool alive = true;
};

class Object {
public:
    Object() : life_(std::make_shared<ObjectLife>()) {}
    virtual ~Object() { life_->alive = false; }
    // Identity objects are not copied; copies of components are made by the
    // world (see GameObject::Instantiate), each with a fresh identity.
    Object(const Object&) : life_(std::make_shared<ObjectLife>()) {}
    Object& operator=(const Object&) { return *this; }

    const std::shared_ptr<ObjectLife>& life() const { return life_; }
    // True once Destroy was called, though the object lives to the frame's end.
    bool IsDestroyPending() const { return destroyPending_; }

protected:
    friend class World;
    friend class GameObject;
    bool destroyPending_ = false;

private:
    std::shared_ptr<ObjectLife> life_;
};

// A checked reference to a GameObject, a Component or a component interface.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}  // NOLINT
    template <class U>
    Ref(U* p)  // NOLINT: handles are made from pointers everywhere
    {
        const Object* o = p ? ObjectOf(p) : nullptr;
        if (o) {
            ptr_ = p;
            life_ = o->life();
        }
    }
    template <class U>
    Ref(const Ref<U>& o) : ptr_(o.ptr_), life_(o.life_) {}  // NOLINT

    T* get() const { return (life_ && life_->alive) ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    void reset() { ptr_ = nullptr; life_.reset(); }

private:
    template <class U>
    friend class Ref;

    // Interfaces (IDamageable, ...) are not Objects themselves; the concrete
    // object is found with a cross cast.
    template <class U>
    static const Object* ObjectOf(U* p) {
        if constexpr (std::is_base_of_v<Object, U>) return p;
        else return dynamic_cast<const Object*>(p);
    }

    T* ptr_ = nullptr;
    std::shared_ptr<ObjectLife> life_;
};

}  // namespace engine
