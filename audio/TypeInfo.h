#pragma once

#include <cstdint>

namespace KiteAudio {

// Classes that answer a stable 32-bit id for their type.
class TypeInfo {
public:
    virtual uint32_t getClassTypeInfo() = 0;

protected:
    ~TypeInfo() = default;
};

} // namespace KiteAudio
