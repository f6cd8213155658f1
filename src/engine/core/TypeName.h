#pragma once
// Readable class names for logs.

#include <string>
#include <typeinfo>

namespace engine {
// "game::LevelManager" rather than the compiler's mangled name.
std::string TypeName(const std::type_info& t);
}  // namespace engine
