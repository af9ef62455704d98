/*
 * Reference-counted holder tying one display node to its display data and its collider detector.
 * Each setter retains the new object and releases the old one, and the destructor releases all
 * three.
 */
#include "extensions/editor/Armature/display/KTDecorativeDisplay.h"

#include "extensions/editor/Armature/datas/KTDatas.h"
#include "extensions/editor/Armature/physics/KTColliderDetector.h"
#include "kite/base/KTCreator.h"
#include "kite/base/KTMacros.h"
#include "kite/nodes/KTNode.h"

namespace kite::extension {

KTDecorativeDisplay* KTDecorativeDisplay::create() {
    return ktCreate<KTDecorativeDisplay>();
}

KTDecorativeDisplay::~KTDecorativeDisplay() {
    KT_SAFE_RELEASE(m_display);
    KT_SAFE_RELEASE(m_displayData);
    KT_SAFE_RELEASE(m_colliderDetector);
}

// Passing the pointer already held returns without touching any reference count.
void KTDecorativeDisplay::setDisplay(KTNode* display) {
    if (display != m_display)
        KT_SAFE_ASSIGN_RETAIN(m_display, display);
}

void KTDecorativeDisplay::setDisplayData(KTDisplayData* data) {
    if (data != m_displayData)
        KT_SAFE_ASSIGN_RETAIN(m_displayData, data);
}

void KTDecorativeDisplay::setColliderDetector(KTColliderDetector* detector) {
    if (detector != m_colliderDetector)
        KT_SAFE_ASSIGN_RETAIN(m_colliderDetector, detector);
}

} // namespace kite::extension
