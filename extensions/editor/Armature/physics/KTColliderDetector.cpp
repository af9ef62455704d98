/*
 * Collision bodies for one bone picture. Each contour becomes a ColliderBody holding a parallel
 * list of computed vertices, with one placeholder per contour vertex. updateTransform rewrites
 * those points through a given transform, but only while the detector is active.
 */
#include "extensions/editor/Armature/physics/KTColliderDetector.h"

#include "extensions/editor/Armature/datas/KTDatas.h"
#include "kite/base/KTArray.h"
#include "kite/base/KTCreator.h"
#include "kite/base/KTMacros.h"

namespace kite::extension {

// The computed-vertex list starts empty and is filled by addContourData. The contour stays
// retained for the body's life.
ColliderBody::ColliderBody(KTContourData* contourData)
    : m_calculatedVertexList(new KTArray()), m_contourData(contourData) {
    m_calculatedVertexList->init();
    KT_SAFE_RETAIN(m_contourData);
}

ColliderBody::~ColliderBody() {
    KT_SAFE_RELEASE(m_contourData);
    KT_SAFE_RELEASE(m_calculatedVertexList);
}

KTColliderDetector* KTColliderDetector::create(KTBone* bone) {
    return ktCreate<KTColliderDetector>(bone);
}

KTColliderDetector::~KTColliderDetector() {
    KT_SAFE_RELEASE(m_colliderBodyList);
}

bool KTColliderDetector::init() {
    KT_SAFE_RELEASE(m_colliderBodyList);
    m_colliderBodyList = KTArray::create();
    m_colliderBodyList->retain();
    return true;
}

bool KTColliderDetector::init(KTBone* bone) {
    // Running init again swaps in an empty body list, which drops any bodies added before.
    init();
    m_bone = bone;
    return true;
}

// init must have run so that the body list exists; after the local release, the list keeps the
// body alive.
void KTColliderDetector::addContourData(KTContourData* contourData) {
    auto* body = new ColliderBody(contourData);
    m_colliderBodyList->addObject(body);
    body->release();
    KTArray* calculated = body->getCalculatedVertexList();
    for (unsigned i = 0; i < contourData->vertexList->count(); ++i) {
        auto* v = new KTContourVertex2(0, 0);
        calculated->addObject(v);
        v->release();
    }
}

void KTColliderDetector::addContourDataList(KTArray* contourDataList) {
    KTObject* obj = nullptr;
    KTARRAY_FOREACH(contourDataList, obj) {
        addContourData(static_cast<KTContourData*>(obj));
    }
}

void KTColliderDetector::updateTransform(const KTAffineTransform& t) {
    if (!m_active)
        return;
    KTObject* obj = nullptr;
    KTARRAY_FOREACH(m_colliderBodyList, obj) {
        auto* body = static_cast<ColliderBody*>(obj);
        KTArray* vertices = body->getContourData()->vertexList;
        KTArray* calculated = body->getCalculatedVertexList();
        unsigned n = vertices->count();
        // Stops at the shorter list. For example, a translation of (10,0) maps vertex (1,2) to
        // (11,2).
        for (unsigned i = 0; i < n && i < calculated->count(); ++i) {
            auto* v = static_cast<KTContourVertex2*>(vertices->objectAtIndex(i));
            auto* out = static_cast<KTContourVertex2*>(calculated->objectAtIndex(i));
            KTPoint p = KTPointApplyAffineTransform(KTPoint(v->x, v->y), t);
            out->x = p.x;
            out->y = p.y;
        }
    }
}

} // namespace kite::extension
