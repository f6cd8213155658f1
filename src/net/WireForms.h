#pragma once
// The byte forms of the game's own composite values in remote-call payloads
// (the primitives are engine::NetworkWriter's). Every peer writes and reads
// them identically.
//
//   DamageInfo   packed ownerID, packed faction, float damage, bool isCrit,
//                packed category, packed attribute, 2-vector forceVector,
//                3-vector position
//   AttackInfo   packed ownerID, packed faction, 3-vector aimPivot,
//                2-vector direction, packed accumulatedLevel, float critRateAdd
//   arrays of text and of Character: a packed count, then each element (a
//                text, or a packed Character); an absent array is the count -1
//
// A reader that runs out of bytes leaves the reader failed (see
// engine::NetworkReader); NetWrite/NetRead make the records usable as
// remote-call arguments.

#include <optional>
#include <string>
#include <vector>

#include "engine/net/NetworkSerialization.h"
#include "frame/data/GameTypes.h"
#include "frame/ports/CombatRecords.h"

namespace game {

using TextArray = std::optional<std::vector<std::optional<std::string>>>;
using CharacterArray = std::optional<std::vector<Character>>;

void WriteDamageInfo(engine::NetworkWriter& w, const DamageInfo& v);
DamageInfo ReadDamageInfo(engine::NetworkReader& r);
void WriteAttackInfo(engine::NetworkWriter& w, const AttackInfo& v);
AttackInfo ReadAttackInfo(engine::NetworkReader& r);
void WriteStringArray(engine::NetworkWriter& w, const TextArray& v);
TextArray ReadStringArray(engine::NetworkReader& r);
void WriteCharacterArray(engine::NetworkWriter& w, const CharacterArray& v);
CharacterArray ReadCharacterArray(engine::NetworkReader& r);

inline void NetWrite(engine::NetworkWriter& w, const DamageInfo& v) { WriteDamageInfo(w, v); }
inline void NetRead(engine::NetworkReader& r, DamageInfo& v) { v = ReadDamageInfo(r); }
inline void NetWrite(engine::NetworkWriter& w, const AttackInfo& v) { WriteAttackInfo(w, v); }
inline void NetRead(engine::NetworkReader& r, AttackInfo& v) { v = ReadAttackInfo(r); }

}  // namespace game
