#include "frame/effects/Variants.h"

#include "engine/animator/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tween.h"
#include "frame/GlobalFunction.h"
#include "frame/ports/INetworkManager.h"
#include "frame/ports/IStorageItem.h"

namespace game {
namespace {

const bool remoteCalls = [] {
    engine::RegisterClientRpc("RpcHide", &ProbablyHide::RpcHide);
    engine::RegisterClientRpc("RpcInit", &RandomActiveChild::RpcInit);
    return true;
}();

// Whether the behaviour's object is on the network, sent by this host.
bool Broadcasts(const engine::NetworkBehaviour& b) {
    const engine::NetworkIdentity* id = b.netIdentity();
    return id && id->isServer();
}

// Once every connection is ready (and a networked object is spawned), the
// host sends the call to every peer; an object off the network, or a peer
// without a session, runs it on itself.
engine::Routine SendWhenReady(engine::Ref<engine::NetworkBehaviour> self, std::function<void()> send,
                              std::function<void()> runHere) {
    // Made apart from the co_await: g++ 12 destroys a temporary of a co_await
    // expression twice, and this one holds a handle.
    engine::Wait ready = engine::WaitUntil([self] {
        if (!self || !IsClientsReady()) return false;
        const engine::NetworkIdentity* id = self->netIdentity();
        return !id || id->isSpawned() || !IsNetworkServer();
    });
    co_await ready;
    if (!self) co_return;
    if (Broadcasts(*self)) send();
    else runHere();
}

bool HostPath() { return !IsNetworkGuest(); }

}  // namespace

void ProbablyHide::Awake() {
    if (IStorageItem* item = IStorageItem::Take(gameObject())) {
        engine::Ref<ProbablyHide> self(this);
        item->Setup(
            [self, item] {
                if (self) item->SetData("IsHide", self->isHide ? Json(*self->isHide) : Json());
            },
            [self, item] {
                if (!self) return;
                const Json v = item->GetData("IsHide");
                self->isHide = v.is_boolean() && v.get<bool>();
            });
    }
}

void ProbablyHide::Start() {
    if (!HostPath()) return;
    // Drawn once everyone is there, unless the room's stored state decided.
    auto show = [this] {
        if (!isHide) isHide = world().random().value() < possibility;
        return !*isHide;
    };
    StartRoutine(SendWhenReady(
        engine::Ref<engine::NetworkBehaviour>(this), [this, show] { SendRpc("RpcHide", show()); },
        [this, show] { RpcHide(show()); }));
}

void ProbablyHide::RpcHide(bool isShow) { gameObject().SetActive(isShow); }

void RandomActiveChild::Awake() {
    if (IStorageItem* item = IStorageItem::Take(gameObject())) {
        engine::Ref<RandomActiveChild> self(this);
        item->Setup(
            [self, item] {
                if (self) item->SetData("Index", self->index);
            },
            [self, item] {
                if (!self) return;
                const Json v = item->GetData("Index");
                const int stored = v.is_number() ? JsonToInt(v) : -1;
                // A stored index that no longer names a variant (a broken or
                // older save) counts as absent: drawn again.
                self->index = stored >= 0 && stored < int(self->rooms.size()) ? stored : -1;
            });
    }
    if (index == -1) index = GlobalFunction::Choose(rates);
}

void RandomActiveChild::Start() {
    if (!HostPath()) return;
    StartRoutine(SendWhenReady(
        engine::Ref<engine::NetworkBehaviour>(this), [this] { SendRpc("RpcInit", index); },
        [this] { RpcInit(index); }));
}

void RandomActiveChild::RpcInit(int newIndex) {
    if (newIndex < 0 || newIndex >= int(rooms.size())) {
        engine::Log::Error("RandomActiveChild on '{}': no variant {} of {}", gameObject().name(), newIndex, rooms.size());
        return;
    }
    index = newIndex;
    for (const auto& r : rooms)
        if (r) r->SetActive(true);
    for (const auto& r : rooms)
        if (r) r->SetActive(false);
    if (const auto& chosen = rooms[size_t(newIndex)]) chosen->SetActive(true);
}

void RandomSprite::Awake() { sr = engine::MakeRef(GetComponent<engine::LookRenderer>()); }

void RandomSprite::OnEnable() {
    if (spriteList.empty()) return;
    const size_t i = size_t(world().random().Range(0, int(spriteList.size())));
    if (sr) sr->SetLook(spriteList[i]);
    if (!isScaleIn) return;
    transform().SetLocalScale({0.3f, 0.3f, 0.3f});
    engine::Tweens::Scale(transform(), 1.0f, 0.05f);
}

namespace {
// Consoles and phones draw these decorations still.
constexpr bool kStillDecorations =
#if defined(__ANDROID__) || defined(__SWITCH__) || (defined(__APPLE__) && defined(TARGET_OS_IPHONE) && TARGET_OS_IPHONE)
    true;
#else
    false;
#endif
}  // namespace

void RandomAnimator::Awake() {
    _animator = engine::MakeRef(GetComponent<engine::Animator>());
    if (kStillDecorations) {
        if (_animator) world().Destroy(_animator.get());
        world().Destroy(this);
        return;
    }
    if (_animator) _animator->SetEnabled(false);
    randomTime = world().random().Range(0.0f, 1.0f);
}

void RandomAnimator::Update() {
    timer += engine::Time::deltaTime();
    if (timer <= randomTime) return;
    if (_animator) _animator->SetEnabled(true);
    world().Destroy(this);
}

}  // namespace game
