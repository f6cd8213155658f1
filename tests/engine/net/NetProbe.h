/*
 * Gives the network tests a component whose remote calls each add a text line to ran, so a test
 * learns what arrived, and in which order, by comparing strings. Register has to run before the
 * calls are used; BuildProbe then puts the identity and the probe on an object, and ProbeOf leads
 * from an identity back to its probe. Incoming state is counted in OnDeserialize before the base
 * class applies it.
 */
#pragma once
// A small networked behaviour for the network layer's tests: one call of
// each kind, two synchronised fields and a synchronised list, and a record
// of what ran on its peer.

#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/SyncList.h"
#include "engine/net/SyncVar.h"

namespace nettest {

class Probe : public engine::NetworkBehaviour {
public:
    // The order of these three fields is the order of the state on the wire: a first state written
    // by hand must give speed, level, then items.
    engine::SyncVar<float> speed{this, 1.0f};
    engine::SyncVar<int32_t> level{this, 0};
    engine::SyncList<int32_t> items{this};

    std::vector<std::string> ran;  // "RpcPing 3 hi", in order
    engine::GameObject* lastRef = nullptr;
    int fullStates = 0;
    int updates = 0;
    // Field mask of the latest update; a first state leaves it as it was.
    uint64_t lastMask = 0;
    int listChanges = 0;

    void Awake() override {
        items.Callback.Connect([this](engine::SyncListOperation, int, const int32_t&, const int32_t&) { ++listChanges; });
    }

    void RpcPing(int32_t n, const std::string& text) { ran.push_back(fmt::format("RpcPing {} {}", n, text)); }
    void TargetNote(int32_t n) { ran.push_back(fmt::format("TargetNote {}", n)); }
    void CmdPoke(int32_t n) { ran.push_back(fmt::format("CmdPoke {}", n)); }
    void CmdOpen(const engine::NetworkConnectionPtr& sender, int32_t n) {
        // A call without a sender is recorded as coming from -1.
        ran.push_back(fmt::format("CmdOpen {} from {}", n, sender ? sender->connectionId() : -1));
    }
    void RpcRef(engine::GameObject* go) {
        lastRef = go;
        ran.push_back(go ? "RpcRef " + go->name() : "RpcRef none");
    }

    void OnDeserialize(engine::NetworkReader& r, bool initialState) override {
        if (initialState) {
            ++fullStates;
        } else {
            ++updates;
            // The mask is read from a copy, so r keeps its position and the base class still finds
            // the mask unread.
            engine::NetworkReader peek = r;
            lastMask = peek.ReadPackedUInt64();
        }
        NetworkBehaviour::OnDeserialize(r, initialState);
    }

    static void Register();
};

inline void Probe::Register() {
    // The initialiser of a local static runs once per process, so every test may call Register
    // without registering a call twice.
    static const bool once = [] {
        engine::RegisterClientRpc("RpcPing", &Probe::RpcPing);
        engine::RegisterTargetRpc("TargetNote", &Probe::TargetNote);
        engine::RegisterCommand("CmdPoke", &Probe::CmdPoke);
        // Waived lets a connection call this on an object it does not own; CmdPoke keeps the
        // ownership check.
        engine::RegisterCommand("CmdOpen", &Probe::CmdOpen, engine::Authority::Waived);
        engine::RegisterClientRpc("RpcRef", &Probe::RpcRef);
        return true;
    }();
    (void)once;
}

// Identity and probe: the build of the test templates.
inline void BuildProbe(engine::GameObject& go) {
    go.AddComponent<engine::NetworkIdentity>();
    go.AddComponent<Probe>();
}

// A null identity gives a null probe, so the result of a failed lookup can be passed straight in.
inline Probe* ProbeOf(engine::NetworkIdentity* id) { return id ? id->gameObject().GetComponent<Probe>() : nullptr; }

}  // namespace nettest
