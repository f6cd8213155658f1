// The fields that template files set on the melon tower.

#include "bosses/BossTowserObject.h"
#include "damage/AreaDamage.h"
#include "damage/DamageEmitter.h"
#include "engine/core/ComponentFields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "frame/data/EnemyType.h"
#include "frame/data/GameTypes.h"

namespace game {
namespace {

// The strings are the names template files use, so renaming a member is harmless but renaming a
// string breaks the templates that set it. Fields left out keep the defaults from the class.
const auto towser = engine::ComponentFields<BossTowserObject>("BossTowserObject")
    .Inherits<BossObject>()
    .Ref("landAOE", &BossTowserObject::landAOE)
    .Text("minion",
          [](BossTowserObject& boss, const std::string& text) {
              // An unknown kind is logged and the boss keeps the minion it had, by default
              // Whatmelon_Melee, so a misspelt name still gives a boss that summons.
              if (std::optional<EnemyType> kind = EnumFromString<EnemyType>(text)) boss.minion = *kind;
              else engine::Log::Error("{}: no enemy kind '{}'", boss.gameObject().name(), text);
          })
    .Int("minionHp", &BossTowserObject::minionHp)
    .Ref("sector", &BossTowserObject::sector)
    .Ref("againstPlayerDmg", &BossTowserObject::againstPlayerDmg)
    .Template("breakShieldPrefab", &BossTowserObject::breakShieldPrefab)
    .Ref("breakShieldTransform", &BossTowserObject::breakShieldTransform)
    .Float("healCoolDown", &BossTowserObject::healCoolDown);

}  // namespace
}  // namespace game
