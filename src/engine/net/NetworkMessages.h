#pragma once
// The session's own message forms (the framing around the game's payloads).
// Every message is one frame: a type byte, then its fields.
//
//   Welcome    host -> client   text scene name (none before any scene
//              change): the connection was accepted; load that scene first
//   Ready      client -> host   (nothing): the scene is loaded, send objects
//   AddPlayer  client -> host   (nothing): make this connection's player object
//   Scene      host -> client   text scene name: load it, then report ready
//   Spawn      host -> client   packed net id, byte flags (1 local player,
//              2 owned), fixed 64-bit scene id, fixed 64-bit asset id high and
//              low, position (3 floats), rotation (4 floats), scale (3 floats),
//              packed behaviour count, then per behaviour a packed length and
//              its first state
//   Destroy    host -> client   packed net id
//   Rpc, Target host -> client, Command client -> host:
//              packed net id, packed behaviour index, fixed 32-bit call id,
//              then the call's arguments to the end of the frame
//   Update     host -> client   one or more objects' changes, each: packed
//              net id, packed 64-bit mask of changed behaviours, then per
//              changed behaviour a packed length and its update
//   KeepAlive  both ways        (nothing): sent by a peer that has sent nothing
//              for a while, so the other end knows it is still there

#include <cstdint>

namespace engine {

enum class NetworkMessage : uint8_t {
    Welcome = 1,
    Ready = 2,
    AddPlayer = 3,
    Scene = 4,
    Spawn = 5,
    Destroy = 6,
    Rpc = 7,
    Target = 8,
    Command = 9,
    Update = 10,
    KeepAlive = 11,
};

inline constexpr uint8_t kSpawnLocalPlayer = 1;
inline constexpr uint8_t kSpawnOwned = 2;

}  // namespace engine
