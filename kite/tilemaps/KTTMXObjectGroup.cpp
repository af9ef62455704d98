/*
 * Keeps one object group's properties dictionary, object list and name, and answers name lookups
 * from them with borrowed pointers or null. The constructor and setters retain what they store,
 * and the destructor releases it.
 */
#include "kite/tilemaps/KTTMXObjectGroup.h"

#include "kite/base/KTArray.h"
#include "kite/base/KTDictionary.h"
#include "kite/base/KTMacros.h"
#include "kite/base/KTString.h"

namespace kite {

KTTMXObjectGroup::KTTMXObjectGroup()
    : m_properties(new KTDictionary()), m_objects(KTArray::create()) {
    // Retained so that the destructor's release balances it, as it does for the dictionary made
    // with new.
    m_objects->retain();
}

KTTMXObjectGroup::~KTTMXObjectGroup() {
    if (m_objects)
        m_objects->release();
    if (m_properties)
        m_properties->release();
}

void KTTMXObjectGroup::setProperties(KTDictionary* properties) {
    KT_SAFE_ASSIGN_RETAIN(m_properties, properties);
}

void KTTMXObjectGroup::setObjects(KTArray* objects) {
    KT_SAFE_ASSIGN_RETAIN(m_objects, objects);
}

KTObject* KTTMXObjectGroup::propertyNamed(const char* propertyName) {
    return m_properties && propertyName ? m_properties->objectForKey(propertyName) : nullptr;
}

KTDictionary* KTTMXObjectGroup::objectNamed(const char* objectName) {
    if (!m_objects || !objectName)
        return nullptr;
    KTObject* obj = nullptr;
    KTARRAY_FOREACH(m_objects, obj) {
        // Every element is taken to be a dictionary, and the first whose "name" string equals
        // objectName is returned.
        auto* dict = static_cast<KTDictionary*>(obj);
        const KTString* name = dict->valueForKey("name");
        if (name && name->m_string == objectName)
            return dict;
    }
    return nullptr;
}

} // namespace kite
