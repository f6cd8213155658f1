/*
 * Drives one tree of tasks: its text comes through a per-world cache, TreeBuilder turns that into
 * nodes, and Update steps the root. Run enters a node, ticks it and ends it when it finishes,
 * while Stop cuts a running node short; both finish in EndTask. Requests to switch on, off or
 * pause that arrive inside a tick wait in pending_ until the tick has unwound, so nodes are not
 * ended by them halfway through their own update.
 */
#include "engine/bt/BehaviorTree.h"

#include <map>

#include "engine/bt/TreeBuilder.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"

namespace engine::bt {

namespace {

// Tree files read once per world; every creature of a kind shares the text.
struct TreeFileCache {
    std::map<std::string, std::shared_ptr<const std::string>, std::less<>> files;

    // A missing file is not remembered, so a later call looks for it again; a file once read is
    // served from memory for the life of the cache.
    std::shared_ptr<const std::string> Get(const std::string& path) {
        auto it = files.find(path);
        if (it != files.end()) return it->second;
        auto bytes = Resources::LoadBytes(path);
        if (!bytes) return nullptr;
        auto text = std::make_shared<const std::string>(std::move(*bytes));
        files.emplace(path, text);
        return text;
    }
};

}  // namespace

// Only settings and the shared source text are copied. Tasks, variables, reset values, events and
// on/off state start fresh, and Awake or the first enable builds the copy's own nodes.
BehaviorTree::BehaviorTree(const BehaviorTree& o)
    : Component(o),
      treeName(o.treeName),
      startWhenEnabled(o.startWhenEnabled),
      pauseWhenDisabled(o.pauseWhenDisabled),
      sourceText_(o.sourceText_),
      sourceName_(o.sourceName_) {}

BehaviorTree::~BehaviorTree() = default;

bool BehaviorTree::Load() {
    if (treeName.empty()) {
        Log::Error("Behaviour tree on '{}' names no tree file", gameObject().name());
        loadFailed_ = true;
        return false;
    }
    std::string path = "bt/" + treeName;
    auto text = world().Singleton<TreeFileCache>().Get(path);
    if (!text) {
        Log::Error("Behaviour tree file '{}' not found (on '{}')", path, gameObject().name());
        loadFailed_ = true;
        return false;
    }
    // Stored before building so that LoadFromText finds equal text and keeps sharing the cached
    // string instead of copying it.
    sourceText_ = text;
    sourceName_ = path;
    return LoadFromText(*text, path);
}

bool BehaviorTree::Validate(std::string_view text, std::string_view source) {
    return TreeBuilder(nullptr, source).Build(text).has_value();
}

// The new tree is built before the old one is touched, so refused text leaves the current nodes in
// place.
bool BehaviorTree::LoadFromText(std::string_view text, std::string_view source) {
    auto built = TreeBuilder(this, source).Build(text);
    if (!built) {
        loadFailed_ = true;
        return false;
    }
    // The old nodes get their end hooks while they still exist; the assignment to root_ below
    // destroys them.
    if (root_) DoDisable(false);
    if (!sourceText_ || *sourceText_ != text) sourceText_ = std::make_shared<const std::string>(text);
    sourceName_ = std::string(source);
    root_ = std::move(built->root);
    variables_ = std::move(built->variables);
    restartWhenComplete_ = built->restartWhenComplete;
    resetValues_.clear();
    hasResetValues_ = false;
    // Old handlers must go before OnAwake runs, because that is where tasks register their events
    // again.
    events_.clear();
    state_ = State::Off;
    lastResult_ = TaskStatus::Inactive;
    loadFailed_ = false;
    ForEachTask([](Task& t) { t.OnAwake(); });
    return true;
}

// Walks depth first, parents before children. Children are pushed last to first, so the first is
// popped next and the visit follows file order.
void BehaviorTree::ForEachTask(const std::function<void(Task&)>& fn) const {
    if (!root_) return;
    std::vector<Task*> stack{root_.get()};
    while (!stack.empty()) {
        Task* t = stack.back();
        stack.pop_back();
        fn(*t);
        if (auto* p = dynamic_cast<ParentTask*>(t))
            for (size_t i = p->childCount(); i-- > 0;) stack.push_back(&p->child(i));
    }
}

Task* BehaviorTree::FindTask(std::string_view name) const {
    Task* found = nullptr;
    ForEachTask([&](Task& t) {
        if (!found && (t.nodeName() == name || t.className() == name)) found = &t;
    });
    return found;
}

std::vector<Task*> BehaviorTree::RunningTasks() const {
    std::vector<Task*> out;
    ForEachTask([&](Task& t) {
        if (t.IsRunning()) out.push_back(&t);
    });
    return out;
}

// --- on, off, pause -------------------------------------------------------

void BehaviorTree::EnableBehavior() {
    if (ticking_) {
        pending_.push_back(Op::Enable);
        return;
    }
    DoEnable();
}

void BehaviorTree::DisableBehavior(bool pause) {
    if (ticking_) {
        pending_.push_back(pause ? Op::Pause : Op::Disable);
        return;
    }
    DoDisable(pause);
}

// Builds the tree first if there is none yet. After a failed load it gives up quietly, so repeated
// enabling does not log the same error again.
void BehaviorTree::DoEnable() {
    if (!root_) {
        if (loadFailed_) return;
        if (sourceText_) {
            if (!LoadFromText(*sourceText_, sourceName_)) return;
        } else if (!treeName.empty()) {
            if (!Load()) return;
        } else {
            return;
        }
    }
    if (state_ == State::Paused) {
        state_ = State::Running;
        for (Task* t : RunningTasks()) t->OnPause(false);
        return;
    }
    if (state_ == State::Running) return;
    // Values are paired with variables by index; loading a tree clears the saved values, so the
    // two lists come from the same build.
    if (hasResetValues_)
        for (size_t i = 0; i < variables_.size() && i < resetValues_.size(); ++i)
            variables_[i]->SetValue(resetValues_[i]);
    ForEachTask([](Task& t) { t.OnBehaviorRestart(); });
    state_ = State::Running;
}

void BehaviorTree::DoDisable(bool pause) {
    if (state_ == State::Off) return;
    if (pause) {
        if (state_ == State::Running) {
            state_ = State::Paused;
            for (Task* t : RunningTasks()) t->OnPause(true);
        }
        return;
    }
    // Set before the end hooks run, so a hook that asks to disable again returns at once. A paused
    // tree also passes here and has its nodes ended.
    state_ = State::Off;
    if (root_) Stop(*root_);
}

bool BehaviorTree::StopRequested() const {
    for (Op op : pending_)
        if (op != Op::Enable) return true;
    return false;
}

// Applies the requests in the order they were made. Disable then Enable within one tick ends the
// running nodes and restarts the tree; Enable then Disable on a running tree just turns it off.
void BehaviorTree::ApplyPending() {
    auto ops = std::move(pending_);
    pending_.clear();
    for (Op op : ops) {
        if (op == Op::Enable) DoEnable();
        else DoDisable(op == Op::Pause);
    }
}

// --- ticking ----------------------------------------------------------------

void BehaviorTree::Tick() {
    // The ticking_ test also turns away a nested Tick called from within a task.
    if (!root_ || state_ != State::Running || ticking_) return;
    ticking_ = true;
    TaskStatus s = Run(*root_);
    ticking_ = false;
    ++tickCount_;
    // A queued switch takes precedence over the result of this tick: lastResult_ stays as it was
    // and treeCompleted is not raised.
    if (!pending_.empty()) {
        ApplyPending();
        return;
    }
    if (s != TaskStatus::Running) {
        lastResult_ = s;
        // The next tick enters the root again, unless the tree ends here.
        if (!restartWhenComplete_) state_ = State::Off;
        treeCompleted.Raise(s);
    }
}

// Clears the whole subtree. Without this, Parallel would skip children that succeeded in an
// earlier pass, and ordered composites would compare conditions with stale answers.
void BehaviorTree::ResetStatuses(Task& t) {
    t.lastStatus_ = TaskStatus::Inactive;
    if (auto* p = t.AsParent())
        for (auto& c : p->children_) ResetStatuses(*c);
}

// Enters the node if it is not running, then updates it in the same tick, so a leaf can start and
// finish in one call.
TaskStatus BehaviorTree::Run(Task& t) {
    auto* parent = t.AsParent();
    if (!t.running_) {
        t.running_ = true;
        if (parent)
            for (auto& c : parent->children_) ResetStatuses(*c);
        t.OnStart();
    }
    TaskStatus s = parent ? parent->Tick() : t.OnUpdate();
    if (s == TaskStatus::Inactive) s = TaskStatus::Failure;
    // The running_ test keeps a node that was already stopped during its own update from being
    // ended twice.
    if (s != TaskStatus::Running && t.running_) {
        t.lastStatus_ = s;
        EndTask(t);
    }
    return s;
}

// Children are stopped before the node's own OnEnd, so end hooks run from the leaves upwards.
void BehaviorTree::EndTask(Task& t) {
    if (auto* p = t.AsParent())
        for (auto& c : p->children_) Stop(*c);
    t.running_ = false;
    t.OnEnd();
    t.StopAllRoutines();
}

// An idle node is skipped with its subtree, which holds because EndTask leaves no child running
// under an ended parent. The Inactive status marks a node cut short, as opposed to one that gave a
// result.
void BehaviorTree::Stop(Task& t) {
    if (!t.running_) return;
    t.lastStatus_ = TaskStatus::Inactive;
    EndTask(t);
}

// Asks a condition for its answer without changing running_ or lastStatus_, so the caller can
// compare it with the earlier status. The counter lets tasks see, through IsReevaluating, that
// they must not use anything up.
TaskStatus BehaviorTree::Reevaluate(Task& t) {
    ++reevaluating_;
    t.OnStart();
    TaskStatus s = t.OnUpdate();
    t.OnEnd();
    --reevaluating_;
    return s == TaskStatus::Inactive ? TaskStatus::Failure : s;
}

// --- events and variables ---------------------------------------------------

void BehaviorTree::SendEvent(std::string_view name) {
    if (state_ == State::Off) return;
    // Handlers are copied out first, so one that adds or removes events cannot disturb the
    // iteration.
    std::vector<std::function<void()>> handlers;
    for (auto [it, end] = events_.equal_range(name); it != end; ++it) handlers.push_back(it->second);
    for (auto& h : handlers) h();
}

SharedVariable* BehaviorTree::GetVariable(std::string_view name) const {
    for (const auto& v : variables_)
        if (v->name() == name) return v.get();
    return nullptr;
}

void BehaviorTree::SaveResetValues() {
    resetValues_.clear();
    for (const auto& v : variables_) resetValues_.push_back(v->value());
    hasResetValues_ = true;
}

// --- component hooks --------------------------------------------------------

void BehaviorTree::Awake() {
    if (root_) return;
    if (sourceText_) LoadFromText(*sourceText_, sourceName_);  // a copy of a built tree
    else if (!treeName.empty()) Load();
}

void BehaviorTree::OnEnable() {
    if (startWhenEnabled) EnableBehavior();
}

void BehaviorTree::OnDisable() { DisableBehavior(pauseWhenDisabled); }

void BehaviorTree::Update() { Tick(); }

// Goes to the running nodes, parents included; a paused tree ignores collisions.
void BehaviorTree::OnCollisionEnter2D(const Collision2D& collision) {
    if (state_ != State::Running) return;
    for (Task* t : RunningTasks()) t->OnCollisionEnter2D(collision);
}

}  // namespace engine::bt
