#include "kite/tilemaps/KTTMXLayerInfo.h"

#include "kite/base/KTDictionary.h"

namespace kite {

KTTMXLayerInfo::KTTMXLayerInfo() : m_pProperties(new KTDictionary()) {}

KTTMXLayerInfo::~KTTMXLayerInfo() {
    if (m_pProperties)
        m_pProperties->release();
    if (m_bOwnTiles)
        delete[] m_pTiles;
    m_pTiles = nullptr;
}

void KTTMXLayerInfo::setProperties(KTDictionary* properties) {
    if (properties)
        properties->retain();
    if (m_pProperties)
        m_pProperties->release();
    m_pProperties = properties;
}

} // namespace kite
