/*
 * Keeps the cards of all guests in one list in the order they were taken, so a search from the
 * front finds a guest's oldest card.
 */
#include "net/GuestCardHand.h"

#include <algorithm>

#include "frame/ports/IWeaponBuffCard.h"

namespace game {

void GuestCardHand::Hold(int connectionId, const IWeaponBuffCard& card) {
    // With eight held, a ninth pushes out the first. The count is above zero here, so the search
    // finds an entry and erase gets a valid position.
    if (Held(connectionId) >= kMaxHeld) {
        auto oldest = std::find_if(held_.begin(), held_.end(), [&](const Entry& e) { return e.connectionId == connectionId; });
        held_.erase(oldest);
    }
    held_.push_back({connectionId, card.BuffKey(), card.Level()});
}

bool GuestCardHand::Release(int connectionId, const IWeaponBuffCard& card) {
    auto it = std::find_if(held_.begin(), held_.end(), [&](const Entry& e) {
        return e.connectionId == connectionId && e.key == card.BuffKey() && e.level == card.Level();
    });
    if (it == held_.end()) return false;
    held_.erase(it);
    return true;
}

size_t GuestCardHand::Held(int connectionId) const {
    return size_t(std::count_if(held_.begin(), held_.end(), [&](const Entry& e) { return e.connectionId == connectionId; }));
}

}  // namespace game
