/*
 * Keeps one process-wide table of component classes, filled by declarations and read when data
 * names a class or field. Declare makes or finds a class's entry and Add gives it fields; Find and
 * Of then look it up by name or by C++ type. Base classes are held as type_info and looked up on
 * each query, so a base may be declared after its subclass.
 */
#include "engine/core/ComponentFields.h"

#include <map>
#include <typeindex>

#include "engine/core/ContentRefs.h"
#include "engine/core/TypeName.h"

namespace engine {
namespace {

struct Classes {
    std::map<std::string, std::unique_ptr<ComponentClass>, std::less<>> byName;
    std::map<std::type_index, ComponentClass*> byType;
};

// A function-local static is built on first use, so declarations run by static initializers in
// other files find the maps ready whatever the order.
Classes& All() {
    static Classes c;
    return c;
}

std::string KindText(const FieldInfo& f) {
    switch (f.kind) {
        case FieldKind::Int: return "a whole number";
        case FieldKind::Float: return "a number";
        case FieldKind::Bool: return "true or false";
        case FieldKind::Text: return "a text";
        case FieldKind::Enum: {
            std::string s = "one of";
            // Values Left and Right give: one of "Left", "Right".
            for (size_t i = 0; i < f.enumValues.size(); ++i) s += (i ? ", \"" : " \"") + f.enumValues[i].first + "\"";
            return s;
        }
        case FieldKind::Vector2: return "[x, y]";
        case FieldKind::Vector3: return "[x, y] or [x, y, z]";
        case FieldKind::Color: return "a colour \"#RRGGBB\" or \"#RRGGBBAA\"";
        case FieldKind::Reference: return "the path of an object of this file";
        case FieldKind::Name: return "a " + f.nameKind + " name";
    }
    return "?";
}

// Data names component classes; the content check finds each one declared.
ContentRefs::KindRegistration classes("class", [](std::string_view name) {
    // An abstract class is found here but is not creatable, so data naming it counts as missing.
    const ComponentClass* c = ComponentClass::Find(name);
    return c && c->creatable();
});

}  // namespace

std::string FieldInfo::Describe() const {
    if (!list) return KindText(*this);
    return "a list, each " + KindText(*this);
}

ComponentClass& ComponentClass::Declare(std::string name, const std::type_info& type, bool (*is)(const Component&),
                                        GameObject::Cloner cloner) {
    Classes& all = All();
    auto it = all.byName.find(name);
    // A second declaration of the same class adds to it (another library's fields).
    if (it != all.byName.end() && *it->second->type_ == type) return *it->second;
    auto c = std::make_unique<ComponentClass>();
    c->name_ = name;
    c->type_ = &type;
    c->is_ = is;
    c->cloner_ = cloner;
    // Taken before the move empties c: byName owns the entry, byType only borrows it.
    ComponentClass* raw = c.get();
    all.byName[std::move(name)] = std::move(c);
    all.byType[std::type_index(type)] = raw;
    return *raw;
}

void ComponentClass::Add(FieldInfo f) {
    for (FieldInfo& old : fields_)
        if (old.name == f.name) {
            // Replaced in place, so a redeclared field keeps its position in the list.
            old = std::move(f);
            return;
        }
    fields_.push_back(std::move(f));
}

Component* ComponentClass::AddTo(GameObject& go) const {
    std::unique_ptr<Component> c = ComponentClasses::Create(name_);
    if (!c) return nullptr;
    return go.AttachComponent(std::move(c), cloner_);
}

const FieldInfo* ComponentClass::FindField(std::string_view field) const {
    for (const FieldInfo& f : fields_)
        if (f.name == field) return &f;
    // Bases are searched depth first in the order they were inherited, and the first match wins; a
    // base with no declaration is skipped.
    for (const std::type_info* b : bases_)
        if (const ComponentClass* base = Of(*b); base && base != this)
            if (const FieldInfo* f = base->FindField(field)) return f;
    return nullptr;
}

// The pointers lead into the classes' own vectors, so a later Add can leave them dangling.
std::vector<const FieldInfo*> ComponentClass::Fields() const {
    std::vector<const FieldInfo*> out;
    for (const FieldInfo& f : fields_) out.push_back(&f);
    // An inherited field is kept only if FindField would return that very one. If this class and
    // its base both declare "speed", the lookup yields this class's, and the base's is dropped.
    for (const std::type_info* b : bases_)
        if (const ComponentClass* base = Of(*b); base && base != this)
            for (const FieldInfo* f : base->Fields())
                if (FindField(f->name) == f) out.push_back(f);
    return out;
}

const ComponentClass* ComponentClass::Find(std::string_view name) {
    auto& all = All().byName;
    auto it = all.find(name);
    return it == all.end() ? nullptr : it->second.get();
}

const ComponentClass* ComponentClass::Of(const std::type_info& type) {
    auto& all = All().byType;
    auto it = all.find(std::type_index(type));
    return it == all.end() ? nullptr : it->second;
}

std::string ComponentClass::NameOf(const std::type_info& type) {
    // GameObject is no component and has no entry, yet references may target it.
    if (type == typeid(GameObject)) return "GameObject";
    if (const ComponentClass* c = Of(type)) return c->name_;
    return TypeName(type);
}

}  // namespace engine
