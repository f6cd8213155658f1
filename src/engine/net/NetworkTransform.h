#pragma once
// Keeps a spawned object's position and rotation on every peer equal to the
// host's. The host sends them when they change; a guest moves its copy there
// smoothly while interpolatePosition is on (a jump longer than snapDistance
// is taken at once), or at once while it is off.

#include "engine/core/Math.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/net/SyncVar.h"

namespace engine {

class NetworkTransform : public NetworkBehaviour {
public:
    NetworkTransform() = default;

    // Switch off for moves that must not be seen as a glide (room changes).
    bool interpolatePosition = true;
    // How quickly a guest's copy closes the gap (per second).
    float smoothing = 20.0f;
    float snapDistance = 3.0f;

    // Guests: jumps to the host's last pose at once.
    void Snap();
    void SetInterpolatePosition(bool on);

    void OnStartServer() override;
    void OnStartClient() override;
    void Update() override;
    void LateUpdate() override;

private:
    SyncVar<Vector3> position_{this};
    SyncVar<Quaternion> rotation_{this, Quaternion::identity()};
};

}  // namespace engine
