#pragma once
// A synchronised list of a NetworkBehaviour, changed on the host only:
//   engine::SyncList<PlayerStatus> playerStatuses{this};
// Each change reaches every peer that has the object, and `Callback` is
// raised for it on the host (at once) and on each guest (as it arrives), with
// the operation, the index, and the old and new items (default items where an
// operation has none). A guest that receives the whole list (the object's
// first state) sees Clear, if it held items, then one Add per item.
//
// Items travel with NetWrite/NetRead of T. Changes on the wire: a packed
// count, then per change an operation byte, the index (packed, except for Add
// and Clear) and the item (Add, Insert, Set).

#include <cstdint>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Signal.h"
#include "engine/net/NetworkBehaviour.h"

namespace engine {

enum class SyncListOperation : uint8_t { Add = 0, Clear = 1, Insert = 2, RemoveAt = 3, Set = 4 };

template <class T>
class SyncList final : public SyncObjectBase {
public:
    explicit SyncList(NetworkBehaviour* owner) : SyncObjectBase(owner) {}

    Signal<SyncListOperation, int, const T&, const T&> Callback;

    size_t size() const { return items_.size(); }
    int Count() const { return int(items_.size()); }
    bool empty() const { return items_.empty(); }
    const T& operator[](size_t i) const { return items_[i]; }
    typename std::vector<T>::const_iterator begin() const { return items_.begin(); }
    typename std::vector<T>::const_iterator end() const { return items_.end(); }
    const std::vector<T>& items() const { return items_; }

    void Add(const T& item) {
        if (!MayChange()) return;
        items_.push_back(item);
        Changed(SyncListOperation::Add, int(items_.size()) - 1, T{}, item);
    }
    void Insert(int index, const T& item) {
        if (!MayChange()) return;
        if (index < 0 || index > Count()) return Refuse("Insert", index);
        items_.insert(items_.begin() + index, item);
        Changed(SyncListOperation::Insert, index, T{}, item);
    }
    void RemoveAt(int index) {
        if (!MayChange()) return;
        if (index < 0 || index >= Count()) return Refuse("RemoveAt", index);
        T old = std::move(items_[size_t(index)]);
        items_.erase(items_.begin() + index);
        Changed(SyncListOperation::RemoveAt, index, old, T{});
    }
    void Set(int index, const T& item) {
        if (!MayChange()) return;
        if (index < 0 || index >= Count()) return Refuse("Set", index);
        T old = items_[size_t(index)];
        items_[size_t(index)] = item;
        Changed(SyncListOperation::Set, index, old, item);
    }
    void Clear() {
        if (!MayChange()) return;
        items_.clear();
        Changed(SyncListOperation::Clear, 0, T{}, T{});
    }

    void WriteFull(NetworkWriter& w) const override { NetWrite(w, items_); }
    void WriteChanges(NetworkWriter& w) const override {
        w.WritePackedUInt32(uint32_t(changes_.size()));
        for (const Change& c : changes_) {
            w.WriteByte(uint8_t(c.op));
            if (c.op != SyncListOperation::Add && c.op != SyncListOperation::Clear) w.WritePackedInt32(c.index);
            if (c.op == SyncListOperation::Add || c.op == SyncListOperation::Insert || c.op == SyncListOperation::Set)
                NetWrite(w, c.item);
        }
    }
    void ReadFull(NetworkReader& r) override {
        std::optional<std::vector<T>> v;
        NetRead(r, v);
        if (r.failed()) return;
        if (!items_.empty()) {
            items_.clear();
            Callback.Raise(SyncListOperation::Clear, 0, T{}, T{});
        }
        if (!v) return;
        for (T& item : *v) {
            items_.push_back(std::move(item));
            Callback.Raise(SyncListOperation::Add, Count() - 1, T{}, items_.back());
        }
    }
    void ReadChanges(NetworkReader& r) override {
        uint32_t n = r.ReadPackedUInt32();
        if (r.failed() || n > r.remaining()) return r.Fail();
        for (uint32_t i = 0; i < n && r.ok(); ++i) ApplyChange(r);
    }
    bool HasChanges() const override { return !changes_.empty(); }
    void ClearChanges() override { changes_.clear(); }

private:
    struct Change {
        SyncListOperation op;
        int index;
        T item;
    };

    void Changed(SyncListOperation op, int index, const T& oldItem, const T& newItem) {
        if (Records()) {
            changes_.push_back({op, index, newItem});
            Recorded();
        }
        Callback.Raise(op, index, oldItem, newItem);
    }
    void Refuse(const char* what, int index) {
        Log::Warning("SyncList: {} at {} is outside a list of {} items", what, index, items_.size());
    }

    void ApplyChange(NetworkReader& r) {
        auto op = SyncListOperation(r.ReadByte());
        int index = 0;
        T item{};
        switch (op) {
            case SyncListOperation::Add:
                NetRead(r, item);
                if (r.failed()) return;
                items_.push_back(item);
                Callback.Raise(op, Count() - 1, T{}, item);
                return;
            case SyncListOperation::Clear:
                items_.clear();
                Callback.Raise(op, 0, T{}, T{});
                return;
            case SyncListOperation::Insert:
            case SyncListOperation::Set:
                index = r.ReadPackedInt32();
                NetRead(r, item);
                if (r.failed() || index < 0 || index > Count() || (op == SyncListOperation::Set && index == Count()))
                    return r.Fail();
                if (op == SyncListOperation::Insert) {
                    items_.insert(items_.begin() + index, item);
                    Callback.Raise(op, index, T{}, item);
                } else {
                    T old = std::exchange(items_[size_t(index)], item);
                    Callback.Raise(op, index, old, item);
                }
                return;
            case SyncListOperation::RemoveAt: {
                index = r.ReadPackedInt32();
                if (r.failed() || index < 0 || index >= Count()) return r.Fail();
                T old = std::move(items_[size_t(index)]);
                items_.erase(items_.begin() + index);
                Callback.Raise(op, index, old, T{});
                return;
            }
        }
        r.Fail();  // an operation this list doesn't know
    }

    std::vector<T> items_;
    std::vector<Change> changes_;
};

}  // namespace engine
