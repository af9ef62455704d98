/*
 * Converts between frame pixels and design-resolution points, and gathers raw platform touches
 * into KTTouch objects. setDesignResolutionSize computes the scales and the centred viewport rect,
 * which the viewport, scissor and touch methods then use to map coordinates. Touches come from a
 * pool of five slots shared by every view: a bitmask marks used slots, a dictionary maps each
 * platform identity to its slot, and a touch lives from handleTouchesBegin until
 * handleTouchesOfEndOrCancel or resetTouchPool releases it.
 */
#include "kite/platform/KTEGLViewProtocol.h"

#include "kite/base/KTDictionary.h"
#include "kite/base/KTInteger.h"
#include "kite/base/KTSet.h"
#include "kite/director/KTDirector.h"
#include "kite/input/EGLTouchDelegate.h"
#include "kite/input/KTTouch.h"
#include "kite/platform/KTGL.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace kite {

namespace {

constexpr int kMaxTouches = 5;

KTTouch* s_touches[kMaxTouches] = {};
unsigned int s_indexBitsUsed = 0;

// Platform identity -> KTInteger holding the slot. Made on first use and kept
// for the life of the process (it outlives every view).
KTDictionary* touchIdDict() {
    static KTDictionary* dict = new KTDictionary();
    return dict;
}

// Claims the lowest free slot. Example: bits 0b01011 return 2 and become 0b01111; -1 when all five
// are used.
int getUnusedIndex() {
    for (int i = 0; i < kMaxTouches; ++i) {
        if (!(s_indexBitsUsed & (1u << i))) {
            s_indexBitsUsed |= (1u << i);
            return i;
        }
    }
    return -1;
}

void removeUsedIndexBit(int index) {
    if (index < 0 || index >= kMaxTouches)
        return;
    s_indexBitsUsed &= ~(1u << index);
}

// -1 for an identity that was never accepted, or was already ended.
int slotOf(int id) {
    auto* index = static_cast<KTInteger*>(touchIdDict()->objectForKey(id));
    return index ? index->getValue() : -1;
}

} // namespace

KTEGLViewProtocol::KTEGLViewProtocol() = default;

KTEGLViewProtocol::~KTEGLViewProtocol() = default;

const KTSize& KTEGLViewProtocol::getFrameSize() const {
    return m_screenSize;
}

// Until a design resolution is set, design size equals frame size, with the default scales of 1.
void KTEGLViewProtocol::setFrameSize(float width, float height) {
    m_screenSize = KTSize(width, height);
    m_designResolutionSize = m_screenSize;
}

KTSize KTEGLViewProtocol::getVisibleSize() const {
    // With NoBorder part of the design area falls outside the frame. Example: frame 1136x640,
    // design 960x640, scale max(1.183, 1) = 1.183 gives a visible size of 960x541.
    if (m_eResolutionPolicy == kResolutionNoBorder)
        return KTSize(m_screenSize.width / m_scaleX, m_screenSize.height / m_scaleY);
    return m_designResolutionSize;
}

KTPoint KTEGLViewProtocol::getVisibleOrigin() const {
    if (m_eResolutionPolicy == kResolutionNoBorder) {
        // Same example: origin (0, (640 - 541) / 2), about 50 points up.
        return KTPoint((m_designResolutionSize.width - m_screenSize.width / m_scaleX) / 2,
                       (m_designResolutionSize.height - m_screenSize.height / m_scaleY) / 2);
    }
    return KTPoint(0, 0);
}

void KTEGLViewProtocol::setDesignResolutionSize(float width, float height,
                                                ResolutionPolicy resolutionPolicy) {
    if (width == 0.0f || height == 0.0f)
        return;

    m_designResolutionSize = KTSize(width, height);
    // Raw per-axis scales; ExactFit and any unlisted policy keep them as they are.
    m_scaleX = m_screenSize.width / m_designResolutionSize.width;
    m_scaleY = m_screenSize.height / m_designResolutionSize.height;

    switch (resolutionPolicy) {
        case kResolutionNoBorder:
            m_scaleX = m_scaleY = std::max(m_scaleX, m_scaleY);
            break;
        case kResolutionShowAll:
            // ShowAll example: frame 1136x640, design 960x640, scale 1, viewport 960x640 at x =
            // 88.
            m_scaleX = m_scaleY = std::min(m_scaleX, m_scaleY);
            break;
        case kResolutionFixedHeight:
            m_scaleX = m_scaleY;
            // FixedHeight widens the design to match the frame's aspect: the same frame gives a
            // scale of 1 and a width of ceil(1136) = 1136.
            m_designResolutionSize.width = std::ceil(m_screenSize.width / m_scaleX);
            break;
        case kResolutionFixedWidth:
            m_scaleY = m_scaleX;
            m_designResolutionSize.height = std::ceil(m_screenSize.height / m_scaleY);
            break;
        default:
            break;
    }

    const float viewPortW = m_designResolutionSize.width * m_scaleX;
    const float viewPortH = m_designResolutionSize.height * m_scaleY;
    // The viewport is centred in the frame; it is negative on an axis that NoBorder pushes
    // off-screen.
    m_viewPortRect = KTRect((m_screenSize.width - viewPortW) / 2,
                            (m_screenSize.height - viewPortH) / 2, viewPortW, viewPortH);
    m_eResolutionPolicy = resolutionPolicy;

    KTDirector* director = KTDirector::sharedDirector();
    director->setWinSize(m_designResolutionSize);
    director->createStatsLabel();
    director->setGLDefaultValues();
}

const KTSize& KTEGLViewProtocol::getDesignResolutionSize() const {
    return m_designResolutionSize;
}

void KTEGLViewProtocol::setTouchDelegate(EGLTouchDelegate* pDelegate) {
    m_delegate = pDelegate;
}

// Points become frame pixels: scaled, then shifted by the viewport's origin.
void KTEGLViewProtocol::setViewPortInPoints(float x, float y, float w, float h) {
    glViewport(static_cast<GLint>(x * m_scaleX + m_viewPortRect.origin.x),
               static_cast<GLint>(y * m_scaleY + m_viewPortRect.origin.y),
               static_cast<GLsizei>(w * m_scaleX), static_cast<GLsizei>(h * m_scaleY));
}

void KTEGLViewProtocol::setScissorInPoints(float x, float y, float w, float h) {
    glScissor(static_cast<GLint>(x * m_scaleX + m_viewPortRect.origin.x),
              static_cast<GLint>(y * m_scaleY + m_viewPortRect.origin.y),
              static_cast<GLsizei>(w * m_scaleX), static_cast<GLsizei>(h * m_scaleY));
}

bool KTEGLViewProtocol::isScissorEnabled() {
    return glIsEnabled(GL_SCISSOR_TEST) != GL_FALSE;
}

// The inverse of setScissorInPoints, read back from GL state.
KTRect KTEGLViewProtocol::getScissorRect() {
    GLfloat params[4] = {};
    glGetFloatv(GL_SCISSOR_BOX, params);
    const float x = (params[0] - m_viewPortRect.origin.x) / m_scaleX;
    const float y = (params[1] - m_viewPortRect.origin.y) / m_scaleY;
    const float w = params[2] / m_scaleX;
    const float h = params[3] / m_scaleY;
    return KTRect(x, y, w, h);
}

void KTEGLViewProtocol::setViewName(const char* pszViewName) {
    // A null or empty name keeps the old one; longer names are cut to 50 characters and
    // terminated.
    if (pszViewName && pszViewName[0] != '\0') {
        std::strncpy(m_viewName, pszViewName, sizeof(m_viewName) - 1);
        m_viewName[sizeof(m_viewName) - 1] = '\0';
    }
}

void KTEGLViewProtocol::handleTouchesBegin(int num, int ids[], float xs[], float ys[]) {
    KTSet set;
    for (int i = 0; i < num; ++i) {
        const int id = ids[i];
        // An identity that already has a slot is not begun again.
        if (touchIdDict()->objectForKey(id))
            continue;
        const int unusedIndex = getUnusedIndex();
        if (unusedIndex == -1)
            continue; // all slots taken: this touch is ignored for its whole life

        KTTouch* touch = s_touches[unusedIndex] = new KTTouch();
        // Frame position becomes design points through the viewport origin and scales.
        touch->setTouchInfo(unusedIndex, (xs[i] - m_viewPortRect.origin.x) / m_scaleX,
                            (ys[i] - m_viewPortRect.origin.y) / m_scaleY);
        KTInteger* interObj = new KTInteger(unusedIndex);
        touchIdDict()->setObject(interObj, id);
        set.addObject(touch);
        interObj->release();
    }
    // The delegate hears nothing when no new touch was accepted.
    if (set.count() == 0)
        return;
    if (m_delegate)
        m_delegate->touchesBegan(&set, nullptr);
}

void KTEGLViewProtocol::handleTouchesMove(int num, int ids[], float xs[], float ys[]) {
    KTSet set;
    for (int i = 0; i < num; ++i) {
        // Identities without a slot, such as those refused at begin, are skipped.
        const int index = slotOf(ids[i]);
        if (index < 0)
            continue;
        KTTouch* touch = (index < kMaxTouches) ? s_touches[index] : nullptr;
        if (!touch)
            return;
        touch->setTouchInfo(index, (xs[i] - m_viewPortRect.origin.x) / m_scaleX,
                            (ys[i] - m_viewPortRect.origin.y) / m_scaleY);
        set.addObject(touch);
    }
    if (set.count() == 0)
        return;
    if (m_delegate)
        m_delegate->touchesMoved(&set, nullptr);
}

// Updates each known touch to its final position, frees its slot and forgets its identity; unlike
// begin and move, the delegate is called even when the set is empty.
void KTEGLViewProtocol::handleTouchesOfEndOrCancel(bool cancel, int num, int ids[], float xs[],
                                                   float ys[]) {
    KTSet set;
    for (int i = 0; i < num; ++i) {
        const int id = ids[i];
        const int index = slotOf(id);
        if (index < 0)
            continue;
        KTTouch* touch = (index < kMaxTouches) ? s_touches[index] : nullptr;
        if (!touch)
            break; // pass on what was gathered so far
        touch->setTouchInfo(index, (xs[i] - m_viewPortRect.origin.x) / m_scaleX,
                            (ys[i] - m_viewPortRect.origin.y) / m_scaleY);
        set.addObject(touch); // keeps the touch alive until the delegate has seen it
        touch->release();
        s_touches[index] = nullptr;
        removeUsedIndexBit(index);
        touchIdDict()->removeObjectForKey(id);
    }
    if (!m_delegate)
        return;
    if (cancel)
        m_delegate->touchesCancelled(&set, nullptr);
    else
        m_delegate->touchesEnded(&set, nullptr);
}

void KTEGLViewProtocol::handleTouchesEnd(int num, int ids[], float xs[], float ys[]) {
    handleTouchesOfEndOrCancel(false, num, ids, xs, ys);
}

void KTEGLViewProtocol::handleTouchesCancel(int num, int ids[], float xs[], float ys[]) {
    handleTouchesOfEndOrCancel(true, num, ids, xs, ys);
}

// Counts occupied slots directly rather than the bitmask.
int KTEGLViewProtocol::getLiveTouchCount() {
    int n = 0;
    for (KTTouch* t : s_touches)
        n += t ? 1 : 0;
    return n;
}

// Releases every live touch and clears the bitmask and the identity map together, so the next
// begin starts from slot 0.
void KTEGLViewProtocol::resetTouchPool() {
    for (KTTouch*& t : s_touches) {
        if (t)
            t->release();
        t = nullptr;
    }
    s_indexBitsUsed = 0;
    touchIdDict()->removeAllObjects();
}

} // namespace kite
