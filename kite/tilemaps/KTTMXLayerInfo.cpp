/*
 * Owns a layer record's property dictionary, created empty at construction, and its tile array,
 * which the destructor frees only while m_ownTiles is set.
 */
#include "kite/tilemaps/KTTMXLayerInfo.h"

#include "kite/base/KTDictionary.h"
#include "kite/base/KTMacros.h"

namespace kite {

KTTMXLayerInfo::KTTMXLayerInfo() : m_properties(new KTDictionary()) {}

KTTMXLayerInfo::~KTTMXLayerInfo() {
    if (m_properties)
        m_properties->release();
    if (m_ownTiles)
        delete[] m_tiles;
    m_tiles = nullptr;
}

void KTTMXLayerInfo::setProperties(KTDictionary* properties) {
    KT_SAFE_ASSIGN_RETAIN(m_properties, properties);
}

} // namespace kite
