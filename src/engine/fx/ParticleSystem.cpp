/*
 * Reads particle settings from JSON and runs the effect they describe. Update passes the frame's
 * time to Simulate, which moves and removes the living particles, then emits new ones from bursts
 * and rate, and raises finished once emission is over and no particle is left. Two flags carry the
 * run: playing_ lets Simulate work, emitting_ lets it create particles, so a stopped effect can
 * still fly out. Draw only reads the particles and builds one mesh from them.
 */
#include "engine/fx/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/fx/FxRandom.h"

namespace engine {

using nlohmann::json;

namespace {

// Shortest loop in seconds: a duration of 0 is accepted by Parse, and Simulate divides by the
// cycle.
constexpr float kMinCycle = 1e-3f;
constexpr int kCircleSides = 10;

// Thrown by the readers below and by Parse, and caught in Parse, so one bad value refuses the
// whole file and its reason reaches the log.
struct Bad {
    std::string what;
};

float Number(const json& v, const char* key) {
    if (!v.is_number()) throw Bad{std::string("'") + key + "' must be a number"};
    return v.get<float>();
}

// A single number fills both halves: 3 becomes {3, 3}. That means a fixed value for a range such
// as "speed", but for "gravity" it pulls along x and y alike.
Vector2 Pair(const json& v, const char* key) {
    if (v.is_number()) return {v.get<float>(), v.get<float>()};
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
        throw Bad{std::string("'") + key + "' must be a number or [a, b]"};
    return {v[0].get<float>(), v[1].get<float>()};
}

Color Colour(const json& v, const char* key) {
    Color c;
    if (!v.is_string() || !Color::FromHex(v.get<std::string>().c_str(), c))
        throw Bad{std::string("'") + key + "' must be \"#RRGGBB\" or \"#RRGGBBAA\""};
    return c;
}

bool Flag(const json& v, const char* key) {
    if (!v.is_boolean()) throw Bad{std::string("'") + key + "' must be true or false"};
    return v.get<bool>();
}

}  // namespace

// Time until the last particle can be gone, or -1 for a loop, which has no end. Delay 0.5,
// duration 2 and lifetimes 1 to 3 give 5.5.
float ParticleSettings::TotalLength() const {
    if (loop) return -1;
    return startDelay + duration + std::max(lifetime.x, lifetime.y);
}

// Members left out keep their defaults. Ranges may be written in either order, since Spawn sorts
// them, while negative times, counts and rates are raised to 0.
std::optional<ParticleSettings> ParticleSettings::Parse(std::string_view text, std::string_view source) {
    ParticleSettings s;
    try {
        json j = json::parse(text.begin(), text.end());
        if (!j.is_object()) throw Bad{"the file is not a JSON object"};
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& k = it.key();
            const json& v = it.value();
            const char* key = k.c_str();
            if (k == "duration") s.duration = std::max(0.0f, Number(v, key));
            else if (k == "loop") s.loop = Flag(v, key);
            else if (k == "startDelay") s.startDelay = std::max(0.0f, Number(v, key));
            else if (k == "lifetime") s.lifetime = Pair(v, key);
            else if (k == "speed") s.speed = Pair(v, key);
            else if (k == "size") s.size = Pair(v, key);
            else if (k == "endSize") s.endSize = Number(v, key);
            else if (k == "startColor") s.startColor = Colour(v, key);
            else if (k == "endColor") s.endColor = Colour(v, key);
            else if (k == "rate") s.rate = std::max(0.0f, Number(v, key));
            else if (k == "maxParticles") s.maxParticles = std::max(0, int(Number(v, key)));
            else if (k == "radius") s.radius = std::max(0.0f, Number(v, key));
            else if (k == "direction") s.direction = Number(v, key);
            else if (k == "spread") s.spread = Number(v, key);
            else if (k == "gravity") s.gravity = Pair(v, key);
            else if (k == "drag") s.drag = std::max(0.0f, Number(v, key));
            else if (k == "worldSpace") s.worldSpace = Flag(v, key);
            else if (k == "shape") {
                if (v != "circle" && v != "square") throw Bad{"'shape' is \"circle\" or \"square\""};
                s.square = v == "square";
            } else if (k == "bursts") {
                if (!v.is_array()) throw Bad{"'bursts' must be a list"};
                for (const json& b : v) {
                    if (!b.is_object() || !b.contains("time") || !b.contains("count"))
                        throw Bad{"a burst is {\"time\": t, \"count\": n}"};
                    s.bursts.push_back({std::max(0.0f, Number(b["time"], "time")), std::max(0, int(Number(b["count"], "count")))});
                }
            } else if (k != "comment") {
                // A misspelt member refuses the file instead of being silently ignored; "comment"
                // is the one name passed over.
                throw Bad{"unknown member '" + k + "'"};
            }
        }
    } catch (const json::exception& e) {
        Log::Error("Particle settings '{}' refused: not valid JSON ({})", source, e.what());
        return std::nullopt;
    } catch (const Bad& e) {
        Log::Error("Particle settings '{}' refused: {}", source, e.what);
        return std::nullopt;
    }
    return s;
}

std::optional<ParticleSettings> ParticleSettings::Load(std::string_view name) {
    std::string path = "fx/" + std::string(name);
    auto bytes = Resources::LoadBytes(path);
    if (!bytes) {
        Log::Error("Particle settings '{}' not found", path);
        return std::nullopt;
    }
    return Parse(*bytes, path);
}

// Copies the setup, not the run: the new system starts without the original's living particles or
// clock.
ParticleSystem::ParticleSystem(const ParticleSystem& o)
    : Renderer(o), settings(o.settings), playOnAwake(o.playOnAwake), unscaledTime(o.unscaledTime) {}

// Restarts the clock, so the start delay and the bursts come round again. Particles still alive
// from an earlier run are kept.
void ParticleSystem::Play() {
    playing_ = true;
    emitting_ = true;
    time_ = 0;
    rateCarry_ = 0;
}

// Does not end the run itself: for a playing effect, the next Simulate that finds no particles
// left does that and raises finished, also after a clear.
void ParticleSystem::Stop(bool clear) {
    emitting_ = false;
    if (clear) particles_.clear();
}

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) Spawn();
    if (count > 0 && !playing_) {
        playing_ = true;  // so that the particles fly and the run ends when they die
        emitting_ = false;
    }
}

// At the maxParticles limit the new particle is dropped; no older one makes room. The order of the
// random draws matters: changing it changes how an effect looks for the same seed.
void ParticleSystem::Spawn() {
    if (int(particles_.size()) >= settings.maxParticles) return;
    Random& r = world().Singleton<FxRandom>().random;
    Particle p;
    float base = settings.direction;
    Vector2 origin;
    // World-space particles take the object's position and rotation once, at birth. Local ones
    // start around the origin, because Draw applies the object's transform to them every frame.
    if (settings.worldSpace) {
        origin = transform().position().xy();
        base += transform().rotation().PlanarAngle();
    }
    float angle = base + r.Range(-settings.spread * 0.5f, settings.spread * 0.5f);
    float speed = r.Range(std::min(settings.speed.x, settings.speed.y), std::max(settings.speed.x, settings.speed.y));
    p.velocity = Vector2(1, 0).Rotated(angle) * speed;
    p.position = origin + r.insideUnitCircle() * settings.radius;
    p.lifetime = r.Range(std::min(settings.lifetime.x, settings.lifetime.y), std::max(settings.lifetime.x, settings.lifetime.y));
    p.size = r.Range(std::min(settings.size.x, settings.size.y), std::max(settings.size.x, settings.size.y));
    particles_.push_back(p);
}

// The end is left out so that a burst on the border of two steps fires once: one at 0.5 is skipped
// by 0.25 to 0.5 and fired by 0.5 to 0.75. includeEnd is for the last step of a run, which has no
// successor.
void ParticleSystem::EmitAt(float from, float to, bool includeEnd) {
    for (const ParticleBurst& b : settings.bursts)
        if (b.time >= from && (b.time < to || (includeEnd && b.time <= to))) Emit(b.count);
}

void ParticleSystem::Simulate(float dt) {
    // Written as a negation so that a NaN step is turned away too.
    if (!playing_ || !(dt >= 0)) return;
    // The particles alive move first; the ones born in this step start still.
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity += settings.gravity * dt;
        // Clamped so that a long step stops a particle instead of reversing it: drag 4 over 0.5 s
        // would give a factor of -1.
        if (settings.drag > 0) p.velocity *= std::max(0.0f, 1 - settings.drag * dt);
        p.position += p.velocity * dt;
    }
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [](const Particle& p) { return p.age >= p.lifetime; }),
                     particles_.end());

    float prev = time_;
    time_ += dt;
    if (emitting_) {
        // The step as a span of emission time, counted from the end of the start delay. With delay
        // 0.5, a step from 0.25 to 0.75 becomes 0 to 0.25.
        float a = std::max(prev - settings.startDelay, 0.0f), b = time_ - settings.startDelay;
        bool started = b > 0;
        if (!settings.loop) {
            float hi = std::min(b, settings.duration);
            bool reached = b >= settings.duration;
            if (started && emissionEnabled_) {
                EmitAt(a, hi, reached);
                rateCarry_ += settings.rate * std::max(0.0f, hi - a);
            }
            // Runs even while emission is disabled, so a one-shot still ends on time.
            if (reached) emitting_ = false;
        } else if (started && emissionEnabled_) {
            float cycle = std::max(settings.duration, kMinCycle);
            long k0 = long(std::floor(a / cycle)), k1 = long(std::floor(b / cycle));
            // Splits the step at cycle borders. With a cycle of 1, a step from 0.75 to 1.25 covers
            // 0.75 to 1 of cycle 0 and 0 to 0.25 of cycle 1. A very long step fires the bursts of
            // its last nine cycles at most, while the rate below counts all of it.
            for (long k = std::max(k0, k1 - 8); k <= k1; ++k) {
                float base = float(k) * cycle;
                float lo = std::max(a - base, 0.0f), hi = std::min(b - base, cycle);
                if (hi > lo) EmitAt(lo, hi, false);
            }
            rateCarry_ += settings.rate * (b - a);
        }
        // Whole particles are born now and the fraction waits: at rate 10, steps of 0.25 s give 2,
        // then 3.
        int n = int(rateCarry_);
        rateCarry_ -= float(n);
        for (int i = 0; i < n; ++i) Spawn();
    }
    if (!emitting_ && particles_.empty()) {
        // Cleared before the signal, so a listener that calls Play starts a new run that nothing
        // here undoes.
        playing_ = false;
        finished.Raise();
    }
}

Color ParticleSystem::ColorAt(const Particle& p) const {
    return Color::Lerp(settings.startColor, settings.endColor, p.lifetime > 0 ? p.age / p.lifetime : 1);
}

float ParticleSystem::SizeAt(const Particle& p) const {
    float t = p.lifetime > 0 ? Mathf::Clamp01(p.age / p.lifetime) : 1;
    return p.size * Mathf::LerpUnclamped(1, settings.endSize, t);
}

void ParticleSystem::OnRendererEnable() {
    if (playOnAwake) Play();
}

// Drops the run at once without raising finished.
void ParticleSystem::OnRendererDisable() {
    particles_.clear();
    playing_ = emitting_ = false;
}

void ParticleSystem::Update() { Simulate(unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime()); }

void ParticleSystem::Draw(DrawContext& ctx) {
    if (particles_.empty()) return;
    Transform2D toPixels = settings.worldSpace ? ctx.view() : ctx.ToPixels(transform());
    Mesh mesh;
    const int sides = settings.square ? 4 : kCircleSides;
    // Degrees. Corners at 45, 135 and so on, at a radius of half times the square root of 2, make
    // an upright square: size 1 has its corners at 0.5 either way.
    const float turn = settings.square ? 45.0f : 0.0f;
    for (const Particle& p : particles_) {
        Color c = ColorAt(p) * color();
        float half = SizeAt(p) * 0.5f;
        if (c.a <= 0 || half <= 0) continue;
        float radius = settings.square ? half * 1.41421356f : half;
        int centre = mesh.AddVertex(p.position, c);
        for (int i = 0; i < sides; ++i)
            mesh.AddVertex(p.position + Vector2(radius, 0).Rotated(turn + 360.0f * float(i) / float(sides)), c);
        // A fan around the centre vertex; the modulo joins the last rim vertex to the first.
        for (int i = 0; i < sides; ++i) mesh.AddTriangle(centre, centre + 1 + i, centre + 1 + (i + 1) % sides);
    }
    ctx.DrawMesh(mesh, toPixels);
}

}  // namespace engine
