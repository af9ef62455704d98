/*
 * A component holding a retained dictionary and a JSON document read from the file that its record
 * names. init creates the dictionary and the destructor releases it. serialize reads the shared
 * record head and, for a record with a file of its own, parses that file into the document.
 */
#include "extensions/editor/Components/KTComAttribute.h"

#include "extensions/editor/Components/KTComRecord.h"
#include "extensions/editor/reader/ObjectFactory.h"
#include "extensions/editor/JsonDictHelper.h"
#include "kite/base/KTDictionary.h"
#include "kite/base/KTMacros.h"

namespace kite::extension {

// Registers the class name with the factory during static initialisation, before main runs.
static ObjectFactory::TInfo s_comAttributeType("KTComAttribute", &KTComAttribute::createInstance);

KTComAttribute::KTComAttribute() {
    m_name = "KTComAttribute";
}

KTComAttribute::~KTComAttribute() {
    KT_SAFE_RELEASE(m_dict);
}

KTComAttribute* KTComAttribute::create() {
    return ktCreateComponent<KTComAttribute>();
}

KTObject* KTComAttribute::createInstance() {
    return create();
}

bool KTComAttribute::init() {
    m_dict = KTDictionary::create();
    // The retain keeps the autoreleased dictionary alive past the current pool. The destructor's
    // release balances it.
    m_dict->retain();
    return true;
}

bool KTComAttribute::serialize(void* record) {
    KTComRecordHead head;
    if (!readComRecordHead(this, record, head))
        return false;
    std::string fullPath;
    if (!readComOwnFile(head, fullPath))
        return false;
    // The parse result is ignored: a missing or malformed file leaves the document unparsed and
    // serialize still succeeds.
    parse(fullPath.c_str());
    return true;
}

bool KTComAttribute::parse(const char* fileName) {
    return readComJsonFile(fileName, m_doc);
}

} // namespace kite::extension
