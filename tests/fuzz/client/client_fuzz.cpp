// Feeds a joined guest's messages to a running host: the weapon range with
// the host's player and the guest's, a weapon-buff seller and a chest of
// cards beside them. The guest sends commands on its connection object, on
// its own player (coins, moves, aims, its pose, card moves), on the goods
// (purchases) and on anything else spawned (refused: not its own), raw
// messages, or lets the world run a frame. The host must log and go on,
// never crash.
//
// Fast on purpose: the world is built once and the guest joins once, over
// the memory transport like any guest. After that its messages go straight
// to the host's message handling, their arguments written in the kinds the
// call reads, so that they decode and the guest keeps its seat; a guest
// that was sent back to loading says it is ready again, as an honest one
// would. What costs much is let through now and then only (see the limits
// below): a frame of the world, a raw message (most get the guest dropped,
// and it joins again) and a call that ends the run (back to the hub, a
// restart), after which the host returns to the range and hosts anew.
//
// Input: a selector byte, then what it needs:
//   0x00..0xfb  a command of the table (the guest's own objects first), its
//               arguments taken from the bytes that follow, kind by kind
//               (a vector may be where an object stands);
//   0xfc        a call that ends the run, picked by the next byte;
//   0xfd, 0xfe  the world runs a frame of 1/60 s, of 1/3 s;
//   0xff        a raw message: a length byte and that many bytes.
// HALBROOK_FUZZ_LOG=1 shows what the host logs, the table of commands and,
// at the end, what the inputs did.

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/BuildPaths.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/net/MemoryTransport.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkMessages.h"
#include "engine/net/NetworkServer.h"
#include "engine/net/NetworkWriter.h"
#include "engine/net/RemoteCalls.h"
#include "frame/GameManager.h"
#include "frame/ports/INetworkManager.h"
#include "net/KTNetworkManager.h"

namespace {

constexpr uint8_t kLeave = 0xfc;
constexpr uint8_t kFrame = 0xfd;
constexpr uint8_t kLongFrame = 0xfe;
constexpr uint8_t kRawMessage = 0xff;
// Inputs after a call that ended the run before another one may, after a
// raw message and after a frame of the world.
constexpr long kInputsPerLeave = 5000;
constexpr long kInputsPerRawMessage = 256;
constexpr long kInputsPerFrame = 16;
// A vector argument that starts with a byte from here on is the position
// of an object (the next byte picks it), not numbers.
constexpr uint8_t kAtObject = 0xf0;
// The calls that end the run and send everyone back to the hub.
constexpr std::string_view kLeavingCalls[] = {"CmdBackToBasement", "CmdGameSuspend", "CmdRestart"};

bool Verbose() {
    static const bool on = std::getenv("HALBROOK_FUZZ_LOG") != nullptr;
    return on;
}

struct Call {
    uint32_t netId;
    uint32_t part;
    const engine::RemoteCall* call;
};

// The input read front to back; past its end every read gives zeros.
class Bytes {
public:
    explicit Bytes(std::span<const uint8_t> data) : data_(data) {}
    bool AtEnd() const { return pos_ >= data_.size(); }
    uint8_t Byte() { return pos_ < data_.size() ? data_[pos_++] : 0; }
    uint8_t Peek() const { return pos_ < data_.size() ? data_[pos_] : 0; }
    std::span<const uint8_t> Take(size_t n) {
        n = std::min(n, data_.size() - std::min(pos_, data_.size()));
        auto s = data_.subspan(std::min(pos_, data_.size()), n);
        pos_ += n;
        return s;
    }
    uint32_t UInt32() {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= uint32_t(Byte()) << (8 * i);
        return v;
    }
    // Mostly small numbers (indices, counts, amounts), sometimes the edges.
    int32_t Int() {
        const uint8_t b = Byte();
        if (b < 0xe0) return int32_t(b) - 0x20;
        switch (b & 3) {
            case 0: return int32_t(UInt32());
            case 1: return INT32_MAX;
            case 2: return INT32_MIN;
            default: return int32_t(b & 0x1f) * 1000;
        }
    }
    float Float() {
        const uint8_t b = Byte();
        if (b < 0xc0) return float(int(b) - 0x60) / 4;
        return std::bit_cast<float>(UInt32());  // any bits: huge, NaN, infinite
    }

private:
    std::span<const uint8_t> data_;
    size_t pos_ = 0;
};

struct Host {
    std::shared_ptr<engine::MemoryNetwork> net = std::make_shared<engine::MemoryNetwork>();
    engine::World world{1, "host"};
    engine::MemoryTransport attacker{net, "attacker"};
    std::unique_ptr<engine::NetworkLink> link;
    engine::NetworkConnectionPtr guest;  // the host's side of it
    std::vector<Call> calls, leaving;
    std::vector<uint32_t> objects;  // net ids an object argument may name
    std::vector<uint32_t> owned;    // the guest's objects when the table was built
    std::vector<uint8_t> frame;
    bool running = false;
    long nextLeave = 0;  // the first input that may end the run
    long nextRaw = 0;    // the first that may send a raw message
    long nextFrame = 0;  // the first that may run a frame
    // What the inputs so far did, shown with HALBROOK_FUZZ_LOG at the end.
    struct {
        long inputs = 0, hostings = 0, joins = 0, frames = 0, commands = 0, raw = 0, leaves = 0, joinFrames = 0, tables = 0;
    } counts;

    Host() {
        engine::WorldScope scope(world);
        // No one listens: the sounds are made at a low rate, which makes
        // building the world quick.
        world.Singleton<engine::AudioSystem>().clips().SetSampleRate(2000);
        world.scenes().LoadScene("WeaponRange");
        game::GameManager::Managers();
        running = EnterRange();
    }

    // The range with the host's player and the goods, hosting for one guest
    // over the memory transport.
    bool EnterRange() {
        engine::WorldScope scope(world);
        game::KTNetworkManager* session = game::KTNetworkManager::Instance();
        if (!session) return false;
        session->StopSession();
        if (world.scenes().GetActiveScene().name != "WeaponRange") {
            world.scenes().LoadScene("WeaponRange");
            Step(1);
        }
        session->SetTransport(std::make_shared<engine::MemoryTransport>(net, "host"));
        session->maxConnections = 2;
        if (!session->StartHost()) return false;
        ++counts.hostings;
        // Inputs are many and frames few: no guest may lose its seat to the clock.
        if (engine::NetworkServer* server = engine::NetworkServer::Current()) {
            server->timeouts.joinSeconds = 1e9;
            server->timeouts.silenceSeconds = 1e9;
        }
        Step(30);  // the range makes the host's player
        const std::pair<const char*, engine::Vector3> goods[] = {{"Prefab/WeaponIncreaseSeller", {3, 2, 0}},
                                                                 {"Prefab/LootChest_Normal", {3, -2, 0}}};
        for (const auto& [name, at] : goods)
            if (const engine::Template* t = engine::Resources::Load(name)) {
                engine::GameObject* go = world.Instantiate(*t);
                go->transform().SetPosition(at);
                if (game::INetworkManager* n = game::INetworkManager::Instance()) n->Spawn(go, game::kNoConnection);
            }
        Step(5);
        return true;
    }
    bool Hosting() {
        engine::WorldScope scope(world);
        engine::NetworkServer* server = engine::NetworkServer::Current();
        return server && server->active() && server->maxConnections() >= 2;
    }

    void Step(int frames, double seconds = 1.0 / 60) {
        counts.frames += frames;
        for (int i = 0; i < frames; ++i) world.Step(seconds);
        Drain();
    }
    // What the host sent the guest is read and dropped, so it can't pile up.
    void Drain() {
        while (link && link->Receive(frame)) {
        }
    }

    // A new guest with its connection object and its player.
    bool Join() {
        if (!Hosting() && !EnterRange()) return false;
        ++counts.joins;
        const long framesBefore = counts.frames;
        link = attacker.Connect({"host", 7777});
        guest.reset();
        engine::WorldScope scope(world);
        engine::NetworkServer* server = engine::NetworkServer::Current();
        // The host's receiving step alone lets it in; whole frames only when
        // its player takes longer to come.
        server->Poll();
        link->Send(std::vector<uint8_t>{uint8_t(engine::NetworkMessage::Ready)});
        link->Send(std::vector<uint8_t>{uint8_t(engine::NetworkMessage::AddPlayer)});
        server->Poll();
        for (int i = 0; i < 60; ++i) {
            for (auto& [id, c] : server->connections())
                if (id != 0) guest = c;
            if (guest && guest->ownedObjects().size() >= 2) break;  // its connection object and its player
            Step(1);
        }
        Drain();
        counts.joinFrames += counts.frames - framesBefore;
        if (!guest || guest->ownedObjects().size() < 2) return false;
        BuildTable();
        return !calls.empty();
    }
    bool Joined() const {
        return guest && guest->isConnected() && guest->link() && guest->link()->state() != engine::LinkState::Closed;
    }

    // The commands the guest may try and the objects an argument may name:
    // built at a join, again when an object of the table went (a scene
    // change) or the guest got new ones (a new player).
    void BuildTable() {
        ++counts.tables;
        engine::NetworkServer* server = engine::NetworkServer::Current();
        calls.clear();
        leaving.clear();
        objects.clear();
        owned = guest->ownedObjects();
        auto add = [&](engine::NetworkIdentity& id) {
            objects.push_back(id.netId());
            const auto& parts = id.behaviours();
            for (size_t i = 0; i < parts.size(); ++i)
                for (const engine::RemoteCall* c : engine::RemoteCalls::Of(*parts[i]))
                    if (c->kind == engine::RemoteCallKind::Command)
                        (std::find(std::begin(kLeavingCalls), std::end(kLeavingCalls), c->name) != std::end(kLeavingCalls)
                             ? leaving
                             : calls)
                            .push_back({id.netId(), uint32_t(i), c});
        };
        for (uint32_t netId : owned)
            if (engine::NetworkIdentity* id = server->FindSpawned(netId)) add(*id);
        for (const auto& [netId, ref] : server->spawned())
            if (engine::NetworkIdentity* id = ref.get(); id && id->connectionToClient() != guest) add(*id);
        if (Verbose()) {
            std::string names;
            for (size_t i = 0; i < objects.size(); ++i)
                if (engine::NetworkIdentity* id = server->FindSpawned(objects[i]))
                    names += fmt::format(" {:02x} '{}' ({})", i, id->gameObject().name(), objects[i]);
            std::fprintf(stderr, "fuzz_client: objects:%s\n", names.c_str());
            for (const auto* table : {&calls, &leaving})
                for (size_t i = 0; i < table->size(); ++i) {
                    const Call& c = (*table)[i];
                    std::string args;
                    for (const std::string& a : c.call->args) args += (args.empty() ? "" : ", ") + a;
                    std::fprintf(stderr, "fuzz_client: %s%02zx %s.%s(%s) on object %u\n", table == &calls ? "" : "leaving ",
                                 i, c.call->className.c_str(), c.call->name.c_str(), args.c_str(), c.netId);
                }
        }
    }
    // Objects come and go in frames, seldom in a command: checked before
    // an input and after a frame. A call on one that went meanwhile is
    // refused as on a gone object.
    void UpdateTable() {
        engine::WorldScope scope(world);
        if (Joined() && !TableCurrent()) BuildTable();
    }
    bool TableCurrent() const {
        engine::NetworkServer* server = engine::NetworkServer::Current();
        if (!server || guest->ownedObjects() != owned) return false;
        return std::all_of(objects.begin(), objects.end(), [&](uint32_t netId) { return server->FindSpawned(netId); });
    }

    // One argument of the given wire kind (see engine::NetArgKind).
    void WriteArg(engine::NetworkWriter& w, std::string_view kind, Bytes& in, int depth = 0) {
        if (kind == "bool") w.WriteByte(in.Byte() & 1);
        else if (kind == "packed") w.WritePackedInt32(in.Int());
        else if (kind == "float") w.WriteFloat(in.Float());
        else if (kind == "double") w.WriteDouble(double(in.Float()));
        else if (kind == "text") {
            const uint8_t n = in.Byte();
            if (n == 0xff) return w.WriteNullString();
            auto b = in.Take(n);
            w.WriteString(std::string_view(reinterpret_cast<const char*>(b.data()), b.size()));
        } else if (kind == "object") {
            const uint8_t b = in.Byte();
            w.WritePackedUInt32(b == 0 || objects.empty() ? 0
                                : b < 0xf0             ? objects[b % objects.size()]
                                                       : 100000 + b);  // an id never given out
        } else if ((kind == "vector2" || kind == "vector3") && in.Peek() >= kAtObject && !objects.empty()) {
            // Where an object stands (a pad, a seller, a weapon on the floor).
            in.Byte();
            const uint8_t b = in.Byte();
            engine::Vector3 at;
            if (engine::NetworkIdentity* id = engine::NetworkServer::Current()->FindSpawned(objects[b % objects.size()]))
                at = id->gameObject().transform().position();
            w.WriteFloat(at.x);
            w.WriteFloat(at.y);
            if (kind == "vector3") w.WriteFloat(at.z);
        } else if (kind == "vector2" || kind == "vector3" || kind == "colour" || kind == "rotation") {
            const int n = kind == "vector2" ? 2 : kind == "vector3" ? 3 : 4;
            for (int i = 0; i < n; ++i) w.WriteFloat(in.Float());
        } else if (kind == "cell") {
            for (int i = 0; i < 3; ++i) w.WritePackedInt32(in.Int());
        } else if (kind.starts_with("array<") && kind.ends_with(">") && depth < 2) {
            const uint8_t n = in.Byte();
            if (n == 0xff) return w.WritePackedInt32(-1);  // none
            const std::string_view element = kind.substr(6, kind.size() - 7);
            w.WritePackedInt32(n % 16);
            for (int i = 0; i < n % 16; ++i) WriteArg(w, element, in, depth + 1);
        } else {
            // A form of its own: raw bytes, which may well not decode.
            w.WriteBytes(in.Take(in.Byte()));
        }
    }

    void Handle(std::span<const uint8_t> message) {
        engine::WorldScope scope(world);
        if (engine::NetworkServer* server = engine::NetworkServer::Current(); server && Joined())
            server->HandleMessage(guest, message);
    }

    void Send(const Call& c, Bytes& in, engine::NetworkWriter& w) {
        engine::WorldScope scope(world);
        // Sent back to loading (a scene change): it has loaded.
        if (!guest->isReady()) {
            const uint8_t ready = uint8_t(engine::NetworkMessage::Ready);
            Handle({&ready, 1});
        }
        w.Reset();
        w.WriteByte(uint8_t(engine::NetworkMessage::Command));
        w.WritePackedUInt32(c.netId);
        w.WritePackedUInt32(c.part);
        w.WriteUInt32(c.call->hash);
        for (const std::string& kind : c.call->args) WriteArg(w, kind, in);
        ++counts.commands;
        Handle(w.data());
    }

    // After a call that ended the run: the world runs until the host is
    // back in the hub, then returns to the range.
    void Leave() {
        ++counts.leaves;
        for (int i = 0; i < 60 && world.scenes().GetActiveScene().name == "WeaponRange"; ++i) Step(1);
        Step(2);
        guest.reset();
        running = EnterRange();
    }

    void Run(std::span<const uint8_t> data) {
        ++counts.inputs;
        UpdateTable();
        Bytes in(data);
        engine::NetworkWriter w;
        while (!in.AtEnd() && Joined()) {
            const uint8_t selector = in.Byte();
            if (selector == kRawMessage) {
                const auto message = in.Take(in.Byte());
                // Most are dropped and the guest joins again: now and then only.
                if (counts.inputs < nextRaw) continue;
                nextRaw = counts.inputs + kInputsPerRawMessage;
                ++counts.raw;
                Handle(message);
            } else if (selector == kFrame || selector == kLongFrame) {
                // A frame costs as much as some ten commands: one in a few inputs.
                if (counts.inputs < nextFrame) continue;
                nextFrame = counts.inputs + kInputsPerFrame;
                Step(1, selector == kFrame ? 1.0 / 60 : 1.0 / 3);
                UpdateTable();
            } else {
                if (calls.empty()) break;
                if (selector != kLeave) {
                    Send(calls[selector % calls.size()], in, w);
                } else if (!leaving.empty() && counts.inputs >= nextLeave) {
                    // A whole trip to the hub and back costs as much as
                    // thousands of commands: once in a while only.
                    nextLeave = counts.inputs + kInputsPerLeave;
                    Send(leaving[in.Byte() % leaving.size()], in, w);
                    Leave();
                    break;
                }
            }
        }
        Drain();
    }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    engine::Log::SetConsoleEnabled(Verbose());
    engine::BuildPaths::UseDefaultResourcePaths();
    // Defaults ahead of the given flags, which win. The host lives on from
    // input to input, so what an input allocates and keeps is no leak, and
    // the weighing of rare features costs more than it finds on a host that
    // reaches this much code.
    static std::vector<char*> args;
    static char noLeaks[] = "-detect_leaks=0", noEntropic[] = "-entropic=0";
    args.assign(*argv, *argv + *argc);
    args.insert(args.begin() + 1, {noLeaks, noEntropic});
    args.push_back(nullptr);
    *argc = int(args.size()) - 1;
    *argv = args.data();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Never destroyed: the world's objects would outlive the thread's
    // writer pool at exit.
    static Host& host = *new Host;
    static const bool shown = Verbose() && std::atexit([] {
        const auto& c = host.counts;
        std::fprintf(stderr,
                     "fuzz_client: %ld inputs, %ld hostings, %ld joins, %ld frames, %ld commands, %ld raw messages, "
                     "%ld runs ended, %ld frames in joins, %ld tables; %zu objects in the world\n",
                     c.inputs, c.hostings, c.joins, c.frames, c.commands, c.raw, c.leaves, c.joinFrames, c.tables,
                     host.world.ObjectCount());
    }) == 0;
    (void)shown;
    if (!host.running) return 0;
    if (!host.Joined() && !host.Join()) return 0;
    host.Run({data, size});
    return 0;
}
