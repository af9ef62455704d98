#pragma once

#include <string>

#include <uthash.h>

#include "kite/base/KTDictElement.h"
#include "kite/base/KTMacros.h"
#include "kite/base/KTObject.h"

namespace kite {

class KTArray;
class KTString;

// Keyed container (string keys or integer keys, never both), walked in insertion order with
// KTDICT_FOREACH. Holds one reference per value. Setting a present key to another object
// moves the key to the end of the order.
class KTDictionary : public KTObject {
public:
    enum KTDictType { kKTDictUnknown = 0, kKTDictStr, kKTDictInt };

    KTDictElement* m_elements; // uthash head, null when empty
    KTDictType m_dictType;     // fixed by the first setObject, kept for life

    KTDictionary();
    ~KTDictionary() override;

    static KTDictionary* create();
    static KTDictionary* createWithDictionary(KTDictionary* srcDict);
    // Property-list file read through the shared file utilities; null when it cannot be read.
    static KTDictionary* createWithContentsOfFile(const char* pFileName);
    static KTDictionary* createWithContentsOfFileNoAutorelease(const char* pFileName);

    unsigned int count();
    // Keys in insertion order: KTString objects, or KTInteger for an integer-keyed dictionary.
    KTArray* allKeys();

    KTObject* objectForKey(const std::string& key);
    KTObject* objectForKey(int key);
    // The value when it is a KTString, otherwise a new empty KTString; never null.
    const KTString* valueForKey(const std::string& key);
    const KTString* valueForKey(int key);

    void setObject(KTObject* pObject, const std::string& key);
    void setObject(KTObject* pObject, int key);

    void removeObjectForKey(const std::string& key);
    void removeObjectForKey(int key);
    void removeObjectsForKeys(KTArray* pKeyArray);
    void removeObjectForElement(KTDictElement* pElement);
    void removeAllObjects();

    KTObject* copyWithZone(KTZone* pZone) override;
    void acceptVisitor(KTDataVisitor& visitor) override;

private:
    void setObjectUnSafe(KTObject* pObject, const std::string& key);
    void setObjectUnSafe(KTObject* pObject, int key);
    // Adds the entry when pElement is null; otherwise replaces its object, moving the key to the
    // end.
    template <typename Key>
    void putObject(KTDictElement* pElement, KTObject* pObject, const Key& key);
};

} // namespace kite
