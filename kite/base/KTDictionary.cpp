/*
 * Keeps entries in a uthash table threaded through each KTDictElement, so walks follow insertion
 * order. setObject fixes the key type on first use and looks the key up. putObject then adds or
 * replaces the entry through setObjectUnSafe, which retains the value. Every removal path unlinks
 * the element, releases its value and deletes the element.
 */
#include "kite/base/KTDictionary.h"

#include <cstring>

#include "kite/base/KTArray.h"
#include "kite/base/KTDataVisitor.h"
#include "kite/base/KTInteger.h"
#include "kite/base/KTString.h"

namespace kite {

// The key type stays unknown until the first accepted setObject, and look-ups on such a dictionary
// find nothing.
KTDictionary::KTDictionary() : m_elements(nullptr), m_dictType(kKTDictUnknown) {}

KTDictionary::~KTDictionary() {
    removeAllObjects();
}

KTDictionary* KTDictionary::create() {
    KTDictionary* pRet = new KTDictionary();
    pRet->autorelease();
    return pRet;
}

// A null source gives null; otherwise the copy is autoreleased, so the caller owns it no more than
// a create() result.
KTDictionary* KTDictionary::createWithDictionary(KTDictionary* srcDict) {
    if (!srcDict) {
        return nullptr;
    }
    KTObject* pCopy = srcDict->copy();
    pCopy->autorelease();
    return static_cast<KTDictionary*>(pCopy);
}

unsigned int KTDictionary::count() {
    return HASH_COUNT(m_elements);
}

// Each call boxes new key objects, in the order HASH_ITER walks, which is insertion order.
KTArray* KTDictionary::allKeys() {
    KTArray* pArray = KTArray::createWithCapacity(count());
    KTDictElement* pElement = nullptr;
    KTDictElement* pTmp = nullptr;
    HASH_ITER(hh, m_elements, pElement, pTmp) {
        if (m_dictType == kKTDictInt) {
            pArray->addObject(KTInteger::create(pElement->_intKey));
        } else {
            pArray->addObject(KTString::create(pElement->_strKey));
        }
    }
    return pArray;
}

KTObject* KTDictionary::objectForKey(const std::string& key) {
    if (m_dictType != kKTDictStr || !m_elements) {
        return nullptr;
    }
    KTDictElement* pElement = nullptr;
    HASH_FIND_STR(m_elements, key.c_str(), pElement);
    return pElement ? pElement->_object : nullptr;
}

KTObject* KTDictionary::objectForKey(int key) {
    if (m_dictType != kKTDictInt || !m_elements) {
        return nullptr;
    }
    KTDictElement* pElement = nullptr;
    HASH_FIND_INT(m_elements, &key, pElement);
    return pElement ? pElement->_object : nullptr;
}

// An absent key and a value of another type both give the empty string, so callers cannot tell
// them apart.
const KTString* KTDictionary::valueForKey(const std::string& key) {
    auto* pStr = dynamic_cast<KTString*>(objectForKey(key));
    return pStr ? pStr : KTString::create("");
}

const KTString* KTDictionary::valueForKey(int key) {
    auto* pStr = dynamic_cast<KTString*>(objectForKey(key));
    return pStr ? pStr : KTString::create("");
}

// When pObject is already the stored value nothing happens: no retain, and the key keeps its
// place.
template <typename Key>
void KTDictionary::putObject(KTDictElement* pElement, KTObject* pObject, const Key& key) {
    if (!pElement) {
        setObjectUnSafe(pObject, key);
    } else if (pElement->_object != pObject) {
        // The old value stays alive until the new entry is in: it may own the new one.
        KTObject* pOld = pElement->_object;
        pOld->retain();
        removeObjectForElement(pElement);
        // Re-adding appends to the table, which is how a replaced key moves to the end of the
        // order.
        setObjectUnSafe(pObject, key);
        pOld->release();
    }
}

// Null values, and string keys on an integer-keyed dictionary, are logged and dropped. The first
// accepted key makes the dictionary string-keyed.
void KTDictionary::setObject(KTObject* pObject, const std::string& key) {
    if (!pObject) {
        KTLog("KTDictionary: ignoring a null value for key \"%s\"", key.c_str());
        return;
    }
    if (m_dictType == kKTDictUnknown) {
        m_dictType = kKTDictStr;
    }
    if (m_dictType != kKTDictStr) {
        KTLog("KTDictionary: ignoring string key \"%s\" in an integer-keyed dictionary",
              key.c_str());
        return;
    }
    // Look the key up as it is stored (its last 256 characters), so setting a long key again
    // replaces its entry instead of adding a second one under the same stored key.
    const size_t kept = static_cast<size_t>(KTDictElement::MAX_KEY_LEN);
    const size_t length = strlen(key.c_str());
    const char* stored = key.c_str() + (length > kept ? length - kept : 0);
    KTDictElement* pElement = nullptr;
    // Example: for a 300-character key, stored starts at its 45th character, which is the same 256
    // characters the element constructor keeps.
    HASH_FIND_STR(m_elements, stored, pElement);
    // The full key is passed on, and the element constructor truncates it the same way, so the new
    // entry lands under the key that was searched.
    putObject(pElement, pObject, key);
}

void KTDictionary::setObject(KTObject* pObject, int key) {
    if (!pObject) {
        KTLog("KTDictionary: ignoring a null value for key %d", key);
        return;
    }
    if (m_dictType == kKTDictUnknown) {
        m_dictType = kKTDictInt;
    }
    if (m_dictType != kKTDictInt) {
        KTLog("KTDictionary: ignoring integer key %d in a string-keyed dictionary", key);
        return;
    }
    KTDictElement* pElement = nullptr;
    HASH_FIND_INT(m_elements, &key, pElement);
    putObject(pElement, pObject, key);
}

// No duplicate check here: the caller must have ruled out an existing entry with this key. The
// dictionary's one reference to the value is taken here.
void KTDictionary::setObjectUnSafe(KTObject* pObject, const std::string& key) {
    pObject->retain();
    auto* pElement = new KTDictElement(key.c_str(), pObject);
    HASH_ADD_STR(m_elements, _strKey, pElement);
}

void KTDictionary::setObjectUnSafe(KTObject* pObject, int key) {
    pObject->retain();
    auto* pElement = new KTDictElement(key, pObject);
    HASH_ADD_INT(m_elements, _intKey, pElement);
}

void KTDictionary::removeObjectForKey(const std::string& key) {
    if (m_dictType != kKTDictStr || !m_elements) {
        return;
    }
    KTDictElement* pElement = nullptr;
    HASH_FIND_STR(m_elements, key.c_str(), pElement);
    removeObjectForElement(pElement);
}

void KTDictionary::removeObjectForKey(int key) {
    if (m_dictType != kKTDictInt || !m_elements) {
        return;
    }
    KTDictElement* pElement = nullptr;
    HASH_FIND_INT(m_elements, &key, pElement);
    removeObjectForElement(pElement);
}

// Only KTString entries act as keys. Others, KTInteger included, are skipped, so an integer-keyed
// dictionary is left unchanged.
void KTDictionary::removeObjectsForKeys(KTArray* pKeyArray) {
    KTObject* pObj = nullptr;
    KTARRAY_FOREACH(pKeyArray, pObj) {
        if (auto* pStr = dynamic_cast<KTString*>(pObj)) {
            removeObjectForKey(pStr->m_string);
        }
    }
}

// Null is a no-op. The element must belong to this table; it is unlinked before its value is
// released.
void KTDictionary::removeObjectForElement(KTDictElement* pElement) {
    if (pElement) {
        HASH_DEL(m_elements, pElement);
        pElement->_object->release();
        delete pElement;
    }
}

void KTDictionary::removeAllObjects() {
    KTDictElement* pElement = nullptr;
    KTDictElement* pTmp = nullptr;
    // HASH_ITER holds the next element in pTmp, so deleting the current one mid-walk is allowed.
    // Afterwards m_elements is null, while m_dictType keeps its value.
    HASH_ITER(hh, m_elements, pElement, pTmp) {
        HASH_DEL(m_elements, pElement);
        pElement->_object->release();
        delete pElement;
    }
}

// Copies one level deep: each value is copied, and the key type and insertion order are kept.
// String keys come from already truncated elements, so they are stored unchanged.
KTObject* KTDictionary::copyWithZone(KTZone* pZone) {
    KTDictionary* pNew = new KTDictionary();
    pNew->m_dictType = m_dictType;
    KTDictElement* pElement = nullptr;
    KTDictElement* pTmp = nullptr;
    HASH_ITER(hh, m_elements, pElement, pTmp) {
        KTObject* pCopy = pElement->_object->copy();
        KTAssert(pCopy != nullptr, "dictionary value does not support copying");
        if (m_dictType == kKTDictInt) {
            pNew->setObjectUnSafe(pCopy, pElement->_intKey);
        } else {
            pNew->setObjectUnSafe(pCopy, pElement->_strKey);
        }
        // Balances the reference copy() returned; the new entry keeps the one setObjectUnSafe
        // added.
        pCopy->release();
    }
    return pNew;
}

// The static type of this picks visit(const KTDictionary*).
void KTDictionary::acceptVisitor(KTDataVisitor& visitor) {
    visitor.visit(this);
}

} // namespace kite
