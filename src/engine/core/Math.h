/*
 * Defines the small vector, rotation, colour, box and transform types and the scalar helpers they
 * are built on. Angles enter and leave in degrees and become radians only around the trigonometric
 * calls. Normalizing a vector or quaternion of almost no length returns a fixed value, zero or the
 * identity, instead of dividing. The longer rotation, colour and affine routines are only declared
 * here, and the hashes at the end let integer vectors serve as keys in unordered containers.
 */
#pragma once
// Plain value types for positions, directions, rotations and colours.
// One world unit is one metre; angles given to the public API are degrees.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

namespace engine {

namespace Mathf {
inline constexpr float PI = 3.14159265358979323846f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
inline constexpr float Epsilon = 1e-6f;

// Expects lo <= hi. A NaN fails both comparisons and comes back as it is.
inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
// t stops at the ends: Lerp(10, 20, 1.5) is 20, where LerpUnclamped gives 25.
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// Equal ends would divide by zero, so they give 0. The ends may run downwards: InverseLerp(20, 10,
// 15) is 0.5.
inline float InverseLerp(float a, float b, float v) { return a == b ? 0.0f : Clamp01((v - a) / (b - a)); }
inline float MoveTowards(float cur, float target, float maxDelta) {
    // Returning target itself ends the motion on the exact value without overshoot: from 9 towards
    // 10 with a step of 3 gives 10. A negative maxDelta moves away from the target.
    if (std::fabs(target - cur) <= maxDelta) return target;
    return cur + (target > cur ? maxDelta : -maxDelta);
}
inline bool Approximately(float a, float b) {
    // The tolerance grows with the larger value and has a floor of 8e-6: 1000 and 1000.0005 are
    // equal here, as the limit there is about 0.001.
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f * 8.0f);
}
// Zero gives 1, so using the result as a factor does not wipe a value out.
inline float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }
// Angle brought into [0, 360).
inline float Repeat360(float deg) {
    // fmod keeps the sign of its first operand: -450 leaves -90, which becomes 270.
    float r = std::fmod(deg, 360.0f);
    return r < 0.0f ? r + 360.0f : r;
}
// Shortest signed difference from a to b in degrees, in (-180, 180].
inline float DeltaAngle(float a, float b) {
    // From 350 to 10 the raw difference -340 becomes 20; from 10 to 350 it is 340 and becomes -20.
    // Exactly half a turn stays 180.
    float d = Repeat360(b - a);
    return d > 180.0f ? d - 360.0f : d;
}
}  // namespace Mathf

struct Vector2 {
    float x = 0, y = 0;
    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    static constexpr Vector2 zero() { return {0, 0}; }
    static constexpr Vector2 one() { return {1, 1}; }
    static constexpr Vector2 right() { return {1, 0}; }
    static constexpr Vector2 up() { return {0, 1}; }

    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    Vector2& operator+=(Vector2 o) { x += o.x; y += o.y; return *this; }
    Vector2& operator-=(Vector2 o) { x -= o.x; y -= o.y; return *this; }
    Vector2& operator*=(float s) { x *= s; y *= s; return *this; }
    // Compares exactly, so results that differ only by rounding are unequal.
    constexpr bool operator==(const Vector2&) const = default;

    // Enough for comparing lengths without the cost of a root: (3, 4) gives 25, its magnitude 5.
    float sqrMagnitude() const { return x * x + y * y; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    Vector2 normalized() const {
        float m = magnitude();
        // A vector this short has no usable direction and gives zero, so callers must expect
        // either unit length or zero.
        return m > 1e-5f ? Vector2{x / m, y / m} : Vector2{};
    }
    static float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }
    static Vector2 Lerp(Vector2 a, Vector2 b, float t) { t = Mathf::Clamp01(t); return a + (b - a) * t; }
    static Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
    // Unsigned angle between two directions, degrees in [0, 180].
    static float Angle(Vector2 a, Vector2 b) {
        float d = std::sqrt(a.sqrMagnitude() * b.sqrMagnitude());
        // With a zero vector there is no angle to measure, and the division below would be by
        // zero.
        if (d < 1e-15f) return 0.0f;
        // Rounding can carry the quotient just past 1, where acos returns NaN; the clamp prevents
        // that.
        return std::acos(Mathf::Clamp(Dot(a, b) / d, -1.0f, 1.0f)) * Mathf::Rad2Deg;
    }
    static float SignedAngle(Vector2 from, Vector2 to) {
        float a = Angle(from, to);
        // The sign is that of the cross product: from right to up it is 1 * 1 - 0 * 0 = 1, giving
        // +90, and the other way -90. Opposite directions have a cross product of 0 and so can
        // give +180.
        return (from.x * to.y - from.y * to.x) < 0.0f ? -a : a;
    }
    // This vector turned counter-clockwise by deg degrees.
    Vector2 Rotated(float deg) const {
        float r = deg * Mathf::Deg2Rad, c = std::cos(r), s = std::sin(r);
        return {x * c - y * s, x * s + y * c};
    }
};
inline constexpr Vector2 operator*(float s, Vector2 v) { return v * s; }

struct Vector2Int {
    int x = 0, y = 0;
    constexpr bool operator==(const Vector2Int&) const = default;
    constexpr Vector2Int operator+(Vector2Int o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2Int operator-(Vector2Int o) const { return {x - o.x, y - o.y}; }
};

struct Vector3 {
    float x = 0, y = 0, z = 0;
    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0) {}  // NOLINT: 2D points widen freely

    static constexpr Vector3 zero() { return {0, 0, 0}; }
    static constexpr Vector3 one() { return {1, 1, 1}; }
    static constexpr Vector3 right() { return {1, 0, 0}; }
    static constexpr Vector3 up() { return {0, 1, 0}; }
    static constexpr Vector3 forward() { return {0, 0, 1}; }

    constexpr Vector2 xy() const { return {x, y}; }
    // Explicit, because it drops z; widening from Vector2 loses nothing and is implicit.
    constexpr explicit operator Vector2() const { return {x, y}; }

    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3& operator+=(Vector3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vector3& operator-=(Vector3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    Vector3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    constexpr bool operator==(const Vector3&) const = default;

    float sqrMagnitude() const { return x * x + y * y + z * z; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    Vector3 normalized() const {
        float m = magnitude();
        return m > 1e-5f ? Vector3{x / m, y / m, z / m} : Vector3{};
    }
    static float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    static Vector3 Cross(Vector3 a, Vector3 b) {
        // Cross(right, up) is forward; swapping the arguments flips the sign.
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }
    static Vector3 Lerp(Vector3 a, Vector3 b, float t) { t = Mathf::Clamp01(t); return a + (b - a) * t; }
    static Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static Vector3 MoveTowards(Vector3 cur, Vector3 target, float maxDelta) {
        Vector3 d = target - cur;
        float m = d.magnitude();
        // The second test matters when maxDelta is negative and the points coincide: the first
        // fails, and the step below would divide by zero.
        if (m <= maxDelta || m < 1e-9f) return target;
        return cur + d / m * maxDelta;
    }
};
inline constexpr Vector3 operator*(float s, Vector3 v) { return v * s; }

struct Vector3Int {
    int x = 0, y = 0, z = 0;
    constexpr bool operator==(const Vector3Int&) const = default;
    constexpr Vector3Int operator+(Vector3Int o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3Int operator-(Vector3Int o) const { return {x - o.x, y - o.y, z - o.z}; }
};

// A rotation. The game is flat, but flips are rotations of 180 degrees about
// x or y, and rotations travel between peers as four floats, so a full
// quaternion is kept.
struct Quaternion {
    // x, y and z hold the unit axis times the sine of half the angle, w the cosine. Negating all
    // four gives the same rotation, yet == calls the two unequal.
    float x = 0, y = 0, z = 0, w = 1;
    constexpr bool operator==(const Quaternion&) const = default;

    static constexpr Quaternion identity() { return {0, 0, 0, 1}; }
    // Rotation by z, then x, then y degrees, as euler angles are usually read.
    static Quaternion Euler(float xDeg, float yDeg, float zDeg);
    static Quaternion Euler(Vector3 e) { return Euler(e.x, e.y, e.z); }
    static Quaternion AngleAxis(float deg, Vector3 axis);
    // This is the conjugate, which equals the inverse only at unit length; normalize first if the
    // length may have drifted.
    static Quaternion Inverse(Quaternion q) { return {-q.x, -q.y, -q.z, q.w}; }

    // The right factor acts first: (a * b) * v turns v by b, then by a. Swapping the factors
    // generally gives another rotation.
    Quaternion operator*(const Quaternion& b) const {
        return {w * b.x + x * b.w + y * b.z - z * b.y, w * b.y + y * b.w + z * b.x - x * b.z,
                w * b.z + z * b.w + x * b.y - y * b.x, w * b.w - x * b.x - y * b.y - z * b.z};
    }
    // Gives q * v * conjugate(q) with two cross products, and needs unit length. For 90 degrees
    // about z and v = (1, 0, 0), t is (0, 1.414, 0), t * w is (0, 1, 0) and the last term is (-1,
    // 0, 0), which sum to (0, 1, 0).
    Vector3 operator*(Vector3 v) const {
        Vector3 u{x, y, z};
        Vector3 t = Vector3::Cross(u, v) * 2.0f;
        return v + t * w + Vector3::Cross(u, t);
    }
    Quaternion normalized() const {
        float m = std::sqrt(x * x + y * y + z * z + w * w);
        // Almost no length means no rotation can be recovered, so the identity is returned.
        return m > 1e-9f ? Quaternion{x / m, y / m, z / m, w / m} : identity();
    }
    // The shorter way from a to b, t of it: a normalised straight blend,
    // as good as a spherical one for the short steps it serves.
    static Quaternion Nlerp(Quaternion a, Quaternion b, float t) {
        float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
        // A negative dot product means b is stored with the opposite sign from a; flipping it
        // takes the short arc and keeps the blend of q and -q from passing through zero. t is not
        // clamped here.
        float s = dot < 0 ? -1.0f : 1.0f;
        return Quaternion{a.x + (s * b.x - a.x) * t, a.y + (s * b.y - a.y) * t, a.z + (s * b.z - a.z) * t,
                          a.w + (s * b.w - a.w) * t}
            .normalized();
    }
    // Euler angles in degrees, each in [0, 360).
    Vector3 eulerAngles() const;
    // Angle of the rotated +x axis in the x-y plane, degrees in (-180, 180].
    float PlanarAngle() const;
};

struct Color {
    // Channels are fractions with 1 as full, and the default is opaque white. Nothing in this type
    // clamps them.
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color&) const = default;
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    static Color Lerp(Color a, Color b, float t) {
        t = Mathf::Clamp01(t);
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    }
    // Tints each channel, alpha included: white changes nothing, and two alphas of 0.5 give 0.25.
    Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    // From "#RRGGBB" or "#RRGGBBAA"; false on anything else.
    static bool FromHex(const char* text, Color& out);
};

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    // The near edges belong to the rectangle and the far ones do not, so a point on the shared
    // edge of two neighbours is in just one. A width or height of zero contains nothing.
    bool Contains(Vector2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
};

// An axis-aligned box in world space, as renderers report what they cover.
struct Bounds {
    Vector3 center;
    Vector3 size;
    constexpr bool operator==(const Bounds&) const = default;
    Vector3 extents() const { return size * 0.5f; }
    Vector3 min() const { return center - extents(); }
    Vector3 max() const { return center + extents(); }
    // Expects lo <= hi on each axis, or size turns negative. Corners (0, 0, 0) and (4, 2, 0) give
    // center (2, 1, 0) and size (4, 2, 0).
    static Bounds MinMax(Vector3 lo, Vector3 hi) { return {(lo + hi) * 0.5f, hi - lo}; }
};

// Rotation, scale and translation of a transform in one 3x4 matrix.
struct Affine {
    // Indexed as row, then column, and applied to column vectors, so column 0 is where the x axis
    // lands.
    float m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    Vector3 t;

    static Affine TRS(Vector3 pos, Quaternion rot, Vector3 scale);
    Affine operator*(const Affine& b) const;
    Vector3 Point(Vector3 p) const;
    Vector3 Direction(Vector3 d) const;  // no translation
    Affine Inverse() const;
};

}  // namespace engine

template <>
struct std::hash<engine::Vector2Int> {
    size_t operator()(const engine::Vector2Int& v) const noexcept {
        // x takes the upper 32 bits and y the lower. The cast to uint32_t stops a negative y from
        // spreading its sign bits over x, so different vectors give different 64-bit values.
        return std::hash<int64_t>{}((int64_t(v.x) << 32) ^ uint32_t(v.y));
    }
};
template <>
struct std::hash<engine::Vector3Int> {
    size_t operator()(const engine::Vector3Int& v) const noexcept {
        size_t h = std::hash<int>{}(v.x);
        // * binds tighter than ^, so the running hash is multiplied before the next component is
        // mixed in. This makes the order count: (1, 2, 3) and (3, 2, 1) do not simply cancel to
        // the same value.
        h = h * 1000003u ^ std::hash<int>{}(v.y);
        return h * 1000003u ^ std::hash<int>{}(v.z);
    }
};
