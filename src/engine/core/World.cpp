/*
 * Runs one world: it owns the objects, calls their components' callbacks and advances time frame
 * by frame. New objects are linked and queued while a build is open, and wake when the outermost
 * build ends; Start follows in the next RunStarts. Destroy only marks and queues, and
 * FlushDestroys does the work at the end of Step, so pointers met during a frame's passes usually
 * stay good. Freed entries leave null slots in the lists, which Step closes up last, when no pass
 * is walking them. Entry points that run callbacks open a WorldScope, so that code reached from
 * them finds this world as the current one.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <atomic>

#include "engine/core/Log.h"

namespace engine {
namespace {

// One per thread, so worlds stepped on different threads do not see each other as current.
thread_local World* g_current = nullptr;

// Hidden component that carries routines kept across scene loads.
class RoutineCarrier : public Component {};

}  // namespace

World* World::Current() { return g_current; }

// Scopes nest: each puts back the world it found, so a world stepped from inside another's
// callback leaves the outer one current again.
WorldScope::WorldScope(World& w) : previous_(g_current) { g_current = &w; }
WorldScope::~WorldScope() { g_current = previous_; }

// One counter serves the worlds of all threads, hence atomic. No two calls get the same number, so
// a serial from a closed world can't match a later one.
uint64_t World::NextSingletonSerial() {
    static std::atomic<uint64_t> next{1};
    return next++;
}

World::World(uint64_t seed, std::string name)
    : name_(std::move(name)), random_(seed), routines_(*this), scenes_(*this), failures_(name_) {
    scenes_.InitEmpty();
}

World::~World() {
    WorldScope scope(*this);
    closing_ = true;
    FlushDestroys();
    // Every object leaves with its OnDisable/OnDestroy, as on quitting.
    std::vector<Ref<GameObject>> roots;
    // Roots are gathered as Refs before any is destroyed, because the callbacks of one may free
    // another.
    for (auto& o : objects_)
        if (o && !o->transform().parent()) roots.emplace_back(o.get());
    for (auto& r : roots)
        if (r) DestroyNow(*r);
    // OnDisable and OnDestroy calls above may have queued further destroys.
    FlushDestroys();
    routines_.Clear();  // frames released before the services they may use
    singletonSerial_ = NextSingletonSerial();  // no cached answer outlives its singleton
    while (!singletons_.empty()) singletons_.pop_back();
    singletonIndex_.clear();
    failures_.Flush();
}

// --- objects ---------------------------------------------------------------

GameObject* World::NewObject(std::string name, GameObject* parent) {
    auto owned = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name)));
    GameObject* go = owned.get();
    // The object's slot in objects_, by which FreeObject finds it. Step renumbers it when it
    // closes up the list.
    go->index_ = objects_.size();
    go->instanceID_ = ++lastInstanceID_;
    go->scene_ = scenes_.GetActiveScene().handle;
    objects_.push_back(std::move(owned));
    if (parent) {
        // Linked by hand: no pose to keep and no activation to announce yet.
        go->transform_.parent_ = &parent->transform_;
        parent->transform_.children_.push_back(&go->transform_);
    }
    go->activeInHierarchy_ = go->activeSelf_ && (!parent || parent->activeInHierarchy_);
    go->everActive_ = go->activeInHierarchy_;
    // During a build nothing wakes yet; the object waits in the queue for EndBuild.
    if (IsBuilding()) pendingBuild_.emplace_back(go);
    return go;
}

GameObject* World::CreateGameObject(std::string name, GameObject* parent) {
    WorldScope scope(*this);
    return NewObject(std::move(name), parent);
}

GameObject* World::BuildFromTemplate(const Template& t, GameObject* parent,
                                     const std::function<void(GameObject&)>& finish) {
    WorldScope scope(*this);
    BeginBuild();
    GameObject* go = NewObject(t.name, parent);
    // A bare pointer that the copying Instantiate reads later, so the template has to outlive the
    // objects made from it.
    go->template_ = &t;
    if (t.build) Guarded("Building template", t.path, [&] { t.build(*go); });
    // Runs before EndBuild, so a position or name set here is already in place when the first
    // Awake runs.
    if (finish) finish(*go);
    EndBuild();
    return go;
}

GameObject* World::Instantiate(const Template& t, GameObject* parent) { return BuildFromTemplate(t, parent, {}); }

GameObject* World::Instantiate(const Template& t, Vector3 position, Quaternion rotation, GameObject* parent) {
    return BuildFromTemplate(t, parent, [&](GameObject& go) { go.transform().SetPositionAndRotation(position, rotation); });
}

GameObject* World::Instantiate(const GameObject& original, GameObject* parent) {
    WorldScope scope(*this);
    auto copyState = [&original](GameObject& go) {
        go.SetName(original.name());
        go.SetTag(original.tag());
        go.SetLayer(original.layer());
        go.transform().SetLocalPosition(original.transform().localPosition());
        go.transform().SetLocalRotation(original.transform().localRotation());
        go.transform().SetLocalScale(original.transform().localScale());
        go.SetActive(original.activeSelf());
    };
    // An object made from a template is copied by running its recipe again, then taking over the
    // name, tag, layer, local pose and active flag of the original. Other changes made to the
    // original since it was built, such as component values or added children, are not carried
    // over.
    if (original.template_) return BuildFromTemplate(*original.template_, parent, copyState);
    BeginBuild();
    GameObject* go = CopyTree(original, parent);
    EndBuild();
    return go;
}

// Copies an object without a recipe, parent first, then its children in order. Fields are set
// directly since the new transform is still dirty and nobody needs telling before the build ends.
// Active state is worked out again because NewObject did so before the source's own flag was
// known. A component that yields no copy is logged and left out, and the rest go on.
GameObject* World::CopyTree(const GameObject& src, GameObject* parent) {
    GameObject* go = NewObject(src.name_, parent);
    go->tag_ = src.tag_;
    go->layer_ = src.layer_;
    go->transform_.localPosition_ = src.transform_.localPosition_;
    go->transform_.localRotation_ = src.transform_.localRotation_;
    go->transform_.localScale_ = src.transform_.localScale_;
    go->activeSelf_ = src.activeSelf_;
    go->activeInHierarchy_ = go->activeSelf_ && (!parent || parent->activeInHierarchy_);
    go->everActive_ = go->activeInHierarchy_;
    for (size_t i = 0; i < src.components_.size(); ++i) {
        std::unique_ptr<Component> copy = src.cloners_[i] ? src.cloners_[i](*src.components_[i]) : nullptr;
        if (!copy) {
            Log::Warning("Can't copy component {} of '{}'", src.components_[i]->TypeName(), src.name_);
            continue;
        }
        go->Attach(std::move(copy), src.cloners_[i]);
    }
    for (Transform* ch : src.transform_.children_) CopyTree(ch->gameObject(), go);
    return go;
}

void World::EndBuild() {
    // In nested builds only the outermost wakes anything, so an object built inside a recipe also
    // waits until the whole tree stands.
    if (--buildDepth_ > 0) return;
    // The queue is moved out first, since an Awake may open a build of its own that fills and
    // empties the same queue. An object queued twice does no harm: the awoken_ and enabledCalled_
    // flags let each callback through once.
    auto built = std::move(pendingBuild_);
    pendingBuild_.clear();
    for (auto& r : built)
        if (r && r->activeInHierarchy_) RunAwakeAndEnable(*r);
}

void World::OnComponentAttached(Component& c) {
    c.behaviourIndex_ = behaviours_.size();
    behaviours_.push_back(&c);
    for (int i = 0; i < 3; ++i)
        if (c.hooks_ & (1 << i)) {
            c.hookIndex_[i] = hooked_[i].size();
            hooked_[i].push_back(&c);
        }
    GameObject& go = c.gameObject();
    if (IsBuilding()) {
        // Queues the object even if it existed before this build, so that its new component is
        // woken too. Checking only the last entry avoids most repeats when several components are
        // added in a row.
        if (pendingBuild_.empty() || pendingBuild_.back().get() != &go) pendingBuild_.emplace_back(&go);
        return;
    }
    // On an inactive object even Awake waits, until OnActiveChanged switches the object on.
    if (!go.activeInHierarchy_) return;
    WorldScope scope(*this);
    c.awoken_ = true;
    Guarded("Awake", &c, [&] { c.Awake(); });
    // Asked after Awake, which may itself have disabled the component, switched the object off or
    // destroyed either.
    if (c.enabled_ && go.activeInHierarchy_ && !c.destroyPending_) EnableComponent(c);
}

void World::RunAwakeAndEnable(GameObject& go) {
    // Components added by an Awake are handled by OnComponentAttached itself.
    for (size_t i = 0; i < go.components_.size(); ++i) {
        Component* c = go.components_[i].get();
        // Checked on each turn, because a callback may switch the object off. The components not
        // reached yet are woken at its next activation.
        if (!go.activeInHierarchy_) return;
        if (!c->awoken_) {
            c->awoken_ = true;
            Guarded("Awake", c, [&] { c->Awake(); });
        }
        if (c->enabled_ && go.activeInHierarchy_ && !c->enabledCalled_) EnableComponent(*c);
    }
}

void World::EnableComponent(Component& c) {
    if (c.enabledCalled_) return;
    // Set before the call, so that an OnEnable which leads back here does not run twice.
    c.enabledCalled_ = true;
    Guarded("OnEnable", &c, [&] { c.OnEnable(); });
    // Start comes once in a component's life, so later enables skip the queue, and startQueued_
    // keeps an off-and-on before that Start from queueing it twice.
    if (!c.started_ && !c.startQueued_) {
        c.startQueued_ = true;
        pendingStart_.emplace_back(&c);
    }
}

void World::DisableComponent(Component& c) {
    if (!c.enabledCalled_) return;
    c.enabledCalled_ = false;
    Guarded("OnDisable", &c, [&] { c.OnDisable(); });
}

// Only collects the objects whose state flips. Callbacks run afterwards in OnActiveChanged, so
// they can't change the child lists while this walks them.
void World::PropagateActive(GameObject& go, bool parentActive, std::vector<GameObject*>& changed) {
    bool now = go.activeSelf_ && parentActive;
    if (now == go.activeInHierarchy_) return;  // the subtree below is unchanged too
    go.activeInHierarchy_ = now;
    if (now) go.everActive_ = true;
    changed.push_back(&go);
    for (Transform* ch : go.transform_.children_) PropagateActive(ch->gameObject(), now, changed);
}

void World::OnActiveChanged(GameObject& go) {
    WorldScope scope(*this);
    Transform* p = go.transform_.parent_;
    std::vector<GameObject*> changed;
    PropagateActive(go, !p || p->gameObject().activeInHierarchy_, changed);
    for (GameObject* g : changed) {
        if (g->activeInHierarchy_) {
            if (IsBuilding()) pendingBuild_.emplace_back(g);
            else RunAwakeAndEnable(*g);
        } else {
            // Switching an object off ends its components' routines before their OnDisable.
            // DisableComponent alone leaves them running.
            for (auto& c : g->components_) routines_.StopAllOf(*c);
            for (size_t i = 0; i < g->components_.size(); ++i) {
                if (g->activeInHierarchy_) break;  // re-activated by a callback
                DisableComponent(*g->components_[i]);
            }
        }
    }
}

// A new parent may be active where the old one was not, or the reverse; if the result is the same,
// nothing is called.
void World::OnParentChanged(GameObject& go) { OnActiveChanged(go); }

void World::Destroy(GameObject* go) {
    if (!go || go->destroyPending_) return;
    std::vector<GameObject*> stack{go};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        // The whole subtree is marked but only its top is queued, since DestroyNow takes the
        // children along. A child already queued by itself is skipped at the flush if its parent
        // went first.
        g->destroyPending_ = true;
        for (Transform* ch : g->transform_.children_) stack.push_back(&ch->gameObject());
    }
    destroyObjects_.emplace_back(go);
}

void World::Destroy(Component* c) {
    if (!c || c->destroyPending_) return;
    c->destroyPending_ = true;
    destroyComponents_.emplace_back(c);
}

void World::Discard(GameObject* go) {
    if (go) DestroyNow(*go);
}

void World::DontDestroyOnLoad(GameObject* go) {
    if (!go) return;
    // Only the root carries the mark, because UnloadScene picks roots by scene and takes whole
    // trees: keeping a child keeps everything it hangs under.
    GameObject& root = go->transform_.root().gameObject();
    root.scene_ = kPersistentScene;
}

void World::MoveToActiveScene(GameObject* go) {
    if (!go) return;
    go->transform_.root().gameObject().scene_ = scenes_.GetActiveScene().handle;
}

void World::FlushDestroys() {
    // Repeats until both queues stay empty, as an OnDestroy may destroy more. Each batch is moved
    // out first, so new entries go to a fresh list and not to the one being walked.
    while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
        auto comps = std::move(destroyComponents_);
        destroyComponents_.clear();
        for (auto& c : comps)
            if (c) DestroyComponentNow(*c);
        auto objs = std::move(destroyObjects_);
        destroyObjects_.clear();
        for (auto& o : objs)
            if (o) DestroyNow(*o);
    }
}

void World::DestroyComponentNow(Component& c) {
    GameObject& go = c.gameObject();
    routines_.StopAllOf(c);
    if (go.activeInHierarchy_) DisableComponent(c);
    // A component that never woke gets no OnDestroy.
    if (c.awoken_) Guarded("OnDestroy", &c, [&] { c.OnDestroy(); });
    ForgetComponent(c);
    // The position is looked up only after the callbacks, which may have added or removed
    // components. cloners_ runs parallel to components_, so both lose the same index.
    for (size_t i = 0; i < go.components_.size(); ++i)
        if (go.components_[i].get() == &c) {
            auto dying = std::move(go.components_[i]);
            go.components_.erase(go.components_.begin() + long(i));
            go.found_.clear();
            go.cloners_.erase(go.cloners_.begin() + long(i));
            break;  // `dying` frees the component here
        }
}

// Destroys a tree at once in three passes: every OnDisable, then every OnDestroy, then the
// freeing, so callbacks still find the tree's other objects in place. Pushing children in reverse
// lists them in sibling order: A with children B and C, and D under B, gives A, B, D, C, and they
// are freed as C, D, B, A.
void World::DestroyNow(GameObject& go) {
    WorldScope scope(*this);
    std::vector<Ref<GameObject>> tree;
    std::vector<GameObject*> stack{&go};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        g->destroyPending_ = true;
        tree.emplace_back(g);
        for (auto it = g->transform_.children_.rbegin(); it != g->transform_.children_.rend(); ++it)
            stack.push_back(&(*it)->gameObject());
    }
    for (auto& r : tree) {
        if (!r) continue;
        for (auto& c : r->components_) routines_.StopAllOf(*c);
        if (r->activeInHierarchy_)
            for (size_t i = 0; i < r->components_.size(); ++i) DisableComponent(*r->components_[i]);
    }
    for (auto& r : tree) {
        if (!r) continue;
        for (size_t i = 0; i < r->components_.size(); ++i) {
            Component* c = r->components_[i].get();
            if (c->awoken_) Guarded("OnDestroy", c, [&] { c->OnDestroy(); });
        }
    }
    // A callback may have destroyed this very tree through Discard; `go` must not be touched then.
    if (!tree.front()) return;
    Transform& t = go.transform_;
    if (t.parent_) {
        auto& sib = t.parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), &t), sib.end());
        t.parent_ = nullptr;
    }
    for (auto it = tree.rbegin(); it != tree.rend(); ++it)
        if (*it) FreeObject(**it);
}

void World::ForgetComponent(Component& c) {
    // The slot is emptied, not erased, because a frame pass may be walking the list by index and
    // the other components' stored indexes must stay right until Step closes the gaps.
    behaviours_[c.behaviourIndex_] = nullptr;
    for (int i = 0; i < 3; ++i)
        if (c.hooks_ & (1 << i)) hooked_[i][c.hookIndex_[i]] = nullptr;
    behavioursHaveHoles_ = true;
}

void World::FreeObject(GameObject& go) {
    for (auto& c : go.components_) ForgetComponent(*c);
    // Children are freed first, so nothing below still points here.
    go.transform_.children_.clear();
    objectsHaveHoles_ = true;
    objects_[go.index_].reset();
}

void World::UnloadScene(int scene) {
    std::vector<Ref<GameObject>> roots;
    for (auto& o : objects_)
        if (o && !o->transform_.parent_ && o->scene_ == scene) roots.emplace_back(o.get());
    for (auto& r : roots)
        if (r) DestroyNow(*r);
    FlushDestroys();
}

// The first match in creation order. Inactive objects are passed over, while one already marked by
// Destroy is still found until the flush.
GameObject* World::Find(std::string_view name) const {
    for (auto& o : objects_)
        if (o && o->activeInHierarchy_ && o->name_ == name) return o.get();
    return nullptr;
}

GameObject* World::FindWithTag(std::string_view tag) const {
    for (auto& o : objects_)
        if (o && o->activeInHierarchy_ && o->tag_ == tag) return o.get();
    return nullptr;
}

std::vector<GameObject*> World::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (o && o->activeInHierarchy_ && o->tag_ == tag) out.push_back(o.get());
    return out;
}

std::vector<GameObject*> World::RootObjects(int scene) const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (o && !o->transform_.parent_ && o->scene_ == scene) out.push_back(o.get());
    return out;
}

const Template* World::FindTemplate(std::string_view nameOrPath) const {
    // The world's own template wins over a shared one of the same name.
    if (const Template* t = templates_.Find(nameOrPath)) return t;
    return TemplateRegistry::FindShared(nameOrPath);
}

RoutineHandle World::StartPersistentRoutine(Routine r) {
    // The host is made on first use and kept out of scene unloading. If it has been destroyed
    // since, the Ref is empty and a new one is made.
    if (!routineCarrier_) {
        GameObject* go = CreateGameObject("RoutineHost");
        DontDestroyOnLoad(go);
        routineCarrier_ = MakeRef(go->AddComponent<RoutineCarrier>());
    }
    return routines_.Start(routineCarrier_.get(), std::move(r));
}

// --- frame -------------------------------------------------------------------

ConnectionId World::AddHook(FramePhase phase, std::function<void()> fn) {
    return hooks_[int(phase)].Connect(std::move(fn));
}

void World::RemoveHook(FramePhase phase, ConnectionId id) { hooks_[int(phase)].Disconnect(id); }

void World::RunHooks(FramePhase p) {
    Guarded("Frame hook", [&] { hooks_[int(p)].Raise(); });
}

void World::RunStarts() {
    // Components enabled by one of these Starts land in a fresh list and get theirs next frame.
    auto pending = std::move(pendingStart_);
    pendingStart_.clear();
    for (auto& r : pending) {
        Component* c = r.get();
        if (!c) continue;
        // Cleared even if Start is skipped below, so that a component disabled before its turn is
        // queued again by its next enable.
        c->startQueued_ = false;
        if (c->started_ || !c->enabledCalled_ || c->destroyPending_) continue;
        c->started_ = true;
        Guarded("Start", c, [&] { c->Start(); });
    }
}

void World::ForEachBehaviour(int list, void (Component::*hook)(), const char* hookName) {
    // Components added during the pass wait for their Start next frame.
    std::vector<Component*>& all = hooked_[list];
    const size_t n = all.size();
    const std::string_view what = hookName;  // measured once, not per component
    for (size_t i = 0; i < n; ++i) {
        Component* c = all[i];
        if (c && c->started_ && c->enabledCalled_) Guarded(what, c, [&] { (c->*hook)(); });
    }
}

void World::Step(double realDeltaSeconds) {
    WorldScope scope(*this);
    TimeState& t = time_;
    float raw = float(std::max(0.0, realDeltaSeconds));
    t.frameCount++;
    t.unscaledDeltaTime = raw;
    t.unscaledTime += raw;
    t.realtimeSinceStartup += raw;
    // With the default limit of a third of a second, a 2 second stall at scale 0.5 moves scaled
    // time by about 0.167, while unscaled time above takes the full 2. A negative scale counts as
    // 0.
    t.deltaTime = std::min(raw, t.maximumDeltaTime) * std::max(0.0f, t.timeScale);
    t.time += t.deltaTime;

    RunHooks(FramePhase::FrameBegin);
    scenes_.CompletePendingLoad();
    // After the scene load, so that components enabled during it get their Start in this same
    // frame.
    RunStarts();

    t.fixedAccumulator += t.deltaTime;
    int steps = 0;
    const float frameDelta = t.deltaTime;
    // With a step of 0.02, a frame of 0.05 runs two steps and leaves 0.01; the next such frame
    // reaches 0.06 and runs three. The small tolerance keeps rounding from pushing a due step into
    // the next frame.
    while (t.fixedAccumulator + 1e-7 >= t.fixedDeltaTime && steps < t.maxFixedStepsPerFrame) {
        t.inFixedStep = true;
        t.deltaTime = t.fixedDeltaTime;
        t.fixedTime += t.fixedDeltaTime;
        // Raised before the callbacks, so the first step is number 1 and Transform can use 0 for
        // no step.
        t.fixedStepCount++;
        ForEachBehaviour(0, &Component::FixedUpdate, "FixedUpdate");
        routines_.FixedStepPass();
        RunHooks(FramePhase::FixedStep);
        t.fixedAccumulator -= t.fixedDeltaTime;
        t.inFixedStep = false;
        ++steps;
    }
    // At the step limit the backlog is dropped, or slow frames would pile up ever more steps. A
    // frame of a third of a second runs 8 steps of 0.02 and has about 0.173 left, which is cut to
    // 0.02.
    if (steps == t.maxFixedStepsPerFrame) t.fixedAccumulator = std::min<double>(t.fixedAccumulator, t.fixedDeltaTime);
    // Update and later passes see the frame's own delta again, not the fixed step.
    t.deltaTime = frameDelta;

    ForEachBehaviour(1, &Component::Update, "Update");
    routines_.FramePass();
    RunHooks(FramePhase::AfterUpdate);
    ForEachBehaviour(2, &Component::LateUpdate, "LateUpdate");
    RunHooks(FramePhase::LateUpdate);
    routines_.EndOfFramePass();
    RunHooks(FramePhase::FrameEnd);
    // Runs after all passes, so a component destroyed in its Update still gets this frame's
    // LateUpdate.
    FlushDestroys();
    failures_.Tick(t.frameCount);

    // Slides the live entries over the empty slots, keeping their order, and renumbers them: a,
    // null, b becomes a, b, with b now at index 1.
    if (behavioursHaveHoles_) {
        size_t k = 0;
        for (Component* c : behaviours_)
            if (c) {
                c->behaviourIndex_ = k;
                behaviours_[k++] = c;
            }
        behaviours_.resize(k);
        for (int i = 0; i < 3; ++i) {
            std::vector<Component*>& all = hooked_[i];
            k = 0;
            for (Component* c : all)
                if (c) {
                    c->hookIndex_[i] = k;
                    all[k++] = c;
                }
            all.resize(k);
        }
        behavioursHaveHoles_ = false;
    }
    if (objectsHaveHoles_) {
        size_t k = 0;
        for (auto& o : objects_)
            if (o) {
                o->index_ = k;
                // Before the first hole an entry is moved onto itself, which unique_ptr's move
                // assignment handles without losing the object.
                objects_[k++] = std::move(o);
            }
        objects_.resize(k);
        objectsHaveHoles_ = false;
    }
}

void World::RunFrames(int n, double dt) {
    for (int i = 0; i < n; ++i) Step(dt);
}

void World::NotifyApplicationPause(bool paused) {
    WorldScope scope(*this);
    // Components added by a callback are not told in this round. Unlike the frame hooks, this also
    // reaches enabled components whose Start has not run yet.
    const size_t n = behaviours_.size();
    for (size_t i = 0; i < n; ++i)
        if (Component* c = behaviours_[i]; c && c->enabledCalled_)
            Guarded("OnApplicationPause", c, [&] { c->OnApplicationPause(paused); });
}

void World::NotifyApplicationQuit() {
    WorldScope scope(*this);
    const size_t n = behaviours_.size();
    for (size_t i = 0; i < n; ++i)
        if (Component* c = behaviours_[i]; c && c->enabledCalled_)
            Guarded("OnApplicationQuit", c, [&] { c->OnApplicationQuit(); });
}

}  // namespace engine
