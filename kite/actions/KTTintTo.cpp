/*
 * Tints a node to an RGB colour over time. startWithTarget records the node's current colour when
 * the node implements the RGBA protocol. update writes each channel interpolated from that colour
 * to the target colour. Nodes without the protocol are left unchanged, and copies carry only
 * duration and target colour.
 */
#include "kite/actions/KTTintTo.h"

#include "kite/base/KTCreator.h"
#include "kite/base/KTMacros.h"
#include "kite/nodes/KTNode.h"
#include "kite/nodes/KTRGBAProtocol.h"

namespace kite {

KTTintTo* KTTintTo::create(float duration, unsigned char red, unsigned char green,
                           unsigned char blue) {
    return ktCreateWith<KTTintTo>(
        [&](KTTintTo* action) { return action->initWithDuration(duration, red, green, blue); });
}

bool KTTintTo::initWithDuration(float duration, unsigned char red, unsigned char green,
                                unsigned char blue) {
    KTActionInterval::initWithDuration(duration);
    m_to = ktc3(red, green, blue);
    return true;
}

KTObject* KTTintTo::copyWithZone(KTZone* zone) {
    KTZone* newZone = nullptr;
    KTTintTo* copy = nullptr;
    if (zone && zone->m_copyObject) {
        copy = static_cast<KTTintTo*>(zone->m_copyObject);
    } else {
        copy = new KTTintTo();
        zone = newZone = new KTZone(copy);
    }
    KTActionInterval::copyWithZone(zone);
    copy->initWithDuration(m_duration, m_to.r, m_to.g, m_to.b);
    KT_SAFE_DELETE(newZone);
    return copy;
}

void KTTintTo::startWithTarget(KTNode* target) {
    KTActionInterval::startWithTarget(target);
    // When the node has no colour interface, m_from is not updated and keeps its earlier value.
    if (KTRGBAProtocol* rgba = dynamic_cast<KTRGBAProtocol*>(target))
        m_from = rgba->getColor();
}

namespace {

uint8_t channel(uint8_t from, uint8_t to, float t) {
    // The difference is computed in int, so a falling channel works: 200 to 100 at t = 0.5 gives
    // 200 + (-100 × 0.5) = 150. The cast to int truncates toward zero.
    return static_cast<uint8_t>(static_cast<int>(from + (to - from) * t));
}

} // namespace

void KTTintTo::update(float t) {
    if (KTRGBAProtocol* rgba = dynamic_cast<KTRGBAProtocol*>(m_target))
        rgba->setColor(ktc3(channel(m_from.r, m_to.r, t), channel(m_from.g, m_to.g, t),
                            channel(m_from.b, m_to.b, t)));
}

} // namespace kite
