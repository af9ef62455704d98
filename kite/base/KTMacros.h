/*
 * Defines the engine's shared preprocessor helpers: an assertion kept in every build, null-checked
 * retain, release, delete and free helpers, loops over arrays and dictionaries, generators for
 * creators and accessors, and angle, random and swap utilities. Each multi-statement macro is
 * wrapped in do/while(0), so it expands to one statement that needs a trailing semicolon. The
 * reference helpers call retain and release through the pointer they are given. The loop macros
 * read KTArray and KTDictionary internals directly, so those headers must be included wherever the
 * loops are used.
 */
#pragma once

#include <cstdlib>

#include "kite/base/KTCreator.h"
#include "kite/base/KTLog.h"

// Engine invariant check: stops the program with the expression and message when it fails.
// Kept in every build type; engine code only guards its own misuse with it.
#define KTAssert(cond, msg)                                                                        \
    do {                                                                                           \
        if (!(cond)) {                                                                             \
            ::kite::ktAssertFailed(#cond, (msg), __FILE__, __LINE__, __func__);                    \
        }                                                                                          \
    } while (0)

// Null-safe reference and memory helpers.
#define KT_SAFE_DELETE(p)                                                                          \
    do {                                                                                           \
        delete (p);                                                                                \
        (p) = nullptr;                                                                             \
    } while (0)
// Array counterpart of KT_SAFE_DELETE. Deleting null is a no-op in C++, so no check is needed. The
// argument must be an lvalue because it is reset to null, and the pointer must come from new[]
// rather than new.
#define KT_SAFE_DELETE_ARRAY(p)                                                                    \
    do {                                                                                           \
        delete[](p);                                                                               \
        (p) = nullptr;                                                                             \
    } while (0)
// Frees memory from the malloc family and nulls the pointer. The check only skips the reset,
// because free(nullptr) does nothing anyway. The argument is evaluated more than once, so pass a
// plain variable, not an expression with side effects.
#define KT_SAFE_FREE(p)                                                                            \
    do {                                                                                           \
        if (p) {                                                                                   \
            free(p);                                                                               \
            (p) = nullptr;                                                                         \
        }                                                                                          \
    } while (0)
// Drops one reference but leaves the variable unchanged, so after the last release it still holds
// the address of a deleted object. Use KT_SAFE_RELEASE_NULL when the variable will be read again.
// The argument is evaluated up to twice.
#define KT_SAFE_RELEASE(p)                                                                         \
    do {                                                                                           \
        if (p) {                                                                                   \
            (p)->release();                                                                        \
        }                                                                                          \
    } while (0)
// Releases and then resets to null, so a second use on the same variable is a no-op rather than a
// second release. Example: a member holding the only reference (count 1) is deleted and becomes
// null.
#define KT_SAFE_RELEASE_NULL(p)                                                                    \
    do {                                                                                           \
        if (p) {                                                                                   \
            (p)->release();                                                                        \
            (p) = nullptr;                                                                         \
        }                                                                                          \
    } while (0)
// Adds one reference when the pointer is non-null. Each use needs a matching release somewhere, or
// the object is never deleted.
#define KT_SAFE_RETAIN(p)                                                                          \
    do {                                                                                           \
        if (p) {                                                                                   \
            (p)->retain();                                                                         \
        }                                                                                          \
    } while (0)
// A bare break with no do/while wrapper, so it only works inside a loop or switch and leaves the
// innermost one. It is typically used as an early exit from a do { ... } while (0) block, for
// example in init code that falls through to shared cleanup.
#define KT_BREAK_IF(cond)                                                                          \
    if (cond)                                                                                      \
    break
// Casts the argument to void to silence unused-parameter warnings; for a plain parameter it
// generates no code.
#define KT_UNUSED_PARAM(p) (void)(p)

// Sets a retained member: the new object is retained before the old one is released,
// so assigning the object a member already holds is safe.
#define KT_SAFE_ASSIGN_RETAIN(member, value)                                                       \
    do {                                                                                           \
        auto* ktNewValue_ = (value);                                                               \
        KT_SAFE_RETAIN(ktNewValue_);                                                               \
        KT_SAFE_RELEASE(member);                                                                   \
        (member) = ktNewValue_;                                                                    \
    } while (0)

// Walks a kite::KTArray* from first to last. The count is taken once; the walk stops at a null
// item; the array must not gain or lose items meanwhile. `obj` is a kite::KTObject* variable.
// Each walk is a single statement (safe inside an unbraced if/else).
#define KTARRAY_FOREACH(array, obj)                                                                \
    for (::kite::KTObject** ktArr_##obj =                                                          \
             ((array) && (array)->data->count > 0) ? (array)->data->items : nullptr,               \
                            ** ktEnd_##obj = ktArr_##obj ? ktArr_##obj + (array)->data->count - 1  \
                                                         : nullptr;                                \
         ktArr_##obj && ktArr_##obj <= ktEnd_##obj && (((obj) = *ktArr_##obj) != nullptr);         \
         ++ktArr_##obj)

// The same walk from last to first.
#define KTARRAY_FOREACH_REVERSE(array, obj)                                                        \
    for (::kite::KTObject** ktEnd_##obj =                                                          \
             ((array) && (array)->data->count > 0) ? (array)->data->items : nullptr,               \
                            ** ktArr_##obj = ktEnd_##obj ? ktEnd_##obj + (array)->data->count - 1  \
                                                         : nullptr;                                \
         ktArr_##obj && ktArr_##obj >= ktEnd_##obj && (((obj) = *ktArr_##obj) != nullptr);         \
         --ktArr_##obj)

// Walks a kite::KTDictionary* in insertion order. `element` is a kite::KTDictElement* variable.
// The successor is read before the body runs, so the body may remove the visited entry
// (and only that one). Needs "kite/base/KTDictionary.h".
#define KTDICT_FOREACH(dict, element)                                                              \
    for (::kite::KTDictElement* ktNext_##element =                                                 \
             ((element) = (dict) ? (dict)->m_elements : nullptr)                                   \
                 ? static_cast<::kite::KTDictElement*>((element)->hh.next)                         \
                 : nullptr;                                                                        \
         (element) != nullptr; (element) = ktNext_##element,                                       \
                                ktNext_##element =                                                 \
                                    (element)                                                      \
                                        ? static_cast<::kite::KTDictElement*>((element)->hh.next)  \
                                        : nullptr)

// Two-phase creator inside a class: new, virtual init, autorelease; deletes the object and
// returns null when init fails.
#define KT_CREATE_FUNC(Type)                                                                       \
    static Type* create() {                                                                        \
        return ::kite::ktCreate<Type>();                                                           \
    }

// Member with getter and setter (the game's records and many engine classes use these).
#define KT_SYNTHESIZE(varType, varName, funName)                                                   \
protected:                                                                                         \
    varType varName;                                                                               \
                                                                                                   \
public:                                                                                            \
    virtual varType get##funName(void) const {                                                     \
        return varName;                                                                            \
    }                                                                                              \
    virtual void set##funName(varType var) {                                                       \
        varName = var;                                                                             \
    }

// Same pair as KT_SYNTHESIZE, but the getter returns a const reference and the setter takes one,
// which avoids copies of larger types such as strings. A returned reference is only valid while
// the object lives. Like every macro here that declares a member, it switches to protected and
// then to public, so declarations written after it in the class are public.
#define KT_SYNTHESIZE_PASS_BY_REF(varType, varName, funName)                                       \
protected:                                                                                         \
    varType varName;                                                                               \
                                                                                                   \
public:                                                                                            \
    virtual const varType& get##funName(void) const {                                              \
        return varName;                                                                            \
    }                                                                                              \
    virtual void set##funName(const varType& var) {                                                \
        varName = var;                                                                             \
    }

// Getter only. The member is protected, so the class and its subclasses assign it directly,
// usually in a constructor or init method.
#define KT_SYNTHESIZE_READONLY(varType, varName, funName)                                          \
protected:                                                                                         \
    varType varName;                                                                               \
                                                                                                   \
public:                                                                                            \
    virtual varType get##funName(void) const {                                                     \
        return varName;                                                                            \
    }

// Read-only variant that returns a const reference. Callers that keep the reference must not use
// it after the object is gone.
#define KT_SYNTHESIZE_READONLY_PASS_BY_REF(varType, varName, funName)                              \
protected:                                                                                         \
    varType varName;                                                                               \
                                                                                                   \
public:                                                                                            \
    virtual const varType& get##funName(void) const {                                              \
        return varName;                                                                            \
    }

// Retained member: the setter retains the new object before releasing the old one.
#define KT_SYNTHESIZE_RETAIN(varType, varName, funName)                                            \
protected:                                                                                         \
    varType varName;                                                                               \
                                                                                                   \
public:                                                                                            \
    virtual varType get##funName(void) const {                                                     \
        return varName;                                                                            \
    }                                                                                              \
    virtual void set##funName(varType var) {                                                       \
        if (varName != var) {                                                                      \
            KT_SAFE_RETAIN(var);                                                                   \
            KT_SAFE_RELEASE(varName);                                                              \
            varName = var;                                                                         \
        }                                                                                          \
    }

// Declares a member with virtual accessors the class implements itself.
#define KT_PROPERTY(varType, varName, funName)                                                     \
protected:                                                                                         \
    varType varName;                                                                               \
                                                                                                   \
public:                                                                                            \
    virtual varType get##funName(void);                                                            \
    virtual void set##funName(varType var);

// Declares the reference-passing accessors without bodies, so the class must define both. A
// virtual member that is declared but never defined typically fails at link time. Unlike the
// synthesized getters, this getter is not const.
#define KT_PROPERTY_PASS_BY_REF(varType, varName, funName)                                         \
protected:                                                                                         \
    varType varName;                                                                               \
                                                                                                   \
public:                                                                                            \
    virtual const varType& get##funName(void);                                                     \
    virtual void set##funName(const varType& var);

// Getter-only declaration; the class defines the getter itself and writes the protected member
// directly. The getter is not const, so it cannot be called through a pointer to a const object.
#define KT_PROPERTY_READONLY(varType, varName, funName)                                            \
protected:                                                                                         \
    varType varName;                                                                               \
                                                                                                   \
public:                                                                                            \
    virtual varType get##funName(void);

// Angles and the process-wide random source.
#define KT_DEGREES_TO_RADIANS(angle) ((angle)*0.01745329252f) // pi / 180
// Converts radians to degrees using 180 / pi, about 57.2958, so pi/2 (1.5708) gives 90. The
// argument is parenthesized, so an expression such as a + b is converted as a whole.
#define KT_RADIANS_TO_DEGREES(angle) ((angle)*57.29577951f)   // 180 / pi
// Maps rand() from 0..RAND_MAX onto -1..1: 0 gives -1, RAND_MAX/2 gives about 0 and RAND_MAX gives
// 1, so both ends are reachable. It shares the process-wide rand() state, so srand seeds it and
// calls made elsewhere shift the sequence.
#define KTRANDOM_MINUS1_1() ((2.0f * ((float)rand() / (float)RAND_MAX)) - 1.0f)
// Divides rand() by RAND_MAX as floats, giving 0..1 inclusive. Exactly 1.0 is possible, so
// (int)(KTRANDOM_0_1() * n) can yield n as well as 0..n-1.
#define KTRANDOM_0_1() ((float)rand() / (float)RAND_MAX)
// Swaps two lvalues of the given type through a temporary. Because of the temporary's name,
// neither argument may itself be called ktSwapTmp_.
#define KT_SWAP(x, y, type)                                                                        \
    do {                                                                                           \
        type ktSwapTmp_ = (x);                                                                     \
        (x) = (y);                                                                                 \
        (y) = ktSwapTmp_;                                                                          \
    } while (0)
