/*
 * Turns damage and attack records, and arrays of text and characters, into bytes and back. The two
 * halves of a pair handle the same fields in the same order with the same encodings. The bytes
 * carry no field names, so a field added, dropped or moved in a writer needs the same change in
 * its reader.
 */
#include "net/WireForms.h"

namespace game {

void WriteDamageInfo(engine::NetworkWriter& w, const DamageInfo& v) {
    w.WritePackedInt32(v.ownerID);
    w.WritePackedInt32(int32_t(v.faction));
    w.WriteFloat(v.damage);
    w.WriteBool(v.isCrit);
    w.WritePackedInt32(int32_t(v.category));
    w.WritePackedInt32(int32_t(v.attribute));
    w.WriteVector2(v.forceVector);
    w.WriteVector3(v.position);
}

// One statement per field keeps the order of reads fixed. C++ leaves the evaluation order of
// function arguments unspecified, so folding these reads into the arguments of one call could mix
// up the fields.
DamageInfo ReadDamageInfo(engine::NetworkReader& r) {
    DamageInfo v;
    v.ownerID = r.ReadPackedInt32();
    v.faction = Faction(r.ReadPackedInt32());
    v.damage = r.ReadFloat();
    v.isCrit = r.ReadBool();
    v.category = DamageCategory(r.ReadPackedInt32());
    v.attribute = DamageAttribute(r.ReadPackedInt32());
    v.forceVector = r.ReadVector2();
    v.position = r.ReadVector3();
    return v;
}

void WriteAttackInfo(engine::NetworkWriter& w, const AttackInfo& v) {
    w.WritePackedInt32(v.ownerID);
    w.WritePackedInt32(int32_t(v.faction));
    w.WriteVector3(v.aimPivot);
    w.WriteVector2(v.direction);
    w.WritePackedInt32(v.accumulatedLevel);
    w.WriteFloat(v.critRateAdd);
}

AttackInfo ReadAttackInfo(engine::NetworkReader& r) {
    AttackInfo v;
    v.ownerID = r.ReadPackedInt32();
    v.faction = Faction(r.ReadPackedInt32());
    v.aimPivot = r.ReadVector3();
    v.direction = r.ReadVector2();
    v.accumulatedLevel = r.ReadPackedInt32();
    v.critRateAdd = r.ReadFloat();
    return v;
}

void WriteStringArray(engine::NetworkWriter& w, const TextArray& v) { engine::NetWrite(w, v); }

TextArray ReadStringArray(engine::NetworkReader& r) { return engine::NetReadValue<TextArray>(r); }

void WriteCharacterArray(engine::NetworkWriter& w, const CharacterArray& v) { engine::NetWrite(w, v); }

CharacterArray ReadCharacterArray(engine::NetworkReader& r) { return engine::NetReadValue<CharacterArray>(r); }

}  // namespace game
