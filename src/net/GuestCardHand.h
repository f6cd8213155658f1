#pragma once
// Host side: the cards each guest's pack page has taken out of a slot or the
// run's store and not yet put back. The page moves a card as a take followed
// by a put, so the host accepts a put only of a card that the same guest
// took out; a guest cannot make cards from nothing, whatever text it sends.
// One per world (World::Singleton).

#include <string>
#include <utility>
#include <vector>

namespace game {

class IWeaponBuffCard;

class GuestCardHand {
public:
    // How many taken cards one guest may hold at once; the oldest goes first
    // (a page holds at most two, for an exchange).
    static constexpr size_t kMaxHeld = 8;

    void Hold(int connectionId, const IWeaponBuffCard& card);
    // True, taking it from the hand, when the guest holds a card of that key and level.
    bool Release(int connectionId, const IWeaponBuffCard& card);
    size_t Held(int connectionId) const;

private:
    struct Entry {
        int connectionId;
        std::string key;
        int level;
    };
    std::vector<Entry> held_;
};

}  // namespace game
