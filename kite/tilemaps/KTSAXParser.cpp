/*
 * Reads XML from a file or from memory with tinyxml2, then walks the parsed tree and passes each
 * element start, element end and text run to the delegator in document order. The walk starts only
 * after the whole text has parsed, so malformed input produces no events at all.
 */
#include "kite/tilemaps/KTSAXParser.h"

#include <tinyxml2.h>

#include <cstring>
#include <vector>

#include "kite/base/KTLog.h"
#include "kite/platform/KTFileUtils.h"

namespace kite {

namespace {

// Turns tinyxml2's visits into the delegator's events.
class XmlSaxHander : public tinyxml2::XMLVisitor {
public:
    explicit XmlSaxHander(KTSAXParser* parser) : m_parser(parser) {}

    bool VisitEnter(const tinyxml2::XMLElement& element,
                    const tinyxml2::XMLAttribute* firstAttribute) override {
        // The list is rebuilt for each element; its pointers refer to strings inside the tinyxml2
        // document and are only meant for the duration of the startElement call.
        m_attributes.clear();
        for (const tinyxml2::XMLAttribute* a = firstAttribute; a; a = a->Next()) {
            m_attributes.push_back(a->Name());
            m_attributes.push_back(a->Value());
        }
        // The null ends the name/value pairs for the delegator.
        m_attributes.push_back(nullptr);
        m_parser->getDelegator()->startElement(m_parser, element.Value(), m_attributes.data());
        return true;
    }

    bool VisitExit(const tinyxml2::XMLElement& element) override {
        m_parser->getDelegator()->endElement(m_parser, element.Value());
        return true;
    }

    bool Visit(const tinyxml2::XMLText& text) override {
        const char* value = text.Value();
        m_parser->getDelegator()->textHandler(m_parser, value, static_cast<int>(strlen(value)));
        return true;
    }

private:
    KTSAXParser* m_parser;
    std::vector<const char*> m_attributes;
};

} // namespace

// The encoding argument is ignored.
bool KTSAXParser::init(const char*) {
    return true;
}

bool KTSAXParser::parse(const char* xmlFilename) {
    unsigned long size = 0;
    // A zero-size file counts as unreadable.
    unsigned char* buffer = KTFileUtils::sharedFileUtils()->getFileData(xmlFilename, "rt", &size);
    bool ok = false;
    if (buffer && size > 0)
        ok = parse(reinterpret_cast<const char*>(buffer), static_cast<unsigned int>(size));
    else
        KTLog("XML file %s could not be read", xmlFilename ? xmlFilename : "(null)");
    delete[] buffer;
    return ok;
}

bool KTSAXParser::parse(const char* xmlData, unsigned int dataLength) {
    if (!m_delegator || !xmlData)
        return false;
    // Whitespace is kept so textHandler sees text exactly as written.
    tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
    if (document.Parse(xmlData, dataLength) != tinyxml2::XML_SUCCESS) {
        KTLog("XML not well formed: %s", document.ErrorStr());
        return false;
    }
    XmlSaxHander handler(this);
    // Every handler returns true, so Accept visits the whole tree.
    return document.Accept(&handler);
}

} // namespace kite
