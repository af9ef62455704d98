/*
 * Creates scene nodes that ignore their anchor when positioned, keep it at the centre, and take
 * the director's window size in init.
 */
#include "kite/nodes/KTScene.h"

#include "kite/base/KTCreator.h"
#include "kite/director/KTDirector.h"

namespace kite {

KTScene::KTScene() {
    m_ignoreAnchorPointForPosition = true;
    setAnchorPoint(KTPoint(0.5f, 0.5f));
}

KTScene::~KTScene() = default;

KTScene* KTScene::create() {
    return ktCreate<KTScene>();
}

bool KTScene::init() {
    KTDirector* director = KTDirector::sharedDirector();
    if (!director)
        return false;
    setContentSize(director->getWinSize());
    return true;
}

} // namespace kite
