/*
 * Small value types for positions and colours, with a helper that reads a float's bits. The vector
 * operators work per component and return new values, and == compares exactly, with no tolerance.
 */
#pragma once
#include <cmath>
#include <cstdint>
#include <cstring>

namespace pk {

// A float's bits (std::bit_cast where every standard library has it).
inline uint32_t float_bits(float v) {
    uint32_t bits;
    // Copying the bytes avoids the undefined behaviour of reading a float through a uint32_t
    // pointer.
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr bool operator==(const Vec2&) const = default;
    float length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr bool operator==(const Vec3&) const = default;
    constexpr Vec2 xy() const { return {x, y}; }
    float length() const { return std::sqrt(x * x + y * y + z * z); }
};

inline float distance(Vec3 a, Vec3 b) { return (a - b).length(); }
// Depth is ignored: (0, 0, 5) and (3, 4, 9) are 5 apart.
inline float distance2d(Vec3 a, Vec3 b) { return (a.xy() - b.xy()).length(); }

// Straight-alpha colour, components in [0, 1].
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color&) const = default;
    // Takes 0xRRGGBB and ignores higher bits, so alpha comes only from the second argument:
    // 0xFF8000 gives r = 1, g = 128 / 255, b = 0.
    static constexpr Color rgb(uint32_t hex, float alpha = 1.f) {
        return {((hex >> 16) & 0xFF) / 255.f, ((hex >> 8) & 0xFF) / 255.f, (hex & 0xFF) / 255.f, alpha};
    }
};

}  // namespace pk
