#pragma once
// How each value type travels as a remote-call argument, a synchronised
// field or a synchronised list item: NetWrite(writer, value) appends it and
// NetRead(reader, value) reads it back. Integers and enumerations are packed,
// texts and vectors as NetworkWriter documents. A game type gets its own form
// by declaring NetWrite/NetRead beside it (they are found by argument-
// dependent lookup).
//
// Arrays: a packed count, then each element; an absent array
// (std::optional<std::vector<T>> without a value) is the count -1 alone.
// Object references travel as the net id of their network identity (0 for
// none or an object that is not networked) and arrive as nullptr when the
// object is missing on the receiving peer.

#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/net/NetworkReader.h"
#include "engine/net/NetworkWriter.h"

namespace engine {

class GameObject;
class NetworkIdentity;

inline void NetWrite(NetworkWriter& w, bool v) { w.WriteBool(v); }
inline void NetWrite(NetworkWriter& w, int32_t v) { w.WritePackedInt32(v); }
inline void NetWrite(NetworkWriter& w, uint32_t v) { w.WritePackedUInt32(v); }
inline void NetWrite(NetworkWriter& w, int64_t v) { w.WritePackedInt64(v); }
inline void NetWrite(NetworkWriter& w, uint64_t v) { w.WritePackedUInt64(v); }
inline void NetWrite(NetworkWriter& w, float v) { w.WriteFloat(v); }
inline void NetWrite(NetworkWriter& w, double v) { w.WriteDouble(v); }
inline void NetWrite(NetworkWriter& w, std::string_view v) { w.WriteString(v); }
inline void NetWrite(NetworkWriter& w, const std::string& v) { w.WriteString(std::string_view(v)); }
inline void NetWrite(NetworkWriter& w, const char* v) {
    if (v) w.WriteString(std::string_view(v));
    else w.WriteNullString();
}
inline void NetWrite(NetworkWriter& w, const std::optional<std::string>& v) { w.WriteString(v); }
inline void NetWrite(NetworkWriter& w, Vector2 v) { w.WriteVector2(v); }
inline void NetWrite(NetworkWriter& w, Vector3 v) { w.WriteVector3(v); }
inline void NetWrite(NetworkWriter& w, Vector3Int v) { w.WriteVector3Int(v); }
inline void NetWrite(NetworkWriter& w, Quaternion v) { w.WriteQuaternion(v); }
inline void NetWrite(NetworkWriter& w, Color v) { w.WriteColor(v); }
void NetWrite(NetworkWriter& w, const GameObject* go);
void NetWrite(NetworkWriter& w, const NetworkIdentity* id);
inline void NetWrite(NetworkWriter& w, GameObject* go) { NetWrite(w, static_cast<const GameObject*>(go)); }
inline void NetWrite(NetworkWriter& w, NetworkIdentity* id) { NetWrite(w, static_cast<const NetworkIdentity*>(id)); }

template <class E>
    requires std::is_enum_v<E>
void NetWrite(NetworkWriter& w, E v) {
    w.WritePackedInt32(int32_t(v));
}

inline void NetRead(NetworkReader& r, bool& v) { v = r.ReadBool(); }
inline void NetRead(NetworkReader& r, int32_t& v) { v = r.ReadPackedInt32(); }
inline void NetRead(NetworkReader& r, uint32_t& v) { v = r.ReadPackedUInt32(); }
inline void NetRead(NetworkReader& r, int64_t& v) { v = r.ReadPackedInt64(); }
inline void NetRead(NetworkReader& r, uint64_t& v) { v = r.ReadPackedUInt64(); }
inline void NetRead(NetworkReader& r, float& v) { v = r.ReadFloat(); }
inline void NetRead(NetworkReader& r, double& v) { v = r.ReadDouble(); }
// A present text; "no text" arrives as an empty one.
inline void NetRead(NetworkReader& r, std::string& v) { v = r.ReadString().value_or(std::string()); }
inline void NetRead(NetworkReader& r, std::optional<std::string>& v) { v = r.ReadString(); }
inline void NetRead(NetworkReader& r, Vector2& v) { v = r.ReadVector2(); }
inline void NetRead(NetworkReader& r, Vector3& v) { v = r.ReadVector3(); }
inline void NetRead(NetworkReader& r, Vector3Int& v) { v = r.ReadVector3Int(); }
inline void NetRead(NetworkReader& r, Quaternion& v) { v = r.ReadQuaternion(); }
inline void NetRead(NetworkReader& r, Color& v) { v = r.ReadColor(); }
void NetRead(NetworkReader& r, GameObject*& go);
void NetRead(NetworkReader& r, NetworkIdentity*& id);

template <class E>
    requires std::is_enum_v<E>
void NetRead(NetworkReader& r, E& v) {
    v = E(r.ReadPackedInt32());
}

// Smallest number of bytes one element can take, to check counts before
// allocating (a packed integer or bool: 1; a text: 2).
template <class T>
constexpr size_t NetMinBytes() {
    if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, std::optional<std::string>>) return 2;
    else if constexpr (std::is_same_v<T, float>) return 4;
    else return 1;
}

template <class T>
void NetWrite(NetworkWriter& w, const std::vector<T>& v) {
    if (v.size() > size_t(INT32_MAX)) {
        w.Fail();
        return;
    }
    w.WritePackedInt32(int32_t(v.size()));
    for (const T& e : v) NetWrite(w, e);
}

template <class T>
void NetWrite(NetworkWriter& w, const std::optional<std::vector<T>>& v) {
    if (!v) w.WritePackedInt32(-1);
    else NetWrite(w, *v);
}

template <class T>
void NetRead(NetworkReader& r, std::optional<std::vector<T>>& v) {
    int32_t n = r.ReadPackedCount(NetMinBytes<T>());
    v.reset();
    if (r.failed() || n < 0) return;
    std::vector<T> out(static_cast<size_t>(n));
    for (auto& e : out) NetRead(r, e);
    if (r.ok()) v = std::move(out);
}

// An absent array arrives as an empty one.
template <class T>
void NetRead(NetworkReader& r, std::vector<T>& v) {
    std::optional<std::vector<T>> o;
    NetRead(r, o);
    v = o ? std::move(*o) : std::vector<T>{};
}

// Reads one value of type T.
template <class T>
T NetReadValue(NetworkReader& r) {
    T v{};
    NetRead(r, v);
    return v;
}

}  // namespace engine
