/*
 * Builds dictionary entries: a string key is copied into the fixed buffer, and an integer key
 * leaves that buffer empty.
 */
#include "kite/base/KTDictElement.h"

#include <cstring>

namespace kite {

KTDictElement::KTDictElement(const char* pszKey, KTObject* pObject)
    : _intKey(0), _object(pObject), hh() {
    size_t len = strlen(pszKey);
    // Example: a 300-character key skips its first 44 characters and keeps the last 256.
    if (len > MAX_KEY_LEN) {
        pszKey += len - MAX_KEY_LEN;
        len = MAX_KEY_LEN;
    }
    memcpy(_strKey, pszKey, len);
    _strKey[len] = '\0';
}

KTDictElement::KTDictElement(int iKey, KTObject* pObject) : _intKey(iKey), _object(pObject), hh() {
    _strKey[0] = '\0';
}

} // namespace kite
