#pragma once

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

// The same with the virtual init().
template <class T>
T* ktCreate() {
    return ktCreateWith<T>([](T* object) { return object->init(); });
}

} // namespace kite
