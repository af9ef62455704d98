#pragma once

namespace kite::extension {

// Two-phase creation: a new object, its init with the arguments (records without an init have
// nothing to check), then autoreleased; deleted and null when init fails.
template <class T, class... Args>
T* ktCreate(Args... args) {
    T* object = new T();
    if constexpr (requires { object->init(args...); }) {
        if (!object->init(args...)) {
            delete object;
            return nullptr;
        }
    }
    object->autorelease();
    return object;
}

} // namespace kite::extension
