/*
 * Keeps the held keys as a list without duplicates, so one release undoes any number of holds by
 * that key.
 */
#include "frame/MultiBool.h"

#include <algorithm>

namespace game {

void MultiBool::SetTrue(std::string_view key) {
    if (std::find(list.begin(), list.end(), key) == list.end()) list.emplace_back(key);
}

void MultiBool::SetFalse(std::string_view key) {
    auto it = std::find(list.begin(), list.end(), key);
    if (it != list.end()) list.erase(it);
}

}  // namespace game
