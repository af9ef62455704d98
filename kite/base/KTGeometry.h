#pragma once

#include <cstdint>

namespace kite {

class KTSize;

// A 2D point, also used as a vector. Plain value type.
class KTPoint {
public:
    float x;
    float y;

    constexpr KTPoint() : x(0.0f), y(0.0f) {}
    constexpr KTPoint(float x_, float y_) : x(x_), y(y_) {}
    constexpr KTPoint(const KTPoint& other) = default;
    explicit KTPoint(const KTSize& size);
    KTPoint& operator=(const KTPoint& other) = default;
    KTPoint& operator=(const KTSize& size);

    void setPoint(float x_, float y_) {
        x = x_;
        y = y_;
    }

    KTPoint operator+(const KTPoint& right) const { return KTPoint(x + right.x, y + right.y); }
    KTPoint operator-(const KTPoint& right) const { return KTPoint(x - right.x, y - right.y); }
    KTPoint operator-() const { return KTPoint(-x, -y); }
    KTPoint operator*(float a) const { return KTPoint(x * a, y * a); }
    KTPoint operator/(float a) const { return KTPoint(x / a, y / a); }

    // Fuzzy: each component within FLT_EPSILON.
    bool equals(const KTPoint& target) const;

    float getLength() const;
    float getDistance(const KTPoint& other) const;
    // (1, 0) for the zero vector.
    KTPoint normalize() const;
    // Rotates this point about pivot by angle (radians, counter-clockwise).
    KTPoint rotateByAngle(const KTPoint& pivot, float angle) const;
};

class KTSize {
public:
    float width;
    float height;

    constexpr KTSize() : width(0.0f), height(0.0f) {}
    constexpr KTSize(float w, float h) : width(w), height(h) {}
    constexpr KTSize(const KTSize& other) = default;
    explicit KTSize(const KTPoint& point) : width(point.x), height(point.y) {}
    KTSize& operator=(const KTSize& other) = default;
    KTSize& operator=(const KTPoint& point);

    void setSize(float w, float h) {
        width = w;
        height = h;
    }
    bool equals(const KTSize& target) const;
};

// Origin is the minimum corner for positive sizes; negative sizes are kept as given.
class KTRect {
public:
    KTPoint origin;
    KTSize size;

    constexpr KTRect() = default;
    constexpr KTRect(float x, float y, float width, float height)
        : origin(x, y), size(width, height) {}
    constexpr KTRect(const KTRect& other) = default;
    KTRect& operator=(const KTRect& other) = default;

    void setRect(float x, float y, float width, float height);
    bool equals(const KTRect& rect) const;

    float getMinX() const { return origin.x; }
    float getMidX() const { return origin.x + size.width * 0.5f; }
    float getMaxX() const { return origin.x + size.width; }
    float getMinY() const { return origin.y; }
    float getMidY() const { return origin.y + size.height * 0.5f; }
    float getMaxY() const { return origin.y + size.height; }

    // Edges count as inside.
    bool containsPoint(const KTPoint& point) const;
    // Rectangles touching along an edge or at a corner intersect.
    bool intersectsRect(const KTRect& rect) const;
};

// Each translation unit gets its own copy, ready before any code runs.
static constexpr KTPoint KTPointZero{};
static constexpr KTSize KTSizeZero{};
static constexpr KTRect KTRectZero{};

// Braced text forms of property lists: "{x,y}", "{w,h}", "{{x,y},{w,h}}".
// Malformed or null text gives the zero value.
KTPoint KTPointFromString(const char* content);
KTSize KTSizeFromString(const char* content);
KTRect KTRectFromString(const char* content);

// Point functions.
float ktpLength(const KTPoint& v);
float ktpDistance(const KTPoint& v1, const KTPoint& v2);
KTPoint ktpNormalize(const KTPoint& v);
float ktpToAngle(const KTPoint& v);
float ktpAngle(const KTPoint& a, const KTPoint& b);
KTPoint ktpLerp(const KTPoint& a, const KTPoint& b, float alpha);
float clampf(float value, float minInclusive, float maxInclusive);
KTPoint ktpClamp(const KTPoint& p, const KTPoint& minInclusive, const KTPoint& maxInclusive);
KTPoint ktpFromSize(const KTSize& s);
KTPoint ktpRotateByAngle(const KTPoint& v, const KTPoint& pivot, float angle);
// Lines A-B and C-D. On true, the crossing is A + s (B - A), and C + t (D - C).
// Parallel coincident lines give true with s and t undivided.
bool ktpLineIntersect(const KTPoint& A, const KTPoint& B, const KTPoint& C, const KTPoint& D,
                      float* s, float* t);

// Smallest power of two not below x (0 gives 0).
uint32_t ktNextPOT(uint32_t x);

} // namespace kite
