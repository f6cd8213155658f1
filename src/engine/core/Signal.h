#pragma once
// A list of callbacks raised together (scene loaded, application paused, ...).
// Callbacks added or removed while the signal is raised take effect for the
// next raise; a callback removed during a raise is not called afterwards. A
// callback may remove itself while it runs: it is freed after the raise.

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

using ConnectionId = uint64_t;

template <class... Args>
class Signal {
public:
    using Fn = std::function<void(Args...)>;

    ConnectionId Connect(Fn fn) {
        ConnectionId id = ++nextId_;
        slots_->push_back({id, std::make_shared<Callback>(Callback{std::move(fn)})});
        return id;
    }
    void Disconnect(ConnectionId id) {
        auto& v = *slots_;
        for (auto it = v.begin(); it != v.end(); ++it)
            if (it->id == id) {
                it->callback->removed = true;  // a raise in progress skips it
                v.erase(it);
                return;
            }
    }
    void DisconnectAll() {
        for (auto& s : *slots_) s.callback->removed = true;
        slots_->clear();
    }
    void Raise(Args... args) {
        auto snapshot = *slots_;  // shares the callbacks, not the list
        for (auto& s : snapshot)
            if (!s.callback->removed) s.callback->fn(args...);
    }
    size_t size() const { return slots_->size(); }

private:
    // Kept alive by a raise in progress, so that one removed meanwhile (even
    // by itself) is only marked, never freed while it runs.
    struct Callback {
        Fn fn;
        bool removed = false;
    };
    struct Slot {
        ConnectionId id;
        std::shared_ptr<Callback> callback;
    };
    std::shared_ptr<std::vector<Slot>> slots_ = std::make_shared<std::vector<Slot>>();
    ConnectionId nextId_ = 0;
};

// Disconnects on destruction; for members of objects that outlive nothing.
template <class... Args>
class ScopedConnection {
public:
    ScopedConnection() = default;
    ScopedConnection(Signal<Args...>& s, typename Signal<Args...>::Fn fn) : signal_(&s), id_(s.Connect(std::move(fn))) {}
    ScopedConnection(ScopedConnection&& o) noexcept : signal_(std::exchange(o.signal_, nullptr)), id_(o.id_) {}
    ScopedConnection& operator=(ScopedConnection&& o) noexcept {
        if (this != &o) {
            Reset();
            signal_ = std::exchange(o.signal_, nullptr);
            id_ = o.id_;
        }
        return *this;
    }
    ~ScopedConnection() { Reset(); }
    void Reset() {
        if (signal_) signal_->Disconnect(id_);
        signal_ = nullptr;
    }

private:
    Signal<Args...>* signal_ = nullptr;
    ConnectionId id_ = 0;
};

}  // namespace engine
