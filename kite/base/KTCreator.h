#pragma once

#include <utility>

namespace kite {

// Two-phase creation: constructs a T, runs the initialiser on it and autoreleases it; deletes the
// object and returns null when the initialiser fails. Every create() goes through here:
//   return ktCreateWith<KTSprite>([&](KTSprite* s) { return s->initWithFile(name); });
template <class T, class Init>
T* ktCreateWith(Init&& init) {
    T* object = new T();
    if (init(object)) {
        object->autorelease();
        return object;
    }
    delete object;
    return nullptr;
}

// The same with init(args...): ktCreate<KTLayer>(), ktCreate<KTBone>(name).
template <class T, class... Args>
T* ktCreate(Args&&... args) {
    return ktCreateWith<T>([&](T* object) { return object->init(std::forward<Args>(args)...); });
}

} // namespace kite
