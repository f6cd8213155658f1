/*
 * Turns a mode into its bare class name and back: the name comes from the object's runtime type,
 * the way back goes through the class registry.
 */
#include "frame/GameMode.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

#include "engine/core/Log.h"

namespace game {

std::string GameMode::ClassName() const {
    int status = 0;
    char* d = abi::__cxa_demangle(typeid(*this).name(), nullptr, nullptr, &status);
    std::string name = (status == 0 && d) ? d : typeid(*this).name();
    std::free(d);
    // Cuts the namespace off: "game::FasterGameMode" becomes "FasterGameMode", the form a mode
    // registers under.
    const size_t colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

std::shared_ptr<GameMode> GameMode::Deserialize(const Json& node) {
    const std::string name = node.is_string() ? node.get<std::string>() : std::string();
    std::unique_ptr<GameMode> mode = GameModeClasses::Create(name);
    if (!mode) engine::Log::Warning("Unknown game mode: {}", name.empty() ? node.dump() : name);
    return mode;
}

}  // namespace game
