/*
 * Supplies the float vectors and the colour that other code passes around by value, with their
 * arithmetic, lengths, blends and rotations of direction. Operators work component by component
 * and return new values, while the compound assignments change the object in place. The longer
 * helpers are built from the short ones: Normalized and Distance go through Magnitude, and Slerp
 * clamps t before handing over to SlerpUnclamped, which falls back to LerpUnclamped where an angle
 * is of no use. Helpers that divide by a length test it first, so tiny vectors give a defined
 * result instead of NaN.
 */
#pragma once
// Small value types for positions, directions and colours. Everything is inline and
// allocation-free: these sit on every hot path of a frame.
#include <cmath>

namespace mf {

struct Vector2 {
    float x = 0, y = 0;
    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    static constexpr Vector2 Zero() { return {0, 0}; }
    static constexpr Vector2 One() { return {1, 1}; }

    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    // There is no test for zero here; Normalized checks the length before it divides.
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    Vector2& operator+=(Vector2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vector2& operator-=(Vector2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    Vector2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    // Compares components exactly, with no tolerance, so two results that differ by rounding are
    // unequal.
    constexpr bool operator==(const Vector2&) const = default;

    float Magnitude() const { return std::sqrt(x * x + y * y); }
    // Avoids the square root, which is enough for comparing lengths as long as the limit is
    // squared too.
    constexpr float SqrMagnitude() const { return x * x + y * y; }
    Vector2 Normalized() const {
        const float m = Magnitude();
        // (3, 4) has length 5 and becomes (0.6, 0.8). At 1e-5 or shorter the result is the zero
        // vector, so callers can't count on unit length.
        return m > 1e-5f ? *this / m : Zero();
    }
    static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).Magnitude(); }
    static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) {
        // Holds t in 0..1 so the result stays between a and b; LerpUnclamped leaves this out and
        // can overshoot.
        t = t < 0 ? 0 : (t > 1 ? 1 : t);
        return a + (b - a) * t;
    }
    static constexpr Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
};
// The member operator only takes the scalar on the right; this one allows 2 * v as well.
constexpr Vector2 operator*(float s, Vector2 v) { return v * s; }

struct Vector3 {
    float x = 0, y = 0, z = 0;
    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    // Deliberately not explicit: a Vector2 can be passed wherever a Vector3 is expected and lands
    // on the z = 0 plane. The way back drops z, so that conversion has to be written out.
    constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0) {}

    static constexpr Vector3 Zero() { return {0, 0, 0}; }
    static constexpr Vector3 One() { return {1, 1, 1}; }
    static constexpr Vector3 Up() { return {0, 1, 0}; }
    static constexpr Vector3 Down() { return {0, -1, 0}; }
    static constexpr Vector3 Forward() { return {0, 0, 1}; }
    static constexpr Vector3 Back() { return {0, 0, -1}; }
    static constexpr Vector3 Right() { return {1, 0, 0}; }
    static constexpr Vector3 Left() { return {-1, 0, 0}; }

    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3& operator+=(Vector3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    Vector3& operator-=(Vector3 o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    Vector3& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    Vector3& operator/=(float s) {
        x /= s;
        y /= s;
        z /= s;
        return *this;
    }
    constexpr bool operator==(const Vector3&) const = default;
    constexpr explicit operator Vector2() const { return {x, y}; }

    float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }
    Vector3 Normalized() const {
        const float m = Magnitude();
        return m > 1e-5f ? *this / m : Zero();
    }
    static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // The order of arguments sets the sign: Cross(Right(), Up()) is Forward(), and swapping them
    // gives Back().
    static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    // Multiplies matching components and returns a vector, unlike Dot, which sums the products.
    static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).Magnitude(); }
    static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) {
        t = t < 0 ? 0 : (t > 1 ? 1 : t);
        return a + (b - a) * t;
    }
    static constexpr Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
    static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDelta) {
        const Vector3 d = target - current;
        const float m = d.Magnitude();
        // Returning target itself makes the last step land exactly, without overshoot, and also
        // keeps a zero distance out of the division below. From x = 0 to x = 10 with maxDelta 3
        // the steps are 3, 6, 9, 10.
        if (m <= maxDelta || m < 1e-6f) return target;
        return current + d / m * maxDelta;
    }
    static Vector3 ClampMagnitude(Vector3 v, float maxLength) {
        const float m = v.Magnitude();
        // Only shortens: length 10 with maxLength 4 is scaled by 0.4, while shorter vectors come
        // back unchanged. The m > 0 test keeps a zero vector out of the division.
        return m > maxLength && m > 0 ? v * (maxLength / m) : v;
    }
    // Works per component, so the result can mix a and b: (1, 5, 0) and (2, 3, 0) give (1, 3, 0).
    // std::fmin ignores a NaN when the other operand is a number.
    static Vector3 Min(Vector3 a, Vector3 b) { return {std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fmin(a.z, b.z)}; }
    static Vector3 Max(Vector3 a, Vector3 b) { return {std::fmax(a.x, b.x), std::fmax(a.y, b.y), std::fmax(a.z, b.z)}; }
    // Angle between two directions in degrees, 0..180.
    static float Angle(Vector3 from, Vector3 to) {
        const float denom = std::sqrt(from.SqrMagnitude() * to.SqrMagnitude());
        // A zero vector has no direction, so the angle is reported as 0 rather than dividing by
        // zero.
        if (denom < 1e-15f) return 0;
        float c = Dot(from, to) / denom;
        // Rounding can push the cosine of parallel vectors just past 1 or -1, where acos would
        // return NaN.
        c = c < -1 ? -1 : (c > 1 ? 1 : c);
        return std::acos(c) * 57.29577951308232f;
    }
    // Spherical interpolation: the direction turns evenly from a's to b's while the length changes
    // linearly between theirs. Same-direction vectors (and a zero vector) blend linearly. Opposite
    // directions turn about the z axis when they allow it, so positions on a flat canvas stay on it.
    static Vector3 Slerp(Vector3 a, Vector3 b, float t) { return SlerpUnclamped(a, b, t < 0 ? 0 : (t > 1 ? 1 : t)); }
    static Vector3 SlerpUnclamped(Vector3 a, Vector3 b, float t) {
        const float lengthA = a.Magnitude(), lengthB = b.Magnitude();
        // A vector this short has no usable direction to turn from or towards.
        if (lengthA < 1e-6f || lengthB < 1e-6f) return LerpUnclamped(a, b, t);
        const Vector3 dirA = a / lengthA, dirB = b / lengthB;
        float cosAngle = Dot(dirA, dirB);
        cosAngle = cosAngle < -1 ? -1 : (cosAngle > 1 ? 1 : cosAngle);
        // Near 0 degrees sinAngle approaches zero and the division further down would blow up;
        // over so small an angle a straight blend looks the same.
        if (cosAngle > 0.99999f) return LerpUnclamped(a, b, t);
        const float length = lengthA + (lengthB - lengthA) * t;
        // At 180 degrees any perpendicular axis would do and sinAngle is again near zero, so an
        // axis is picked here. From (1, 0, 0) to (-1, 0, 0), side is (0, 1, 0) and the halfway
        // direction is straight up. In this branch b contributes only its length.
        if (cosAngle < -0.99999f) {
            Vector3 side = Cross(Forward(), dirA);
            // When dirA lies along z, the cross product with Forward() vanishes, so the x axis
            // takes over.
            if (side.SqrMagnitude() < 1e-6f) side = Cross(Right(), dirA);
            side = side.Normalized();
            const float turn = 3.14159265f * t;
            return (dirA * std::cos(turn) + side * std::sin(turn)) * length;
        }
        const float angle = std::acos(cosAngle);
        const float sinAngle = std::sin(angle);
        // The sine weights give an even turn: at 90 degrees and t = 0.5 both are about 0.707.
        // Normalizing afterwards removes rounding, so length alone sets the magnitude.
        const Vector3 dir = (dirA * std::sin((1 - t) * angle) + dirB * std::sin(t * angle)) / sinAngle;
        return dir.Normalized() * length;
    }
};
constexpr Vector3 operator*(float s, Vector3 v) { return v * s; }

struct Vector4 {
    float x = 0, y = 0, z = 0, w = 0;
    constexpr Vector4() = default;
    constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    constexpr Vector4(Vector3 v, float w_) : x(v.x), y(v.y), z(v.z), w(w_) {}
    constexpr Vector4 operator+(Vector4 o) const { return {x + o.x, y + o.y, z + o.z, w + o.w}; }
    constexpr Vector4 operator-(Vector4 o) const { return {x - o.x, y - o.y, z - o.z, w - o.w}; }
    constexpr Vector4 operator*(float s) const { return {x * s, y * s, z * s, w * s}; }
    constexpr bool operator==(const Vector4&) const = default;
    // Just drops w; there is no perspective divide.
    constexpr explicit operator Vector3() const { return {x, y, z}; }
    static constexpr float Dot(Vector4 a, Vector4 b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
};

struct Color {
    // A default colour is opaque black, not transparent; Clear() is the one with zero alpha.
    float r = 0, g = 0, b = 0, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    // Designers write colours as 0xRRGGBB.
    static constexpr Color Hex(unsigned rgb, float alpha = 1) {
        // Each byte is shifted down, masked and scaled to 0..1: 0xFF8000 gives r = 1, g = 128/255
        // (about 0.502) and b = 0. Bits above the lowest 24 are ignored, so alpha has to come from
        // its own argument.
        return {((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f, alpha};
    }
    // Scales alpha along with the colour, and nothing is clamped: White() * 0.5 is
    // half-transparent grey.
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr bool operator==(const Color&) const = default;
    static constexpr Color Lerp(Color x, Color y, float t) {
        t = t < 0 ? 0 : (t > 1 ? 1 : t);
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
};

}  // namespace mf
