#pragma once
// A simple particle emitter: particles spawn in a circle around the object,
// fly out in a cone with a speed, fall with gravity, slow with drag, and
// change colour and size over their life. Emission runs for `duration`
// seconds (again and again when looping) after `startDelay`, at a rate per
// second plus bursts at set times. A system that has stopped emitting and
// whose last particle has died stops playing and says so once (`finished`).
//
// Settings can be read from content/fx/<name>.json (every member optional):
//   { "duration": 0.5, "loop": false, "startDelay": 0, "lifetime": [0.3, 0.6],
//     "speed": [2, 4], "size": [0.1, 0.2], "endSize": 0.2, "startColor": "#FFE080",
//     "endColor": "#FF400000", "rate": 0, "bursts": [{ "time": 0, "count": 24 }],
//     "maxParticles": 200, "radius": 0.1, "direction": 90, "spread": 360,
//     "gravity": [0, -4], "drag": 1, "worldSpace": true, "shape": "circle" }

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Signal.h"
#include "engine/render/Renderer.h"

namespace engine {

struct ParticleBurst {
    float time = 0;
    int count = 0;
};

struct ParticleSettings {
    float duration = 1;
    bool loop = false;
    float startDelay = 0;
    Vector2 lifetime{1, 1};  // seconds, drawn between the two
    Vector2 speed{2, 2};     // units per second
    Vector2 size{0.1f, 0.1f};
    float endSize = 1;       // size at the end of life, as a multiple of the start size
    Color startColor = Color::white();
    Color endColor = Color::white();
    float rate = 10;         // particles per second while emitting
    std::vector<ParticleBurst> bursts;
    int maxParticles = 200;
    float radius = 0;        // spawn circle around the object
    float direction = 90;    // degrees, counter-clockwise from +x, turned with the object
    float spread = 360;      // width of the cone, degrees
    Vector2 gravity;
    float drag = 0;          // fraction of the speed lost per second
    bool worldSpace = true;  // particles stay where they were born when the object moves
    bool square = false;     // drawn as squares instead of circles

    // The longest a run of this system lasts (start delay, emission and the
    // last particles' life); -1 for a looping one.
    float TotalLength() const;

    static std::optional<ParticleSettings> Parse(std::string_view text, std::string_view source);
    // content/fx/<name>.json; nothing (logged) when missing or malformed.
    static std::optional<ParticleSettings> Load(std::string_view name);
};

struct Particle {
    Vector2 position;  // world, or local to the object
    Vector2 velocity;
    float age = 0;
    float lifetime = 1;
    float size = 0.1f;
};

class ParticleSystem : public Renderer {
public:
    ParticleSystem() = default;
    explicit ParticleSystem(ParticleSettings s) : settings(std::move(s)) {}
    ParticleSystem(const ParticleSystem& o);

    ParticleSettings settings;
    bool playOnAwake = true;
    bool unscaledTime = false;

    // Starts a run from its beginning (particles alive keep flying).
    void Play();
    // Stops emitting; the particles live on, unless `clear`.
    void Stop(bool clear = false);
    void Clear();
    // Spawns particles at once, whether emitting or not.
    void Emit(int count);
    // Rate and bursts on or off; a run that is not emitting still lets its particles live.
    void SetEmissionEnabled(bool on) { emissionEnabled_ = on; }
    bool emissionEnabled() const { return emissionEnabled_; }

    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return playing_ && emitting_; }
    size_t particleCount() const { return particles_.size(); }
    const std::vector<Particle>& particles() const { return particles_; }
    // Seconds since the run started.
    float time() const { return time_; }
    Color ColorAt(const Particle& p) const;
    float SizeAt(const Particle& p) const;

    // Moves the system on by dt (the component does it every frame).
    void Simulate(float dt);

    // A run ended: emission over and every particle gone.
    Signal<> finished;

    void Update() override;
    void Draw(DrawContext& ctx) override;

protected:
    // playOnAwake: each time the object is enabled, a run starts; disabling
    // clears it (a pooled effect plays afresh when it is taken out again).
    void OnRendererEnable() override;
    void OnRendererDisable() override;

private:
    void EmitAt(float cycleTimeFrom, float cycleTimeTo, bool includeEnd);
    void Spawn();

    std::vector<Particle> particles_;
    bool playing_ = false;
    bool emitting_ = false;
    bool emissionEnabled_ = true;
    float time_ = 0;
    float rateCarry_ = 0;
};

}  // namespace engine
