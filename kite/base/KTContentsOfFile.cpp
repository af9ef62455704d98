// Creators that read their contents through the shared file utilities (kept apart so the
// containers link without the file layer).
#include "kite/base/KTDictionary.h"
#include "kite/base/KTString.h"

#include "kite/platform/KTFileUtils.h"

namespace kite {

KTDictionary* KTDictionary::createWithContentsOfFileNoAutorelease(const char* pFileName) {
    if (!pFileName) {
        return nullptr;
    }
    return KTFileUtils::sharedFileUtils()->createKTDictionaryWithContentsOfFile(pFileName);
}

KTDictionary* KTDictionary::createWithContentsOfFile(const char* pFileName) {
    KTDictionary* pRet = createWithContentsOfFileNoAutorelease(pFileName);
    if (pRet) {
        pRet->autorelease();
    }
    return pRet;
}

KTString* KTString::createWithContentsOfFile(const char* pszFileName) {
    if (!pszFileName) {
        return nullptr;
    }
    unsigned long size = 0;
    unsigned char* pData = KTFileUtils::sharedFileUtils()->getFileData(pszFileName, "rb", &size);
    if (!pData) {
        return nullptr;
    }
    KTString* pRet = KTString::createWithData(pData, size);
    delete[] pData;
    return pRet;
}

} // namespace kite
