#pragma once
// Short clips made in place, and the sound players' channels as the null
// sound device keeps them.

#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"

namespace game::sound_test {

// A named clip of `seconds` of a flat signal.
inline std::shared_ptr<const engine::AudioClip> Tone(std::string name, float seconds = 2) {
    engine::AudioClip c;
    c.name = std::move(name);
    c.sampleRate = 1000;
    c.samples.assign(size_t(seconds * 1000), 0.25f);
    return std::make_shared<const engine::AudioClip>(std::move(c));
}

// The name of what a source plays now; "" when it is silent.
inline std::string Playing(const engine::AudioSource* s) {
    if (!s || !s->isPlaying()) return "";
    const engine::ChannelState* c = engine::World::Current()->Singleton<engine::AudioSystem>().channel(s->channel());
    return c && c->clip ? c->clip->name : "";
}

inline float MixerDb(const char* group) {
    float db = 1;
    engine::World::Current()->Singleton<engine::AudioSystem>().GetFloat(group, "VOLUME", db);
    return db;
}

}  // namespace game::sound_test
