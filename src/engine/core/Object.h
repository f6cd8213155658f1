#pragma once
// Identity of scene objects and the handles that refer to them.
//
// Objects and components are owned by their world. Anything that keeps a
// reference beyond the current call keeps a Ref: once the object is really
// destroyed (at the end of the frame of its Destroy), every Ref to it reads
// as absent. Raw pointers are fine within one call.
//
// A Ref is made from a live object, on purpose and never by accident:
//   Ref<GameObject> target(go);        // or MakeRef(go)
//   cached = MakeRef(GetComponent<Renderer>());
// A pointer that was kept across frames may point at a freed object; debug
// builds stop there (for interface pointers, once the cross cast is done).

#include <cassert>
#include <cstdint>
#include <memory>
#include <type_traits>

namespace engine {

class World;

// Shared by an object and every handle to it; cleared when the object dies.
struct ObjectLife {
    bool alive = true;
};

class Object;

namespace object_detail {
// Debug builds keep the addresses of the objects alive, to check every Ref
// made from a pointer.
void Born(const Object* o);
void Died(const Object* o);
bool IsAlive(const Object* o);
}  // namespace object_detail

class Object {
public:
    Object() : life_(std::make_shared<ObjectLife>()) { Register(); }
    virtual ~Object() {
        life_->alive = false;
#ifndef NDEBUG
        object_detail::Died(this);
#endif
    }
    // Identity objects are not copied; copies of components are made by the
    // world (see GameObject::Instantiate), each with a fresh identity.
    Object(const Object&) : life_(std::make_shared<ObjectLife>()) { Register(); }
    Object& operator=(const Object&) { return *this; }

    const std::shared_ptr<ObjectLife>& life() const { return life_; }
    // True once Destroy was called, though the object lives to the frame's end.
    bool IsDestroyPending() const { return destroyPending_; }

protected:
    friend class World;
    friend class GameObject;
    bool destroyPending_ = false;

private:
    void Register() {
#ifndef NDEBUG
        object_detail::Born(this);
#endif
    }
    std::shared_ptr<ObjectLife> life_;
};

// A checked reference to a GameObject, a Component or a component interface.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}  // NOLINT: "no object" converts freely
    // From a live object (a destroy-pending one is still alive), or none.
    template <class U>
        requires std::is_convertible_v<U*, T*>
    explicit Ref(U* p) {
        const Object* o = p ? ObjectOf(p) : nullptr;
        if (o) {
            ptr_ = p;
            life_ = o->life();
        }
    }
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& o) : ptr_(o.ptr_), life_(o.life_) {}  // NOLINT: a Ref of a derived type is one of its base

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
        const Object* o = nullptr;
        if constexpr (std::is_base_of_v<Object, U>) o = p;  // an upcast: reads nothing
        else o = dynamic_cast<const Object*>(p);
        assert((!o || object_detail::IsAlive(o)) && "Ref made from a pointer to a freed object");
        return o;
    }

    T* ptr_ = nullptr;
    std::shared_ptr<ObjectLife> life_;
};

// A Ref of the pointer's own type: `member = MakeRef(go)`.
template <class T>
Ref<T> MakeRef(T* p) {
    return Ref<T>(p);
}

}  // namespace engine
