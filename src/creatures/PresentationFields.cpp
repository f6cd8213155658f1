// The fields that template files set on a creature's sound and skeleton
// helpers. A sound record is written as flat fields under its name:
//   "CreatureSound": { "hurtSound.sounds": ["sounds/CreatureHurt"], "hurtSound.minPitch": 0.9, ... }
// The skeleton event sounds are set in code for now: files have no field
// kind for a list of records.

#include <string>
#include <vector>

#include "creatures/CreatureSound.h"
#include "creatures/SkeletonUpdater.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/ComponentFields.h"
#include "engine/core/World.h"

namespace game {
namespace {

using engine::ComponentFields;

// The six fields of one of the creature's sound records.
ComponentFields<CreatureSound>& EventSoundFields(ComponentFields<CreatureSound>& f, const std::string& prefix,
                                                  CreatureEventSound CreatureSound::*record) {
    auto number = [record](float CreatureEventSound::*member) {
        return [record, member](CreatureSound& c, float v) { (c.*record).*member = v; };
    };
    return f.Bool(prefix + ".isLowPriority", [record](CreatureSound& c, bool v) { (c.*record).isLowPriority = v; })
        .NameList(prefix + ".sounds",
                  [record](CreatureSound& c, const std::vector<std::string>& names) {
                      auto& clips = c.world().Singleton<engine::AudioSystem>().clips();
                      (c.*record).sounds.clear();
                      for (const std::string& n : names) (c.*record).sounds.push_back(clips.Find(n));
                  },
                  "sound")
        .Float(prefix + ".minVolume", number(&CreatureEventSound::minVolume))
        .Float(prefix + ".maxVolume", number(&CreatureEventSound::maxVolume))
        .Float(prefix + ".minPitch", number(&CreatureEventSound::minPitch))
        .Float(prefix + ".maxPitch", number(&CreatureEventSound::maxPitch));
}

ComponentFields<CreatureSound> CreatureSoundFields() {
    ComponentFields<CreatureSound> f("CreatureSound");
    f.Bool("isAutoLoad", &CreatureSound::isAutoLoad).Bool("is2DSound", &CreatureSound::is2DSound);
    EventSoundFields(f, "hurtSound", &CreatureSound::hurtSound);
    EventSoundFields(f, "deadSound", &CreatureSound::deadSound);
    return f;
}

const auto creatureSound = CreatureSoundFields();

const auto skeletonUpdater = ComponentFields<SkeletonUpdater>("SkeletonUpdater")
    .Ref("skeleton", &SkeletonUpdater::skeleton);

}  // namespace
}  // namespace game
