#pragma once

#include <cstdarg>
#include <string>

#include "kite/base/KTObject.h"

namespace kite {

// Reference-counted text with numeric and boolean readings.
class KTString : public KTObject {
public:
    std::string m_string;

    KTString() = default;
    KTString(const char* str);
    KTString(const std::string& str);
    ~KTString() override = default;

    static KTString* create(const std::string& str);
    // printf-style; output beyond 102,399 characters is cut.
    static KTString* createWithFormat(const char* format, ...)
        __attribute__((format(printf, 1, 2)));
    // The text ends at the first zero byte of the data; null when pData is null.
    static KTString* createWithData(const unsigned char* pData, unsigned long nLen);
    // Whole file read through the shared file utilities; null when it cannot be read.
    static KTString* createWithContentsOfFile(const char* pszFileName);

    bool initWithFormat(const char* format, ...) __attribute__((format(printf, 2, 3)));
    bool initWithFormatAndValist(const char* format, va_list ap);

    const char* getCString() const { return m_string.c_str(); }
    unsigned int length() const { return static_cast<unsigned int>(m_string.length()); }
    int compare(const char* pStr) const;

    int intValue() const;
    unsigned int uintValue() const;
    float floatValue() const;
    double doubleValue() const;
    // False for "", "0" and "false" (exact); true for everything else.
    bool boolValue() const;

    KTObject* copyWithZone(KTZone* pZone) override;
    bool isEqual(const KTObject* pObject) override;
    void acceptVisitor(KTDataVisitor& visitor) override;
};

} // namespace kite
