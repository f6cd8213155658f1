#pragma once
// Named variables of a behaviour tree. A task parameter of a shared kind is
// bound by the tree data to one of them: every node bound to the same name
// reads and writes the same value. A parameter left unbound (or made local)
// holds a value of its own that no other node sees.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace engine::bt {

enum class VariableKind { Transform, GameObject, Float, Int, Bool };

const char* ToString(VariableKind k);
std::optional<VariableKind> ParseVariableKind(std::string_view text);

// The value of one variable. Object kinds hold a checked handle, so a
// destroyed target reads as none.
struct VariableValue {
    float f = 0;
    int i = 0;
    bool b = false;
    Ref<GameObject> object;
};

class SharedVariable {
public:
    SharedVariable(std::string name, VariableKind kind) : name_(std::move(name)), kind_(kind) {}

    const std::string& name() const { return name_; }
    VariableKind kind() const { return kind_; }
    const VariableValue& value() const { return value_; }
    void SetValue(const VariableValue& v) { value_ = v; }

    float GetFloat() const { return value_.f; }
    int GetInt() const { return value_.i; }
    bool GetBool() const { return value_.b; }
    GameObject* GetGameObject() const { return value_.object.get(); }
    engine::Transform* GetTransform() const {
        GameObject* go = value_.object.get();
        return go ? &go->transform() : nullptr;
    }
    void SetFloat(float v) { value_.f = v; }
    void SetInt(int v) { value_.i = v; }
    void SetBool(bool v) { value_.b = v; }
    void SetGameObject(GameObject* go) { value_.object = MakeRef(go); }
    void SetTransform(engine::Transform* t) { value_.object = MakeRef(t ? &t->gameObject() : nullptr); }

private:
    std::string name_;
    VariableKind kind_;
    VariableValue value_;
};

template <class T>
struct VariableTraits;
template <>
struct VariableTraits<float> {
    static constexpr VariableKind kind = VariableKind::Float;
    static float Get(const SharedVariable& v) { return v.GetFloat(); }
    static void Set(SharedVariable& v, float x) { v.SetFloat(x); }
};
template <>
struct VariableTraits<int> {
    static constexpr VariableKind kind = VariableKind::Int;
    static int Get(const SharedVariable& v) { return v.GetInt(); }
    static void Set(SharedVariable& v, int x) { v.SetInt(x); }
};
template <>
struct VariableTraits<bool> {
    static constexpr VariableKind kind = VariableKind::Bool;
    static bool Get(const SharedVariable& v) { return v.GetBool(); }
    static void Set(SharedVariable& v, bool x) { v.SetBool(x); }
};
template <>
struct VariableTraits<engine::Transform*> {
    static constexpr VariableKind kind = VariableKind::Transform;
    static engine::Transform* Get(const SharedVariable& v) { return v.GetTransform(); }
    static void Set(SharedVariable& v, engine::Transform* x) { v.SetTransform(x); }
};
template <>
struct VariableTraits<GameObject*> {
    static constexpr VariableKind kind = VariableKind::GameObject;
    static GameObject* Get(const SharedVariable& v) { return v.GetGameObject(); }
    static void Set(SharedVariable& v, GameObject* x) { v.SetGameObject(x); }
};

// A task parameter of a shared kind: local until the tree data binds it.
template <class T>
class Shared {
public:
    using Traits = VariableTraits<T>;
    static constexpr VariableKind kind = Traits::kind;

    Shared() : var_(std::make_shared<SharedVariable>(std::string(), kind)) {}
    Shared(T initial) : Shared() { Traits::Set(*var_, initial); }  // NOLINT: defaults read naturally

    T Value() const { return Traits::Get(*var_); }
    void SetValue(T v) { Traits::Set(*var_, v); }
    // The tree variable's name, or empty while the value is the node's own.
    const std::string& Name() const { return var_->name(); }
    bool IsShared() const { return !var_->name().empty(); }
    // From now on the node keeps a value of its own: writes elsewhere stop
    // reaching it, and its writes reach no other node.
    void MakeLocal(T v) {
        var_ = std::make_shared<SharedVariable>(std::string(), kind);
        Traits::Set(*var_, v);
    }
    void Bind(std::shared_ptr<SharedVariable> v) { var_ = std::move(v); }
    const std::shared_ptr<SharedVariable>& variable() const { return var_; }

private:
    std::shared_ptr<SharedVariable> var_;
};

using SharedFloat = Shared<float>;
using SharedInt = Shared<int>;
using SharedBool = Shared<bool>;
using SharedTransform = Shared<engine::Transform*>;
using SharedGameObject = Shared<GameObject*>;

}  // namespace engine::bt
