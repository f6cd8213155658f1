/*
 * Holds the longer routines of the maths types: rotations from angles and back, hex colours, and
 * affine transforms. Euler and eulerAngles rely on the same order of axes and have to change
 * together.
 */
#include "engine/core/Math.h"

#include <cstdio>
#include <cstring>

namespace engine {

Quaternion Quaternion::AngleAxis(float deg, Vector3 axis) {
    Vector3 a = axis.normalized();
    // A quaternion holds half the angle: 90 degrees about z gives z = sin 45 = 0.7071 and w = cos
    // 45 = 0.7071.
    float h = deg * Mathf::Deg2Rad * 0.5f, s = std::sin(h);
    return {a.x * s, a.y * s, a.z * s, std::cos(h)};
}

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
    Quaternion qx = AngleAxis(xDeg, {1, 0, 0});
    Quaternion qy = AngleAxis(yDeg, {0, 1, 0});
    Quaternion qz = AngleAxis(zDeg, {0, 0, 1});
    return (qy * qx * qz).normalized();
}

Vector3 Quaternion::eulerAngles() const {
    // Inverse of Euler(): q = qy * qx * qz.
    Quaternion q = normalized();
    float sinx = 2.0f * (q.w * q.x - q.y * q.z);
    float ex, ey, ez;
    // Near 90 degrees about x, the y and z turns share one axis and only their combination can be
    // read. From about 89.74 degrees on, y takes all of it and z is 0.
    if (std::fabs(sinx) >= 0.99999f) {
        ex = std::copysign(90.0f, sinx);
        ey = std::atan2(-2.0f * (q.x * q.z - q.w * q.y), 1.0f - 2.0f * (q.y * q.y + q.z * q.z)) * Mathf::Rad2Deg;
        ez = 0.0f;
    } else {
        ex = std::asin(sinx) * Mathf::Rad2Deg;
        ey = std::atan2(2.0f * (q.x * q.z + q.w * q.y), 1.0f - 2.0f * (q.x * q.x + q.y * q.y)) * Mathf::Rad2Deg;
        ez = std::atan2(2.0f * (q.x * q.y + q.w * q.z), 1.0f - 2.0f * (q.x * q.x + q.z * q.z)) * Mathf::Rad2Deg;
    }
    // asin and atan2 can return negative angles; -90 becomes 270 here.
    return {Mathf::Repeat360(ex), Mathf::Repeat360(ey), Mathf::Repeat360(ez)};
}

float Quaternion::PlanarAngle() const {
    Vector3 r = (*this) * Vector3{1, 0, 0};
    // When +x ends up along z it has no direction in the plane, so 0 stands in.
    if (std::fabs(r.x) < 1e-9f && std::fabs(r.y) < 1e-9f) return 0.0f;
    return std::atan2(r.y, r.x) * Mathf::Rad2Deg;
}

bool Color::FromHex(const char* text, Color& out) {
    if (!text || text[0] != '#') return false;
    size_t n = std::strlen(text + 1);
    if (n != 6 && n != 8) return false;
    // Alpha starts at 255, so six digits give an opaque colour: "#FF8000" becomes 255, 128, 0,
    // 255.
    unsigned v[4] = {0, 0, 0, 255};
    for (size_t i = 0; i < n / 2; ++i) {
        unsigned byte = 0;
        for (int k = 0; k < 2; ++k) {
            char c = text[1 + i * 2 + k];
            unsigned d;
            if (c >= '0' && c <= '9') d = unsigned(c - '0');
            else if (c >= 'a' && c <= 'f') d = unsigned(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F') d = unsigned(c - 'A' + 10);
            else return false;
            byte = byte * 16 + d;
        }
        v[i] = byte;
    }
    // Written only after every digit has parsed, so a failure leaves out untouched.
    out = {float(v[0]) / 255.0f, float(v[1]) / 255.0f, float(v[2]) / 255.0f, float(v[3]) / 255.0f};
    return true;
}

Affine Affine::TRS(Vector3 pos, Quaternion rot, Vector3 scale) {
    Affine a;
    Vector3 cx = rot * Vector3{1, 0, 0}, cy = rot * Vector3{0, 1, 0}, cz = rot * Vector3{0, 0, 1};
    // Scaling the rotated axes, which become the columns, means that a point is scaled first, then
    // rotated, then moved.
    cx *= scale.x;
    cy *= scale.y;
    cz *= scale.z;
    a.m[0][0] = cx.x; a.m[1][0] = cx.y; a.m[2][0] = cx.z;
    a.m[0][1] = cy.x; a.m[1][1] = cy.y; a.m[2][1] = cy.z;
    a.m[0][2] = cz.x; a.m[1][2] = cz.y; a.m[2][2] = cz.z;
    a.t = pos;
    return a;
}

Affine Affine::operator*(const Affine& b) const {
    Affine r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) r.m[i][j] = m[i][0] * b.m[0][j] + m[i][1] * b.m[1][j] + m[i][2] * b.m[2][j];
    // b acts first, so its translation is itself carried through this transform.
    r.t = Point(b.t);
    return r;
}

Vector3 Affine::Point(Vector3 p) const { return Direction(p) + t; }

Vector3 Affine::Direction(Vector3 d) const {
    return {m[0][0] * d.x + m[0][1] * d.y + m[0][2] * d.z, m[1][0] * d.x + m[1][1] * d.y + m[1][2] * d.z,
            m[2][0] * d.x + m[2][1] * d.y + m[2][2] * d.z};
}

Affine Affine::Inverse() const {
    Affine r;
    float det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    if (std::fabs(det) < 1e-12f) {
        // A zero scale collapses the space; fall back to undoing the translation only.
        r.t = -t;
        return r;
    }
    // The inverse is the matrix of cofactors, transposed, over the determinant.
    float inv = 1.0f / det;
    r.m[0][0] = (m[1][1] * m[2][2] - m[1][2] * m[2][1]) * inv;
    r.m[0][1] = (m[0][2] * m[2][1] - m[0][1] * m[2][2]) * inv;
    r.m[0][2] = (m[0][1] * m[1][2] - m[0][2] * m[1][1]) * inv;
    r.m[1][0] = (m[1][2] * m[2][0] - m[1][0] * m[2][2]) * inv;
    r.m[1][1] = (m[0][0] * m[2][2] - m[0][2] * m[2][0]) * inv;
    r.m[1][2] = (m[0][2] * m[1][0] - m[0][0] * m[1][2]) * inv;
    r.m[2][0] = (m[1][0] * m[2][1] - m[1][1] * m[2][0]) * inv;
    r.m[2][1] = (m[0][1] * m[2][0] - m[0][0] * m[2][1]) * inv;
    r.m[2][2] = (m[0][0] * m[1][1] - m[0][1] * m[1][0]) * inv;
    // From p' = M p + t follows p = M⁻¹ p' - M⁻¹ t, so this needs the finished 3x3 part of r.
    r.t = -r.Direction(t);
    return r;
}

}  // namespace engine
