/*
 * Value types for 2D points, sizes and rectangles, with fuzzy equality, vector helpers and parsers
 * for braced text forms. The point and size parsers call readBracedPair once. KTRectFromString
 * first cuts away the outer braces, then calls readBracedPair on each half. The free ktp functions
 * repeat the KTPoint members or combine two vectors.
 */
#include "kite/base/KTGeometry.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

namespace kite {

namespace {

// The tolerance is absolute: near 1000 the float spacing is about 6e-5, so distinct floats there
// never compare equal.
bool fuzzyEqual(float a, float b) {
    return std::fabs(a - b) < FLT_EPSILON;
}

// Reads "{a,b}" (text around the braces is ignored). False when malformed.
bool readBracedPair(const std::string& text, float* first, float* second) {
    // Example: "{3.5, 2}" gives inner "3.5, 2" and halves "3.5" and " 2". atof skips the space,
    // giving 3.5 and 2. "{1,2,3}" fails on its second comma.
    if (text.empty())
        return false;
    const size_t open = text.find('{');
    const size_t close = text.find('}');
    if (open == std::string::npos || close == std::string::npos || close < open)
        return false;

    const std::string inner = text.substr(open + 1, close - open - 1);
    // Nested braces are rejected, so "{{1,2},{3,4}}" fails here; KTRectFromString splits it before
    // calling.
    if (inner.empty() || inner.find_first_of("{}") != std::string::npos)
        return false;

    const size_t comma = inner.find(',');
    if (comma == std::string::npos || inner.find(',', comma + 1) != std::string::npos)
        return false;
    const std::string a = inner.substr(0, comma);
    const std::string b = inner.substr(comma + 1);
    if (a.empty() || b.empty())
        return false;

    *first = static_cast<float>(std::atof(a.c_str()));
    *second = static_cast<float>(std::atof(b.c_str()));
    return true;
}

float dot(const KTPoint& a, const KTPoint& b) {
    return a.x * b.x + a.y * b.y;
}

} // namespace

// --- KTPoint ---

KTPoint::KTPoint(const KTSize& size) : x(size.width), y(size.height) {}

KTPoint& KTPoint::operator=(const KTSize& size) {
    setPoint(size.width, size.height);
    return *this;
}

bool KTPoint::equals(const KTPoint& target) const {
    return fuzzyEqual(x, target.x) && fuzzyEqual(y, target.y);
}

float KTPoint::getLength() const {
    return sqrtf(x * x + y * y);
}

float KTPoint::getDistance(const KTPoint& other) const {
    return (*this - other).getLength();
}

// Only an exact zero length takes the fallback; any other length, however small, divides.
KTPoint KTPoint::normalize() const {
    const float length = getLength();
    if (length == 0.0f)
        return KTPoint(1.0f, 0.0f);
    return *this / length;
}

// Applies the rotation matrix to the offset from pivot: (1,0) about the origin by pi/2 gives about
// (0,1).
KTPoint KTPoint::rotateByAngle(const KTPoint& pivot, float angle) const {
    const float s = sinf(angle);
    const float c = cosf(angle);
    const KTPoint v = *this - pivot;
    return pivot + KTPoint(c * v.x - s * v.y, s * v.x + c * v.y);
}

// --- KTSize ---

KTSize& KTSize::operator=(const KTPoint& point) {
    setSize(point.x, point.y);
    return *this;
}

bool KTSize::equals(const KTSize& target) const {
    return fuzzyEqual(width, target.width) && fuzzyEqual(height, target.height);
}

// --- KTRect ---

void KTRect::setRect(float x, float y, float width, float height) {
    origin.setPoint(x, y);
    size.setSize(width, height);
}

bool KTRect::equals(const KTRect& rect) const {
    return origin.equals(rect.origin) && size.equals(rect.size);
}

bool KTRect::containsPoint(const KTPoint& point) const {
    return point.x >= getMinX() && point.x <= getMaxX() && point.y >= getMinY() &&
           point.y <= getMaxY();
}

// False only when a gap separates the rectangles along x or along y.
bool KTRect::intersectsRect(const KTRect& rect) const {
    return !(getMaxX() < rect.getMinX() || rect.getMaxX() < getMinX() ||
             getMaxY() < rect.getMinY() || rect.getMaxY() < getMinY());
}

// --- text forms ---

KTPoint KTPointFromString(const char* content) {
    float x = 0.0f, y = 0.0f;
    if (!content || !readBracedPair(content, &x, &y))
        return KTPointZero;
    return KTPoint(x, y);
}

KTSize KTSizeFromString(const char* content) {
    float w = 0.0f, h = 0.0f;
    if (!content || !readBracedPair(content, &w, &h))
        return KTSizeZero;
    return KTSize(w, h);
}

KTRect KTRectFromString(const char* content) {
    if (!content)
        return KTRectZero;
    const std::string text(content);

    const size_t open = text.find('{');
    size_t close = text.find('}');
    // Moves on to the third '}', the one that closes "{{x,y},{w,h}}". In "{{1,2},{3,4}}" the
    // search goes from index 5 to 11 and then 12.
    for (int i = 0; i < 2 && close != std::string::npos; ++i)
        close = text.find('}', close + 1);
    if (open == std::string::npos || close == std::string::npos || close < open)
        return KTRectZero;

    const std::string inner = text.substr(open + 1, close - open - 1);
    // The first comma after the origin pair splits the two pairs: inner "{1,2},{3,4}" splits at
    // index 5 into "{1,2}" and "{3,4}".
    const size_t originEnd = inner.find('}');
    if (originEnd == std::string::npos)
        return KTRectZero;
    const size_t comma = inner.find(',', originEnd);
    if (comma == std::string::npos)
        return KTRectZero;

    float x, y, w, h;
    if (!readBracedPair(inner.substr(0, comma), &x, &y) ||
        !readBracedPair(inner.substr(comma + 1), &w, &h)) {
        return KTRectZero;
    }
    return KTRect(x, y, w, h);
}

// --- point functions ---

float ktpLength(const KTPoint& v) {
    return sqrtf(v.x * v.x + v.y * v.y);
}

float ktpDistance(const KTPoint& v1, const KTPoint& v2) {
    return ktpLength(v1 - v2);
}

KTPoint ktpNormalize(const KTPoint& v) {
    const float length = ktpLength(v);
    if (length == 0.0f)
        return KTPoint(1.0f, 0.0f);
    return v / length;
}

float ktpToAngle(const KTPoint& v) {
    return atan2f(v.y, v.x);
}

// Gives the unsigned angle between the two directions, from 0 to pi, and snaps results below
// FLT_EPSILON to 0.
float ktpAngle(const KTPoint& a, const KTPoint& b) {
    // Rounding can push the dot product of unit vectors just past 1, where acosf is NaN.
    const float d = clampf(dot(ktpNormalize(a), ktpNormalize(b)), -1.0f, 1.0f);
    const float angle = acosf(d);
    if (std::fabs(angle) < FLT_EPSILON)
        return 0.0f;
    return angle;
}

// alpha 0 gives a and alpha 1 gives b; values outside 0..1 extrapolate along the line.
KTPoint ktpLerp(const KTPoint& a, const KTPoint& b, float alpha) {
    return a * (1.0f - alpha) + b * alpha;
}

// Reversed bounds are swapped first: clampf(5, 10, 0) clamps to 0..10 and gives 5.
float clampf(float value, float minInclusive, float maxInclusive) {
    if (minInclusive > maxInclusive)
        std::swap(minInclusive, maxInclusive);
    return value < minInclusive ? minInclusive : value < maxInclusive ? value : maxInclusive;
}

KTPoint ktpClamp(const KTPoint& p, const KTPoint& minInclusive, const KTPoint& maxInclusive) {
    return KTPoint(clampf(p.x, minInclusive.x, maxInclusive.x),
                   clampf(p.y, minInclusive.y, maxInclusive.y));
}

KTPoint ktpFromSize(const KTSize& s) {
    return KTPoint(s.width, s.height);
}

KTPoint ktpRotateByAngle(const KTPoint& v, const KTPoint& pivot, float angle) {
    return v.rotateByAngle(pivot, angle);
}

bool ktpLineIntersect(const KTPoint& A, const KTPoint& B, const KTPoint& C, const KTPoint& D,
                      float* s, float* t) {
    // A zero-length segment defines no line, so no crossing is reported.
    if ((A.x == B.x && A.y == B.y) || (C.x == D.x && C.y == D.y))
        return false;

    const float BAx = B.x - A.x, BAy = B.y - A.y;
    const float DCx = D.x - C.x, DCy = D.y - C.y;
    const float ACx = A.x - C.x, ACy = A.y - C.y;

    // denom is the cross product of the two directions, which is zero for parallel lines. Example:
    // A(0,0), B(2,0), C(1,-1), D(1,1) give denom 4 and s = t = 2. After division s = t = 0.5, so
    // the crossing is (1,0).
    const float denom = DCy * BAx - DCx * BAy;
    *s = DCx * ACy - DCy * ACx;
    *t = BAx * ACy - BAy * ACx;

    if (denom == 0.0f) {
        // Parallel: only coincident lines meet.
        return *s == 0.0f || *t == 0.0f;
    }
    *s = *s / denom;
    *t = *t / denom;
    return true;
}

// Spreads the highest set bit of x - 1 into every lower bit, then adds 1. So 5 becomes 4 (100),
// then 7 (111), then 8, and 8 stays 8.
uint32_t ktNextPOT(uint32_t x) {
    x = x - 1;
    x = x | (x >> 1);
    x = x | (x >> 2);
    x = x | (x >> 4);
    x = x | (x >> 8);
    x = x | (x >> 16);
    return x + 1;
}

} // namespace kite
