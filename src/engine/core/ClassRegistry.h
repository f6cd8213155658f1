#pragma once
// Construction of classes by name, for the few places where outside text
// names a class (buffs and weapon buffs in their text form, game modes,
// behaviour-tree tasks, methods called from sequences). Only a class whose own
// file registers it can be built; any other name gives nothing.
//
//   using BuffClasses = engine::ClassRegistry<Buff, const BuffArgs&>;
//   static BuffClasses::Registration reg("BuffSpeed", [](const BuffArgs& a) { ... });
//   std::unique_ptr<Buff> b = BuffClasses::Create("BuffSpeed", args);

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

template <class Base, class... Args>
class ClassRegistry {
public:
    using Creator = std::function<std::unique_ptr<Base>(Args...)>;

    static bool Register(std::string name, Creator c) {
        auto& m = Map();
        bool fresh = m.find(name) == m.end();
        m[std::move(name)] = std::move(c);
        return fresh;
    }
    static bool Has(std::string_view name) { return Map().find(name) != Map().end(); }
    // nullptr for an unregistered name.
    static std::unique_ptr<Base> Create(std::string_view name, Args... args) {
        auto& m = Map();
        auto it = m.find(name);
        if (it == m.end()) return nullptr;
        return it->second(std::forward<Args>(args)...);
    }
    static std::vector<std::string> Names() {
        std::vector<std::string> out;
        for (auto& [k, _] : Map()) out.push_back(k);
        return out;
    }

    struct Registration {
        Registration(std::string name, Creator c) { ClassRegistry::Register(std::move(name), std::move(c)); }
    };

private:
    static std::map<std::string, Creator, std::less<>>& Map() {
        static std::map<std::string, Creator, std::less<>> m;
        return m;
    }
};

}  // namespace engine
