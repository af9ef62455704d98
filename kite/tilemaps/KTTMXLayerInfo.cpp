#include "kite/tilemaps/KTTMXLayerInfo.h"

#include "kite/base/KTDictionary.h"
#include "kite/base/KTMacros.h"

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
    KT_SAFE_ASSIGN_RETAIN(m_pProperties, properties);
}

} // namespace kite
