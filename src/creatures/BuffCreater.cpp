/*
 * Turns a buff text into an object in stages: length check, split into class name and values,
 * lookup of the name, choice of a constructor, conversion of the values and the call of its
 * factory. Registration fills the tables these stages read: the constructors of each class name,
 * the registry that decides which names may build, and the names by type for the way back. The
 * content check runs the same stages with logging off, so it really builds the buff and then drops
 * it.
 */
#include "creatures/BuffCreater.h"

#include <map>

#include "engine/core/ClassRegistry.h"
#include "engine/core/ContentRefs.h"
#include "engine/core/Log.h"
#include "engine/net/NetworkServer.h"

namespace game {
namespace {

struct Constructor {
    std::vector<BuffParam> params;
    BuffCreater::Factory factory;
};

struct BuffKind {
    std::string name;
    std::type_index type;
    std::vector<Constructor> constructors;  // in registration order
};

// The allow-list: a class name builds only through the kind its own file
// registered. Created with the converted values and the whole text (for
// messages); `log` is false for the content check's quiet look.
using BuffClasses = engine::ClassRegistry<IBuff, const std::vector<BuffValue>&, std::string_view, bool>;

// A function-local static is built on first use. Registrations run during static initialization in
// several files, whose order is not fixed, and the first of them must find the map ready.
std::map<std::string, BuffKind, std::less<>>& Kinds() {
    static std::map<std::string, BuffKind, std::less<>> kinds;
    return kinds;
}

std::map<std::type_index, std::string>& NamesByType() {
    static std::map<std::type_index, std::string> names;
    return names;
}

// Exactly: each value has its parameter's kind. Otherwise an integer may
// also stand for a decimal.
bool Fits(const std::vector<BuffParam>& params, const std::vector<BuffValue>& values, bool exact) {
    // Equal counts make values[i] valid in the loop. Two empty lists fit, which is how a
    // constructor without parameters is found.
    if (params.size() != values.size()) return false;
    for (size_t i = 0; i < params.size(); ++i) {
        const BuffValue& v = values[i];
        bool ok = false;
        switch (params[i]) {
            case BuffParam::Bool: ok = std::holds_alternative<bool>(v); break;
            case BuffParam::Int: ok = std::holds_alternative<int32_t>(v); break;
            case BuffParam::Float:
                ok = std::holds_alternative<float>(v) || (!exact && std::holds_alternative<int32_t>(v));
                break;
            case BuffParam::Text: ok = std::holds_alternative<std::string>(v); break;
        }
        if (!ok) return false;
    }
    return true;
}

// The values as the parameters take them: integers given for decimals widened.
std::vector<BuffValue> Converted(const std::vector<BuffParam>& params, const std::vector<BuffValue>& values) {
    // Build calls this after Fits has accepted the same pair, so the sizes match. For the
    // parameters Float and Int, the values 2 and 3 become 2.0f and an unchanged 3; a factory's
    // std::get<float> would throw on an integer left as it was.
    std::vector<BuffValue> out = values;
    for (size_t i = 0; i < params.size(); ++i)
        if (params[i] == BuffParam::Float)
            if (const auto* n = std::get_if<int32_t>(&out[i])) out[i] = float(*n);
    return out;
}

// "(integer, text)": what the text gave, for the message when nothing fits.
std::string KindsOf(const std::vector<BuffValue>& values) {
    // The variant's index picks the word, so this order has to follow the alternatives of
    // BuffValue.
    static constexpr const char* kNames[] = {"boolean", "integer", "decimal", "text"};
    std::string out = "(";
    for (size_t i = 0; i < values.size(); ++i) out += (i ? ", " : "") + std::string(kNames[values[i].index()]);
    return out + ")";
}

std::unique_ptr<IBuff> Build(const BuffKind& kind, const std::vector<BuffValue>& values, std::string_view text,
                             bool log) {
    const Constructor* chosen = nullptr;
    // Two passes let an exact match win even when a widening one was registered earlier. With a
    // constructor taking Float and then one taking Int, the value 3 passes over the first and
    // takes the second. With the Float one alone, the exact pass finds nothing and the second pass
    // accepts it.
    for (bool exact : {true, false}) {
        for (const Constructor& c : kind.constructors)
            if (Fits(c.params, values, exact)) {
                chosen = &c;
                break;
            }
        if (chosen) break;
    }
    if (!chosen) {
        if (log)
            engine::RefuseCommand("buff texts of values no constructor takes",
                                  fmt::format("The buff text '{}': no constructor of {} takes {}", text, kind.name,
                                              KindsOf(values)));
        return nullptr;
    }
    // The result can be null although the kinds fit: a BuffDOT text with 0 ticks has a decimal and
    // an integer, but its Make builds nothing.
    std::unique_ptr<IBuff> made = chosen->factory(Converted(chosen->params, values));
    if (!made && log)
        engine::RefuseCommand("buff texts of values their class refused",
                              fmt::format("The buff text '{}': {} refused these values", text, kind.name));
    return made;
}

// What the text builds, or nothing; the reason is logged when `log`.
std::unique_ptr<IBuff> Read(std::string_view text, bool log) {
    // Tested before any parsing, so an overlong text costs no reading, and the message gives its
    // length instead of its content.
    if (text.size() > kMaxBuffTextLength) {
        if (log)
            engine::RefuseCommand("buff texts too long to read",
                                  fmt::format("A buff text of {} characters is refused unread (at most {})",
                                              text.size(), kMaxBuffTextLength));
        return nullptr;
    }
    std::optional<BuffTextParts> parts = ReadBuffText(text);
    if (!parts) {
        // An empty text that names no class passes in silence even with logging on; others are
        // reported.
        if (log && !text.empty())
            engine::RefuseCommand("buff texts naming no class", fmt::format("The buff text '{}' names no class", text));
        return nullptr;
    }
    // Asked before Create so that an unknown name gets its own message, apart from the refusals of
    // a known class.
    if (!BuffClasses::Has(parts->className)) {
        if (log) engine::RefuseCommand("buff texts of unknown classes", fmt::format("不存在{}这个Buff", parts->className));
        return nullptr;
    }
    return BuffClasses::Create(parts->className, parts->args, text, log);
}

// The session's card check and the saved players read buffs through here.
const bool readerSet = (BuffRecord::SetReader([](const Json& node) -> std::unique_ptr<IBuff> {
                            // Tested before get_ref asks for a string. Another JSON type is
                            // reported by its name and gives null.
                            if (!node.is_string()) {
                                engine::Log::Warning("A buff is written as a text, not as a JSON {}",
                                                     node.type_name());
                                return nullptr;
                            }
                            return Read(node.get_ref<const std::string&>(), true);
                        }),
                        true);

// Data that names a buff ("BuffHpUp(2)") names one that builds.
engine::ContentRefs::KindRegistration buffs("buff", [](std::string_view text) { return Read(text, false) != nullptr; });

}  // namespace

// IBuff is polymorphic, so typeid on the reference yields the object's real class and not IBuff.
std::string_view BuffCreater::NameOf(const IBuff& buff) { return NameOf(std::type_index(typeid(buff))); }

// The view points into the string held by the static map. No code here erases an entry, so the
// view does not dangle when more kinds are registered.
std::string_view BuffCreater::NameOf(std::type_index type) {
    auto it = NamesByType().find(type);
    return it == NamesByType().end() ? std::string_view() : std::string_view(it->second);
}

bool BuffCreater::IsRegistered(std::string_view className) { return BuffClasses::Has(className); }

void BuffCreater::RegisterConstructor(std::string className, std::type_index type, std::vector<BuffParam> params,
                                      Factory factory) {
    auto& kinds = Kinds();
    auto it = kinds.find(className);
    if (it == kinds.end()) {
        it = kinds.emplace(className, BuffKind{className, type, {}}).first;
        const BuffKind* kind = &it->second;  // map nodes stay put
        // The registry is told once per name. Its callback holds a pointer to the kind and not a
        // copy, so constructors added by later calls are considered too.
        BuffClasses::Register(className, [kind](const std::vector<BuffValue>& values, std::string_view text, bool log) {
            return Build(*kind, values, text, log);
        });
        // emplace leaves an existing entry alone: a type registered under two names keeps
        // reporting the first.
        NamesByType().emplace(type, className);
    } else if (it->second.type != type) {
        // A name belongs to the type that took it first; otherwise one name could build unrelated
        // classes depending on its arguments.
        engine::Log::Error("The buff class name {} is taken by another kind; this constructor is left out", className);
        return;
    }
    it->second.constructors.push_back({std::move(params), std::move(factory)});
}

std::unique_ptr<IBuff> BuffCreater::Create(std::string_view buffName) { return Read(buffName, true); }

void BuffCreater::LogWrongKind(std::string_view buffName) {
    engine::Log::Warning("The buff text '{}' builds another kind than the one asked for", buffName);
}

}  // namespace game
