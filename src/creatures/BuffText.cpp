// Placeholder bodies until the text form lands.
#include "creatures/BuffText.h"

namespace game {

std::string WriteBuffText(std::string_view className, const std::vector<BuffValue>&) {
    return std::string(className) + "()";
}
std::optional<BuffTextParts> ReadBuffText(std::string_view) { return std::nullopt; }

}  // namespace game
