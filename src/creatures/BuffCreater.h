#pragma once
// Builds buffs and weapon buffs from their text form. Only classes whose own
// file registers their constructors here can be built, so a save file or a
// peer can name nothing else:
//
//   static BuffConstructor<BuffHpUp, float> regHpUp("BuffHpUp");
//   static BuffConstructor<BuffMagnetMoney> regMagnet("BuffMagnetMoney");
//   std::unique_ptr<Buff> b = BuffCreater::GetBuff<Buff>("BuffHpUp(3)");

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "creatures/BuffText.h"
#include "frame/ports/IWeaponBuffCard.h"  // IBuff, the root of every buildable kind

namespace game {

// The kinds a constructor parameter can take.
enum class BuffParam { Bool, Int, Float, Text };

template <class P>
constexpr BuffParam BuffParamOf() {
    if constexpr (std::is_same_v<P, bool>) return BuffParam::Bool;
    else if constexpr (std::is_same_v<P, int32_t> || std::is_same_v<P, int>) return BuffParam::Int;
    else if constexpr (std::is_same_v<P, float>) return BuffParam::Float;
    else {
        static_assert(std::is_same_v<P, std::string>, "buff parameters are bool, int, float or std::string");
        return BuffParam::Text;
    }
}

class BuffCreater {
public:
    // Builds what the text names. An argument list fits a constructor when
    // each value has the parameter's kind (an integer also fits a decimal);
    // one the values fit exactly comes first, then the first registered.
    // A constructor may refuse its values by returning nothing. Nothing, and
    // a logged line, for an unregistered class ("不存在" + name + "这个Buff"),
    // no fitting constructor, or an object that is not a T.
    template <class T>
    static std::unique_ptr<T> GetBuff(std::string_view buffName) {
        std::unique_ptr<IBuff> made = Create(buffName);
        if (!made) return nullptr;
        if (auto* t = dynamic_cast<T*>(made.get())) {
            made.release();
            return std::unique_ptr<T>(t);
        }
        LogWrongKind(buffName);
        return nullptr;
    }

    // The name a kind was registered under; empty for an unregistered kind.
    static std::string_view NameOf(const IBuff& buff);
    static std::string_view NameOf(std::type_index type);
    static bool IsRegistered(std::string_view className);

    // Values arrive converted to exactly the parameter kinds (an integer
    // given for a decimal is already a float).
    using Factory = std::function<std::unique_ptr<IBuff>(const std::vector<BuffValue>&)>;
    static void RegisterConstructor(std::string className, std::type_index type, std::vector<BuffParam> params,
                                    Factory factory);

    // Builds without the kind check.
    static std::unique_ptr<IBuff> Create(std::string_view buffName);

private:
    static void LogWrongKind(std::string_view buffName);
};

// Registers one public constructor of Kind; a kind with several constructors
// registers each. Kind(Params...) may also be a static Kind::Make(Params...)
// returning std::unique_ptr<Kind> (nothing to refuse the values).
template <class Kind, class... Params>
struct BuffConstructor {
    explicit BuffConstructor(std::string className) {
        BuffCreater::RegisterConstructor(
            std::move(className), std::type_index(typeid(Kind)), {BuffParamOf<Params>()...},
            [](const std::vector<BuffValue>& v) -> std::unique_ptr<IBuff> {
                return Build(v, std::index_sequence_for<Params...>{});
            });
    }

private:
    template <std::size_t... I>
    static std::unique_ptr<IBuff> Build(const std::vector<BuffValue>& v, std::index_sequence<I...>) {
        if constexpr (requires { Kind::Make(std::get<Params>(v[I])...); })
            return Kind::Make(std::get<Params>(v[I])...);
        else
            return std::make_unique<Kind>(std::get<Params>(v[I])...);
    }
};

}  // namespace game
