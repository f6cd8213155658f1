#pragma once
// Remote calls by name. A class registers each of its calls once per
// process, under the name it travels by; a peer can run only what is
// registered. Three kinds:
//   Command    owner's peer -> host; the host runs it only for the connection
//              that owns the object, unless the call waives that check
//   ClientRpc  host -> every ready observer, the host's own peer included
//   TargetRpc  host -> one connection (the host's own included)
//
//   // ClientManager.cpp
//   static const bool reg = [] {
//       engine::RegisterClientRpc("RpcGameStart", &ClientManager::RpcGameStartBody);
//       engine::RegisterCommand("CmdRestart", &ClientManager::CmdRestartBody);
//       engine::RegisterCommand("CmdSendConnection", &Lobby::OnSendConnection, engine::Authority::Waived);
//       return true;
//   }();
//
// A body takes its arguments by value or const reference, in the order they
// travel. A command body may take the sending connection first
// (const NetworkConnectionPtr&), which is not on the wire.
//
// A call is identified by its declaring class and its name (the class of the
// body's member pointer), so a class and a class derived from it may each
// declare a call of the same name. A sender names the call plainly
// ("RpcUpdateHighlight"): the one of the behaviour's own class, or the only
// one its classes declare; or qualified ("NPC.RpcUpdateHighlight") to pick
// a base class's call.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/TypeName.h"
#include "engine/net/NetworkConnection.h"
#include "engine/net/NetworkSerialization.h"

namespace engine {

class NetworkBehaviour;

enum class RemoteCallKind : uint8_t { Command = 0, ClientRpc = 1, TargetRpc = 2 };
enum class Authority { Required, Waived };

struct RemoteCall {
    std::string name;
    std::string className;  // the declaring class ("game::NPC")
    uint32_t hash = 0;      // the id it travels as: of the class and the name
    RemoteCallKind kind = RemoteCallKind::ClientRpc;
    bool requiresAuthority = true;
    // The wire kind of each argument in order (see NetArgKind), so that a
    // table of calls can be checked against what is registered.
    std::vector<std::string> args;
    // Whether the behaviour is of the registering class (or derived from it).
    std::function<bool(NetworkBehaviour&)> accepts;
    // Reads the arguments and runs the body; false when they don't decode.
    std::function<bool(NetworkBehaviour&, NetworkReader&, const NetworkConnectionPtr&)> invoke;
};

namespace RemoteCalls {
// A stable 32-bit hash of a text.
uint32_t Hash(std::string_view text);
// The id a call travels as: the hash of "className.name".
uint32_t Id(std::string_view className, std::string_view name);
template <class C>
uint32_t IdOf(std::string_view name) {
    return Id(TypeName(typeid(C)), name);
}
// Logs and refuses a call whose id is already another call's. Registering
// the same call again changes nothing.
bool Add(RemoteCall call);
// The call with this id, when the behaviour is of its class; else nullptr.
const RemoteCall* Find(uint32_t id, NetworkBehaviour& target);
// The call a behaviour sends under this name (see the top of this file);
// nullptr, logged when the name is ambiguous, when there is none.
const RemoteCall* FindByName(std::string_view name, NetworkBehaviour& target);
// Every registered call, by id.
std::vector<const RemoteCall*> All();
// Every call the behaviour's class (and its bases) registered, by id.
std::vector<const RemoteCall*> Of(NetworkBehaviour& target);
}  // namespace RemoteCalls

// How an argument type travels, in words: "bool", "packed" (integers and
// enumerations), "float", "text", "object", "vector2", "vector3", "rotation",
// "cell" (Vector3Int), "colour", "array<kind>"; a type with a form of its
// own is "record".
template <class T>
std::string NetArgKind();

namespace detail {

template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {};
template <class T>
struct IsVector<std::optional<std::vector<T>>> : std::true_type {};
template <class T>
struct VectorElement {};
template <class T>
struct VectorElement<std::vector<T>> {
    using type = T;
};
template <class T>
struct VectorElement<std::optional<std::vector<T>>> {
    using type = T;
};

}  // namespace detail

template <class T>
std::string NetArgKind() {
    using U = std::remove_cv_t<std::remove_reference_t<T>>;
    if constexpr (std::is_same_v<U, bool>) return "bool";
    else if constexpr (std::is_integral_v<U> || std::is_enum_v<U>) return "packed";
    else if constexpr (std::is_same_v<U, float>) return "float";
    else if constexpr (std::is_same_v<U, double>) return "double";
    else if constexpr (std::is_same_v<U, std::string> || std::is_same_v<U, std::optional<std::string>>) return "text";
    else if constexpr (std::is_pointer_v<U>) return "object";
    else if constexpr (std::is_same_v<U, Vector2>) return "vector2";
    else if constexpr (std::is_same_v<U, Vector3>) return "vector3";
    else if constexpr (std::is_same_v<U, Quaternion>) return "rotation";
    else if constexpr (std::is_same_v<U, Vector3Int>) return "cell";
    else if constexpr (std::is_same_v<U, Color>) return "colour";
    else if constexpr (detail::IsVector<U>::value) return "array<" + NetArgKind<typename detail::VectorElement<U>::type>() + ">";
    else return "record";
}

namespace detail {

template <class C, class... A>
bool InvokeBody(C& self, void (C::*body)(A...), NetworkReader& r) {
    // Braced initialisation reads the arguments in order.
    std::tuple<std::decay_t<A>...> args{NetReadValue<std::decay_t<A>>(r)...};
    if (!r.ok() || !r.AtEnd()) return false;
    std::apply([&](auto&... a) { (self.*body)(a...); }, args);
    return true;
}

template <class C, class... A>
bool InvokeBodyWithSender(C& self, void (C::*body)(const NetworkConnectionPtr&, A...), NetworkReader& r,
                          const NetworkConnectionPtr& sender) {
    std::tuple<std::decay_t<A>...> args{NetReadValue<std::decay_t<A>>(r)...};
    if (!r.ok() || !r.AtEnd()) return false;
    std::apply([&](auto&... a) { (self.*body)(sender, a...); }, args);
    return true;
}

template <class C>
RemoteCall MakeCall(std::string name, RemoteCallKind kind, bool requiresAuthority) {
    static_assert(std::is_base_of_v<NetworkBehaviour, C>, "remote calls belong to network behaviours");
    RemoteCall c;
    c.className = TypeName(typeid(C));
    c.hash = RemoteCalls::Id(c.className, name);
    c.name = std::move(name);
    c.kind = kind;
    c.requiresAuthority = requiresAuthority;
    c.accepts = [](NetworkBehaviour& b) { return dynamic_cast<C*>(&b) != nullptr; };
    return c;
}

template <class C, class... A>
RemoteCall MakeCall(std::string name, RemoteCallKind kind, bool requiresAuthority, void (C::*body)(A...)) {
    RemoteCall c = MakeCall<C>(std::move(name), kind, requiresAuthority);
    c.args = {NetArgKind<A>()...};
    c.invoke = [body](NetworkBehaviour& b, NetworkReader& r, const NetworkConnectionPtr&) {
        return InvokeBody(dynamic_cast<C&>(b), body, r);
    };
    return c;
}

template <class C, class... A>
RemoteCall MakeCall(std::string name, RemoteCallKind kind, bool requiresAuthority,
                    void (C::*body)(const NetworkConnectionPtr&, A...)) {
    RemoteCall c = MakeCall<C>(std::move(name), kind, requiresAuthority);
    c.args = {NetArgKind<A>()...};
    c.invoke = [body](NetworkBehaviour& b, NetworkReader& r, const NetworkConnectionPtr& sender) {
        return InvokeBodyWithSender(dynamic_cast<C&>(b), body, r, sender);
    };
    return c;
}

}  // namespace detail

template <class C, class... A>
bool RegisterCommand(std::string name, void (C::*body)(A...), Authority authority = Authority::Required) {
    return RemoteCalls::Add(
        detail::MakeCall(std::move(name), RemoteCallKind::Command, authority == Authority::Required, body));
}

template <class C, class... A>
bool RegisterClientRpc(std::string name, void (C::*body)(A...)) {
    return RemoteCalls::Add(detail::MakeCall(std::move(name), RemoteCallKind::ClientRpc, false, body));
}

template <class C, class... A>
bool RegisterTargetRpc(std::string name, void (C::*body)(A...)) {
    return RemoteCalls::Add(detail::MakeCall(std::move(name), RemoteCallKind::TargetRpc, false, body));
}

}  // namespace engine
