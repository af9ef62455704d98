#pragma once

#include <cctype>
#include <cstdint>

namespace kite {

// Classes that answer a stable 32-bit id for their type.
class TypeInfo {
public:
    virtual long getClassTypeInfo() = 0;
    virtual ~TypeInfo() = default;
};

// The id of a type-name string: h = (h * 16777619) ^ toupper(c) per byte.
inline uint32_t ktTypeIdOf(const char* typeName) {
    uint32_t h = 0;
    for (const unsigned char* c = reinterpret_cast<const unsigned char*>(typeName); *c; ++c)
        h = (h * 16777619u) ^ static_cast<unsigned char>(std::toupper(*c));
    return h;
}

} // namespace kite
