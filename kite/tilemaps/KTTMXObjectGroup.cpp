#include "kite/tilemaps/KTTMXObjectGroup.h"

#include "kite/base/KTArray.h"
#include "kite/base/KTDictionary.h"
#include "kite/base/KTMacros.h"
#include "kite/base/KTString.h"

namespace kite {

KTTMXObjectGroup::KTTMXObjectGroup()
    : m_pProperties(new KTDictionary()), m_pObjects(KTArray::create()) {
    m_pObjects->retain();
}

KTTMXObjectGroup::~KTTMXObjectGroup() {
    if (m_pObjects)
        m_pObjects->release();
    if (m_pProperties)
        m_pProperties->release();
}

void KTTMXObjectGroup::setProperties(KTDictionary* properties) {
    KT_SAFE_ASSIGN_RETAIN(m_pProperties, properties);
}

void KTTMXObjectGroup::setObjects(KTArray* objects) {
    KT_SAFE_ASSIGN_RETAIN(m_pObjects, objects);
}

KTObject* KTTMXObjectGroup::propertyNamed(const char* propertyName) {
    return m_pProperties && propertyName ? m_pProperties->objectForKey(propertyName) : nullptr;
}

KTDictionary* KTTMXObjectGroup::objectNamed(const char* objectName) {
    if (!m_pObjects || !objectName)
        return nullptr;
    KTObject* obj = nullptr;
    KTARRAY_FOREACH(m_pObjects, obj) {
        auto* dict = static_cast<KTDictionary*>(obj);
        const KTString* name = dict->valueForKey("name");
        if (name && name->m_sString == objectName)
            return dict;
    }
    return nullptr;
}

} // namespace kite
