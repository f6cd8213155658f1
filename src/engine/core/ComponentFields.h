#pragma once
// The settable fields of components, declared once per class, so that scene
// and template files (content/scenes, content/templates) can make components
// by class name and set them by field name. A class that declares no fields
// here cannot be placed by data at all.
//
//   static engine::ComponentFields<Door> doorFields = engine::ComponentFields<Door>("Door")
//       .Inherits<InteractiveObject>()      // the fields declared for a base class
//       .Float("openTime", &Door::openTime)
//       .Ref("key", &Door::key)             // Ref<GameObject> or Ref<SomeComponent>
//       .Look("look", &Door::lookName)
//       .Enum("side", &Door::side, {{"Left", Side::Left}, {"Right", Side::Right}})
//       .List<Vector2>("stops", &Door::SetStops);
//
// A member is a data member, a setter method or a callable (C&, value). Names
// (looks, templates, terms, sounds, ...) are texts that the content check
// resolves; references name another object of the same file by its path and
// are set once every object of the file exists, before any of them wakes.
// Abstract classes declare fields for their subclasses to inherit and are
// never made by name.

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

// Components made by class name; only classes that declare their fields are in it.
using ComponentClasses = ClassRegistry<Component>;

enum class FieldKind { Int, Float, Bool, Text, Enum, Vector2, Vector3, Color, Reference, Name };

// A value read from a file, checked against its field's kind.
struct FieldValue {
    double number = 0;
    bool flag = false;
    int enumValue = 0;
    std::string text;  // texts, names and reference paths
    Vector3 vector;
    Color color;
    std::vector<FieldValue> items;  // the elements of a list
};

// The object of the file at a path, nullptr when there is none.
using ObjectLookup = std::function<GameObject*(std::string_view path)>;

struct FieldInfo {
    std::string name;
    FieldKind kind = FieldKind::Int;
    bool list = false;
    std::string nameKind;                                  // Name: "look", "template", "term", ...
    std::vector<std::pair<std::string, int>> enumValues;  // Enum
    std::string target;                                    // Reference: what the path must lead to
    // Sets a checked value on a component of the declaring class.
    std::function<void(Component&, const FieldValue&, const ObjectLookup&)> set;
    // References: whether every path leads to an object with what the field
    // needs, with the reason when not.
    std::function<bool(const FieldValue&, const ObjectLookup&, std::string& why)> check;

    // "a number", "a colour \"#RRGGBB[AA]\"", "a list of look names", ...
    std::string Describe() const;
};

class ComponentClass {
public:
    const std::string& name() const { return name_; }
    // Abstract classes only lend their fields.
    bool creatable() const { return ComponentClasses::Has(name_); }
    // A new component of this class on the object; nullptr for an abstract class.
    Component* AddTo(GameObject& go) const;
    // Whether a component is of this class (or derived from it).
    bool Is(const Component& c) const { return is_(c); }
    // Its own field of that name, else an inherited one.
    const FieldInfo* FindField(std::string_view field) const;
    // Its own fields, then inherited ones, each name once.
    std::vector<const FieldInfo*> Fields() const;

    // nullptr for a class that declares no fields.
    static const ComponentClass* Find(std::string_view name);
    static const ComponentClass* Of(const std::type_info& type);
    // The registered name of a class, else its C++ name.
    static std::string NameOf(const std::type_info& type);

private:
    template <class C>
    friend class ComponentFields;
    static ComponentClass& Declare(std::string name, const std::type_info& type, bool (*is)(const Component&),
                                   GameObject::Cloner cloner);
    void Add(FieldInfo f);

    std::string name_;
    const std::type_info* type_ = nullptr;
    bool (*is_)(const Component&) = nullptr;
    GameObject::Cloner cloner_ = nullptr;
    std::vector<FieldInfo> fields_;
    std::vector<const std::type_info*> bases_;
};

namespace fields_detail {

template <class V>
constexpr FieldKind KindOf() {
    if constexpr (std::is_same_v<V, bool>) return FieldKind::Bool;
    else if constexpr (std::is_integral_v<V>) return FieldKind::Int;
    else if constexpr (std::is_floating_point_v<V>) return FieldKind::Float;
    else if constexpr (std::is_same_v<V, std::string>) return FieldKind::Text;
    else if constexpr (std::is_same_v<V, Vector2>) return FieldKind::Vector2;
    else if constexpr (std::is_same_v<V, Vector3>) return FieldKind::Vector3;
    else if constexpr (std::is_same_v<V, Color>) return FieldKind::Color;
    else static_assert(sizeof(V) == 0, "no field kind for this type");
}

template <class V>
V As(const FieldValue& v) {
    if constexpr (std::is_same_v<V, bool>) return v.flag;
    else if constexpr (std::is_integral_v<V>) return V(v.number);
    else if constexpr (std::is_floating_point_v<V>) return V(v.number);
    else if constexpr (std::is_same_v<V, std::string>) return v.text;
    else if constexpr (std::is_same_v<V, Vector2>) return Vector2{v.vector.x, v.vector.y};
    else if constexpr (std::is_same_v<V, Vector3>) return v.vector;
    else if constexpr (std::is_same_v<V, Color>) return v.color;
}

template <class V>
std::vector<V> ListOf(const FieldValue& v) {
    std::vector<V> out;
    out.reserve(v.items.size());
    for (const FieldValue& item : v.items) out.push_back(As<V>(item));
    return out;
}

// Stores a value through a data member, a setter method or a callable.
template <class C, class M, class V>
void Store(C& c, M m, V&& value) {
    if constexpr (std::is_member_object_pointer_v<M>) c.*m = std::forward<V>(value);
    else std::invoke(m, c, std::forward<V>(value));
}

template <class M>
struct RefMember {
    using Target = void;
};
template <class C, class T>
struct RefMember<Ref<T> C::*> {
    using Target = T;
};
template <class C, class T>
struct RefMember<std::vector<Ref<T>> C::*> {
    using Target = T;
};

// The object at a path, or the component of type T on it; nullptr when missing.
template <class T>
T* Resolve(const ObjectLookup& find, const std::string& path) {
    GameObject* go = find ? find(path) : nullptr;
    if (!go) return nullptr;
    if constexpr (std::is_same_v<T, GameObject>) return go;
    else return go->GetComponent<T>();
}

// Why the paths of a reference (or of each element of a list) lead nowhere.
template <class T>
bool Check(const FieldValue& v, bool list, const ObjectLookup& find, std::string& why) {
    auto one = [&](const std::string& path) {
        if (Resolve<T>(find, path)) return true;
        if (!Resolve<GameObject>(find, path)) why = "no object '" + path + "' in this file";
        else why = "'" + path + "' has no " + ComponentClass::NameOf(typeid(T));
        return false;
    };
    if (!list) return one(v.text);
    for (const FieldValue& item : v.items)
        if (!one(item.text)) return false;
    return true;
}

}  // namespace fields_detail

template <class C>
class ComponentFields {
public:
    explicit ComponentFields(std::string className)
        : class_(&ComponentClass::Declare(className, typeid(C), &IsC, Cloner())) {
        if constexpr (std::is_default_constructible_v<C> && !std::is_abstract_v<C>)
            ComponentClasses::Register(std::move(className), [] { return Component::Make<C>(); });
    }

    // Every field declared for a base class (found when a file is read, so
    // the base may be declared in any file).
    template <class Base>
    ComponentFields& Inherits() {
        static_assert(std::is_base_of_v<Base, C>);
        class_->bases_.push_back(&typeid(Base));
        return *this;
    }

    ComponentFields& Int(std::string name, auto m) { return Plain<int>(std::move(name), m); }
    ComponentFields& Float(std::string name, auto m) { return Plain<float>(std::move(name), m); }
    ComponentFields& Bool(std::string name, auto m) { return Plain<bool>(std::move(name), m); }
    ComponentFields& Text(std::string name, auto m) { return Plain<std::string>(std::move(name), m); }
    ComponentFields& Vec2(std::string name, auto m) { return Plain<Vector2>(std::move(name), m); }
    ComponentFields& Vec3(std::string name, auto m) { return Plain<Vector3>(std::move(name), m); }
    ComponentFields& Color(std::string name, auto m) { return Plain<engine::Color>(std::move(name), m); }
    // A list of plain values: .List<float>("weights", &X::weights).
    template <class V>
    ComponentFields& List(std::string name, auto m) {
        return Add(std::move(name), fields_detail::KindOf<V>(), true, {},
                   [m](C& c, const FieldValue& v) { fields_detail::Store(c, m, fields_detail::ListOf<V>(v)); });
    }

    // A value chosen by name from a fixed set.
    template <class E>
    ComponentFields& Enum(std::string name, auto m, std::initializer_list<std::pair<const char*, E>> values) {
        FieldInfo f = Info(std::move(name), FieldKind::Enum, false, {});
        for (auto& [n, e] : values) f.enumValues.emplace_back(n, int(e));
        f.set = Setter([m](C& c, const FieldValue& v) { fields_detail::Store(c, m, E(v.enumValue)); });
        class_->Add(std::move(f));
        return *this;
    }

    // The name of content of a kind that the content check knows ("look",
    // "template", "term", "sound", "effect", "skeleton", ...), as a text.
    ComponentFields& Name(std::string name, auto m, std::string kind) {
        return Add(std::move(name), FieldKind::Name, false, std::move(kind),
                   [m](C& c, const FieldValue& v) { fields_detail::Store(c, m, v.text); });
    }
    ComponentFields& NameList(std::string name, auto m, std::string kind) {
        return Add(std::move(name), FieldKind::Name, true, std::move(kind), [m](C& c, const FieldValue& v) {
            fields_detail::Store(c, m, fields_detail::ListOf<std::string>(v));
        });
    }
    ComponentFields& Look(std::string name, auto m) { return Name(std::move(name), m, "look"); }
    ComponentFields& Template(std::string name, auto m) { return Name(std::move(name), m, "template"); }
    ComponentFields& Term(std::string name, auto m) { return Name(std::move(name), m, "term"); }

    // Another object of the file, or a component of type T on it. The member
    // is a Ref<T>; a setter or callable takes a T* and names T:
    //   .Ref("key", &Door::key)    .Ref<Transform>("pivot", [](Door& d, Transform* t) { ... })
    template <class T = void, class M>
    ComponentFields& Ref(std::string name, M m) {
        using Target = std::conditional_t<std::is_void_v<T>, typename fields_detail::RefMember<M>::Target, T>;
        static_assert(!std::is_void_v<Target>, "name the referenced type: .Ref<T>(name, setter)");
        FieldInfo f = RefInfo<Target>(std::move(name), false);
        f.set = [m](Component& comp, const FieldValue& v, const ObjectLookup& find) {
            Target* t = fields_detail::Resolve<Target>(find, v.text);
            if constexpr (std::is_member_object_pointer_v<M>) static_cast<C&>(comp).*m = engine::Ref<Target>(t);
            else std::invoke(m, static_cast<C&>(comp), t);
        };
        class_->Add(std::move(f));
        return *this;
    }
    // A list of references: a std::vector<Ref<T>> member, or a setter taking std::vector<T*>.
    template <class T = void, class M>
    ComponentFields& RefList(std::string name, M m) {
        using Target = std::conditional_t<std::is_void_v<T>, typename fields_detail::RefMember<M>::Target, T>;
        static_assert(!std::is_void_v<Target>, "name the referenced type: .RefList<T>(name, setter)");
        FieldInfo f = RefInfo<Target>(std::move(name), true);
        f.set = [m](Component& comp, const FieldValue& v, const ObjectLookup& find) {
            std::vector<Target*> targets;
            for (const FieldValue& item : v.items)
                if (Target* t = fields_detail::Resolve<Target>(find, item.text)) targets.push_back(t);
            if constexpr (std::is_member_object_pointer_v<M>) {
                auto& refs = static_cast<C&>(comp).*m;
                refs.clear();
                for (Target* t : targets) refs.emplace_back(t);
            } else {
                std::invoke(m, static_cast<C&>(comp), targets);
            }
        };
        class_->Add(std::move(f));
        return *this;
    }

private:
    static bool IsC(const Component& c) { return dynamic_cast<const C*>(&c) != nullptr; }
    static GameObject::Cloner Cloner() {
        if constexpr (std::is_abstract_v<C>) return nullptr;
        else return &GameObject::CloneAs<C>;
    }

    FieldInfo Info(std::string name, FieldKind kind, bool list, std::string nameKind) {
        FieldInfo f;
        f.name = std::move(name);
        f.kind = kind;
        f.list = list;
        f.nameKind = std::move(nameKind);
        return f;
    }
    template <class Target>
    FieldInfo RefInfo(std::string name, bool list) {
        FieldInfo f = Info(std::move(name), FieldKind::Reference, list, {});
        f.target = ComponentClass::NameOf(typeid(Target));
        f.check = [list](const FieldValue& v, const ObjectLookup& find, std::string& why) {
            return fields_detail::Check<Target>(v, list, find, why);
        };
        return f;
    }
    template <class F>
    static auto Setter(F store) {
        return [store](Component& comp, const FieldValue& v, const ObjectLookup&) { store(static_cast<C&>(comp), v); };
    }
    template <class F>
    ComponentFields& Add(std::string name, FieldKind kind, bool list, std::string nameKind, F store) {
        FieldInfo f = Info(std::move(name), kind, list, std::move(nameKind));
        f.set = Setter(std::move(store));
        class_->Add(std::move(f));
        return *this;
    }
    template <class V>
    ComponentFields& Plain(std::string name, auto m) {
        return Add(std::move(name), fields_detail::KindOf<V>(), false, {},
                   [m](C& c, const FieldValue& v) { fields_detail::Store(c, m, fields_detail::As<V>(v)); });
    }

    ComponentClass* class_;
};

}  // namespace engine
