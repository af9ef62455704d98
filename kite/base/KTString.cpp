/*
 * Wraps a std::string in a reference-counted object and reads it as text, integer, float, double
 * or bool. The create functions return autoreleased objects, while copyWithZone returns a new
 * object that the caller owns. createWithFormat and createWithData both build an empty or
 * converted string through create and then fill it.
 */
#include "kite/base/KTString.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "kite/base/KTDataVisitor.h"

namespace kite {

namespace {
// Size of the scratch buffer in initWithFormatAndValist, so formatted text keeps at most 102,399
// characters plus the terminating zero.
constexpr size_t kMaxStringLength = 100 * 1024;
} // namespace

// A null pointer gives an empty string rather than being passed to std::string.
KTString::KTString(const char* str) : m_string(str ? str : "") {}

KTString::KTString(const std::string& str) : m_string(str) {}

KTString* KTString::create(const std::string& str) {
    KTString* pRet = new KTString(str);
    pRet->autorelease();
    return pRet;
}

KTString* KTString::createWithFormat(const char* format, ...) {
    // The object is autoreleased by create before it is filled, so a failed format still returns a
    // usable empty string.
    KTString* pRet = KTString::create("");
    va_list ap;
    va_start(ap, format);
    pRet->initWithFormatAndValist(format, ap);
    va_end(ap);
    return pRet;
}

KTString* KTString::createWithData(const unsigned char* pData, unsigned long nLen) {
    if (!pData) {
        return nullptr;
    }
    char* pStr = static_cast<char*>(malloc(nLen + 1));
    if (!pStr) {
        return nullptr;
    }
    // Terminating at nLen lets the data be copied without its own zero byte; the conversion to
    // std::string for create then stops at the first zero byte.
    pStr[nLen] = '\0';
    if (nLen > 0) {
        memcpy(pStr, pData, nLen);
    }
    KTString* pRet = KTString::create(pStr);
    free(pStr);
    return pRet;
}

bool KTString::initWithFormat(const char* format, ...) {
    va_list ap;
    va_start(ap, format);
    bool bRet = initWithFormatAndValist(format, ap);
    va_end(ap);
    return bRet;
}

bool KTString::initWithFormatAndValist(const char* format, va_list ap) {
    char* pBuf = static_cast<char*>(malloc(kMaxStringLength));
    if (!pBuf) {
        return false;
    }
    // vsnprintf cuts longer output and always terminates within the buffer.
    vsnprintf(pBuf, kMaxStringLength, format, ap);
    m_string = pBuf;
    free(pBuf);
    return true;
}

int KTString::compare(const char* pStr) const {
    return strcmp(getCString(), pStr);
}

int KTString::intValue() const {
    return m_string.empty() ? 0 : atoi(m_string.c_str());
}

unsigned int KTString::uintValue() const {
    // Goes through atoi, so "-1" wraps to the largest unsigned int.
    return m_string.empty() ? 0 : static_cast<unsigned int>(atoi(m_string.c_str()));
}

float KTString::floatValue() const {
    return m_string.empty() ? 0.0f : static_cast<float>(atof(m_string.c_str()));
}

double KTString::doubleValue() const {
    return m_string.empty() ? 0.0 : atof(m_string.c_str());
}

bool KTString::boolValue() const {
    if (m_string.empty()) {
        return false;
    }
    // The match is exact: "FALSE" and " 0" both read as true.
    return !(strcmp(m_string.c_str(), "0") == 0 || strcmp(m_string.c_str(), "false") == 0);
}

KTObject* KTString::copyWithZone(KTZone* pZone) {
    // Gives a fresh, non-autoreleased copy of the text to the caller.
    return new KTString(m_string.c_str());
}

bool KTString::isEqual(const KTObject* pObject) {
    // Null or a non-string object gives false.
    const auto* pStr = dynamic_cast<const KTString*>(pObject);
    return pStr && m_string == pStr->m_string;
}

void KTString::acceptVisitor(KTDataVisitor& visitor) {
    visitor.visit(this);
}

} // namespace kite
