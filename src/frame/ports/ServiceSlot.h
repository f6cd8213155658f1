#pragma once
// The one object of a later subsystem (the local connection object, the
// network manager, the room-state store) that the frame reaches through an
// interface of its own, one per world. The later subsystem's object fills
// the slot when it starts (or registers a maker that creates it on first use)
// and the frame asks the slot; an empty slot means the service is absent and
// the caller skips what needs it.
//
// The object must be an engine object (a component): the slot keeps a handle,
// so a destroyed service reads as absent.

#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace game {

template <class I>
class ServiceSlot {
public:
    using Maker = I* (*)();

    // The world's service: the one set, else the maker's (made once per
    // world, and again after it was destroyed), else nothing.
    static I* Get() {
        engine::World* w = engine::World::Current();
        if (!w) return nullptr;
        Holder& h = w->Singleton<Holder>();
        if (!h.ref && MakerRef()) h.ref = engine::MakeRef(MakerRef()());
        return h.ref.get();
    }
    // Only what is already there; never makes one.
    static I* Find() {
        engine::World* w = engine::World::Current();
        Holder* h = w ? w->FindSingleton<Holder>() : nullptr;
        return h ? h->ref.get() : nullptr;
    }
    static void Set(I* service) {
        if (engine::World* w = engine::World::Current()) w->Singleton<Holder>().ref = engine::MakeRef(service);
    }
    // Clears the slot if it holds this service (a service that goes away).
    static void Reset(I* service) {
        engine::World* w = engine::World::Current();
        Holder* h = w ? w->FindSingleton<Holder>() : nullptr;
        if (h && h->ref.get() == service) h->ref.reset();
    }
    // Registered once by the subsystem that owns the service.
    static void SetMaker(Maker m) { MakerRef() = m; }

private:
    struct Holder {
        engine::Ref<I> ref;
    };
    static Maker& MakerRef() {
        static Maker m = nullptr;
        return m;
    }
};

}  // namespace game
