#pragma once

namespace kite {

// Receiver of the element events of KTSAXParser. Attributes come as a null-terminated list
// name, value, name, value, ..., null; the context is the parser.
class KTSAXDelegator {
public:
    virtual ~KTSAXDelegator() = default;
    virtual void startElement(void* ctx, const char* name, const char** atts) = 0;
    virtual void endElement(void* ctx, const char* name) = 0;
    virtual void textHandler(void* ctx, const char* s, int len) = 0;
};

// An event-driven reader over tinyxml2: walks a parsed document and reports its elements and
// text to the delegator. Text that is not well-formed XML is refused.
class KTSAXParser {
public:
    KTSAXParser() = default;
    bool init(const char* encoding);
    // Reads the whole file; false when it cannot be read, is empty or is not valid XML.
    bool parse(const char* xmlFilename);
    bool parse(const char* xmlData, unsigned int dataLength);
    void setDelegator(KTSAXDelegator* delegator) { m_delegator = delegator; }
    KTSAXDelegator* getDelegator() const { return m_delegator; }

private:
    KTSAXDelegator* m_delegator = nullptr;
};

} // namespace kite
