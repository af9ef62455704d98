#pragma once

// A role the game's upper layers fill in for a lower one (the run for the data layer, the
// platform for the toolkit). T's own virtual defaults answer until an implementation is installed,
// so a lower layer builds, runs and is tested alone.
template <typename T>
class Installable {
public:
    // The implementation in force; never null.
    static T* get() {
        T* current = installed();
        return current ? current : &fallback();
    }
    // Installs an implementation (not owned); null goes back to the defaults.
    static void set(T* implementation) { installed() = implementation; }

private:
    static T*& installed() {
        static T* current = nullptr;
        return current;
    }
    static T& fallback() {
        static T defaults;
        return defaults;
    }
};
