#pragma once
// Keeps a spawned object's position and rotation on every peer equal to the
// host's. The host sends them when they change, at most once per send
// interval (syncInterval, 20 times a second by default). A guest shows its
// copy between the last two poses it received while interpolatePosition is
// on: it reaches the newer one as the next is due, so motion stays even at
// the send rate (one send interval behind the host). A jump longer than
// snapDistance is taken at once, and so is every pose while it is off.
//
// With clientAuthority the object moves on the peer that owns it (a guest's
// own player): that peer sends its pose to the host at the send interval,
// the host takes it (a pose that is not a number, or one farther than
// poseBound from the origin on any axis, is refused) and passes it
// on to every other peer as if it were its own; the owner ignores the poses
// the host sends back. Set it alike on every peer.

#include "engine/core/Math.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/net/SyncVar.h"

namespace engine {

class NetworkTransform : public NetworkBehaviour {
public:
    NetworkTransform() = default;

    // Switch off for moves that must not be seen as a glide (room changes).
    bool interpolatePosition = true;
    float snapDistance = 3.0f;
    bool clientAuthority = false;
    // How far from the origin an owner's pose may lie on each axis. Rooms
    // span tens of units; far beyond this, depth orders, grid cells and
    // physics lose their meaning.
    float poseBound = 1.0e5f;

    // Guests: jumps to the host's last pose at once (not the owner of a
    // client-authority object).
    void Snap();
    void SetInterpolatePosition(bool on);

    void OnStartServer() override;
    void OnStartClient() override;
    void Update() override;
    void LateUpdate() override;
    void OnDeserialize(NetworkReader& r, bool initialState) override;

    // The owner's pose, on the host.
    void CmdClientPose(Vector3 position, Quaternion rotation);

private:
    // The owning guest of a client-authority object: its own pose rules.
    bool OwnsPose() const;

    // A pose as it arrived, with the world's real time of its arrival.
    struct Received {
        double at = 0;
        Vector3 position;
        Quaternion rotation = Quaternion::identity();
    };

    Vector3 Position() const { return {planar_.Get().x, planar_.Get().y, depth_.Get()}; }

    // A 2D game moves in x and y: depth changes rarely and travels apart.
    SyncVar<Vector2> planar_{this};
    SyncVar<float> depth_{this, 0.0f};
    SyncVar<Quaternion> rotation_{this, Quaternion::identity()};
    Received older_, newer_;
    // What the owner last sent, and when.
    Vector3 sentPosition_;
    Quaternion sentRotation_ = Quaternion::identity();
    double sentAt_ = -1e9;
    bool sentAny_ = false;
};

}  // namespace engine
