#pragma once
// A synchronised field of a NetworkBehaviour:
//   engine::SyncVar<float> moveSpeedPercent{this, 1.0f};
// Setting a value that differs from the stored one marks the field's bit, and
// the host sends it with its next update; setting an equal value sends
// nothing. On a guest the value is replaced as it arrives (then the hook, if
// any, runs with the old and the new value).

#include <functional>
#include <utility>

#include "engine/net/NetworkBehaviour.h"

namespace engine {

template <class T>
class SyncVar final : public SyncFieldBase {
public:
    using Hook = std::function<void(const T& oldValue, const T& newValue)>;

    explicit SyncVar(NetworkBehaviour* owner, T initial = T{}, Hook hook = {})
        : SyncFieldBase(owner), value_(std::move(initial)), hook_(std::move(hook)) {}

    const T& Get() const { return value_; }
    operator const T&() const { return value_; }  // NOLINT: reads like the value
    void Set(const T& v) {
        if (v == value_) return;
        value_ = v;
        MarkDirty();
    }
    SyncVar& operator=(const T& v) {
        Set(v);
        return *this;
    }

    void Write(NetworkWriter& w) const override { NetWrite(w, value_); }
    void Read(NetworkReader& r) override {
        T v = NetReadValue<T>(r);
        if (r.failed()) return;
        if (hook_ && !(v == value_)) {
            T old = std::exchange(value_, std::move(v));
            hook_(old, value_);
        } else {
            value_ = std::move(v);
        }
    }

private:
    T value_;
    Hook hook_;
};

}  // namespace engine
