#pragma once

#include <string>

#include <uthash.h>

namespace kite {

class KTObject;
class KTDictionary;

// One entry of a KTDictionary, linked into its hash table in insertion order.
class KTDictElement {
public:
    static constexpr int MAX_KEY_LEN = 256;

    KTDictElement(const char* pszKey, KTObject* pObject);
    KTDictElement(int iKey, KTObject* pObject);

    const char* getStrKey() const { return _strKey; }
    int getIntKey() const { return _intKey; }
    KTObject* getObject() const { return _object; }

private:
    char _strKey[MAX_KEY_LEN + 1]; // the last 256 characters of a longer key
    int _intKey;
    KTObject* _object;

public:
    UT_hash_handle hh;

    friend class KTDictionary;
};

} // namespace kite
