/*
 * Six flip transitions share runFlip. The outgoing scene orbits away during the first half of the
 * duration and is hidden. The incoming scene is then shown and orbits in during the second half,
 * after which the transition finishes. angles picks the start angle and turn about Z from whether
 * the orientation matches each class's default, and each class supplies its own X angles. The zoom
 * variants also scale the scenes between 0.5 and 1.
 */
#include "kite/transitions/KTTransitionFlipX.h"

#include "kite/actions/KTCallFunc.h"
#include "kite/actions/KTDelayTime.h"
#include "kite/actions/KTHide.h"
#include "kite/actions/KTOrbitCamera.h"
#include "kite/actions/KTScaleTo.h"
#include "kite/actions/KTSequence.h"
#include "kite/actions/KTShow.h"
#include "kite/actions/KTSpawn.h"

namespace kite {

namespace {

// inAngleZ starts the incoming orbit, deltaZ is the turn both orbits make, and the X angles are
// set per scene.
struct FlipAngles {
    float inAngleZ;
    float deltaZ;
    float inAngleX;
    float outAngleX;
};

// (270, 90) when the orientation asks for it, (90, -90) otherwise.
FlipAngles angles(bool positive, float inAngleX, float outAngleX) {
    return positive ? FlipAngles{270, 90, inAngleX, outAngleX}
                    : FlipAngles{90, -90, inAngleX, outAngleX};
}

void runFlip(KTTransitionScene* t, const FlipAngles& a, bool zoom) {
    // Example: a 2-second transition gives 1 second to each half.
    const float half = t->getDuration() / 2;
    KTScene* in = t->getInScene();
    KTScene* out = t->getOutScene();
    // Hidden so it is not drawn during the first half, before its Show action.
    in->setVisible(false);
    // Only the incoming sequence holds finish, so the transition ends once, when the second half
    // is over.
    KTCallFunc* finish = KTCallFunc::create(t, callfunc_selector(KTTransitionScene::finish));
    KTActionInterval* inOrbit =
        KTOrbitCamera::create(half, 1, 0, a.inAngleZ, a.deltaZ, a.inAngleX, 0);
    // The outgoing orbit starts at Z 0 and the incoming one at inAngleZ, and both turn by deltaZ.
    // When positive, for example, they start at 0 and 270 with a turn of 90.
    KTActionInterval* outOrbit = KTOrbitCamera::create(half, 1, 0, 0, a.deltaZ, a.outAngleX, 0);
    if (zoom) {
        // The incoming scene starts at half scale and grows back to 1 while it turns; the outgoing
        // one shrinks to 0.5 during its half.
        in->setScale(0.5f);
        in->runAction(KTSequence::create(
            KTDelayTime::create(half),
            KTSpawn::create(inOrbit, KTScaleTo::create(half, 1), KTShow::create(), nullptr), finish,
            nullptr));
        out->runAction(
            KTSequence::create(KTSpawn::create(outOrbit, KTScaleTo::create(half, 0.5f), nullptr),
                               KTHide::create(), KTDelayTime::create(half), nullptr));
    } else {
        in->runAction(KTSequence::create(KTDelayTime::create(half), KTShow::create(), inOrbit,
                                         finish, nullptr));
        // The trailing delay stretches the outgoing sequence to the full duration.
        out->runAction(
            KTSequence::create(outOrbit, KTHide::create(), KTDelayTime::create(half), nullptr));
    }
}

} // namespace

KTTransitionFlipX* KTTransitionFlipX::create(float d, KTScene* s, tOrientation o) {
    return ktCreateTransition<KTTransitionFlipX>(d, s, o);
}
KTTransitionFlipX* KTTransitionFlipX::create(float d, KTScene* s) {
    return create(d, s, kOrientationRightOver);
}
void KTTransitionFlipX::onEnter() {
    KTTransitionSceneOriented::onEnter();
    // FlipX, FlipY and FlipAngular pass X angles (0, 0), (90, 90) and (-45, 45), and the zoom
    // classes reuse the same ones. The orientation that the two-argument create defaults to
    // selects the positive angles.
    runFlip(this, angles(m_orientation == kOrientationRightOver, 0, 0), false);
}

KTTransitionFlipY* KTTransitionFlipY::create(float d, KTScene* s, tOrientation o) {
    return ktCreateTransition<KTTransitionFlipY>(d, s, o);
}
KTTransitionFlipY* KTTransitionFlipY::create(float d, KTScene* s) {
    return create(d, s, kOrientationUpOver);
}
void KTTransitionFlipY::onEnter() {
    KTTransitionSceneOriented::onEnter();
    runFlip(this, angles(m_orientation == kOrientationUpOver, 90, 90), false);
}

KTTransitionFlipAngular* KTTransitionFlipAngular::create(float d, KTScene* s, tOrientation o) {
    return ktCreateTransition<KTTransitionFlipAngular>(d, s, o);
}
KTTransitionFlipAngular* KTTransitionFlipAngular::create(float d, KTScene* s) {
    return create(d, s, kOrientationRightOver);
}
void KTTransitionFlipAngular::onEnter() {
    KTTransitionSceneOriented::onEnter();
    runFlip(this, angles(m_orientation == kOrientationRightOver, -45, 45), false);
}

KTTransitionZoomFlipX* KTTransitionZoomFlipX::create(float d, KTScene* s, tOrientation o) {
    return ktCreateTransition<KTTransitionZoomFlipX>(d, s, o);
}
KTTransitionZoomFlipX* KTTransitionZoomFlipX::create(float d, KTScene* s) {
    return create(d, s, kOrientationRightOver);
}
void KTTransitionZoomFlipX::onEnter() {
    KTTransitionSceneOriented::onEnter();
    runFlip(this, angles(m_orientation == kOrientationRightOver, 0, 0), true);
}

KTTransitionZoomFlipY* KTTransitionZoomFlipY::create(float d, KTScene* s, tOrientation o) {
    return ktCreateTransition<KTTransitionZoomFlipY>(d, s, o);
}
KTTransitionZoomFlipY* KTTransitionZoomFlipY::create(float d, KTScene* s) {
    return create(d, s, kOrientationUpOver);
}
void KTTransitionZoomFlipY::onEnter() {
    KTTransitionSceneOriented::onEnter();
    runFlip(this, angles(m_orientation == kOrientationUpOver, 90, 90), true);
}

KTTransitionZoomFlipAngular* KTTransitionZoomFlipAngular::create(float d, KTScene* s,
                                                                 tOrientation o) {
    return ktCreateTransition<KTTransitionZoomFlipAngular>(d, s, o);
}
KTTransitionZoomFlipAngular* KTTransitionZoomFlipAngular::create(float d, KTScene* s) {
    return create(d, s, kOrientationRightOver);
}
void KTTransitionZoomFlipAngular::onEnter() {
    KTTransitionSceneOriented::onEnter();
    runFlip(this, angles(m_orientation == kOrientationRightOver, -45, 45), true);
}

} // namespace kite
