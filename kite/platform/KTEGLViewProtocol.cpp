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

KTTouch* s_pTouches[kMaxTouches] = {};
unsigned int s_indexBitsUsed = 0;

// Platform identity -> KTInteger holding the slot. Made on first use and kept
// for the life of the process (it outlives every view).
KTDictionary* touchIdDict() {
    static KTDictionary* dict = new KTDictionary();
    return dict;
}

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

int slotOf(int id) {
    auto* index = static_cast<KTInteger*>(touchIdDict()->objectForKey(id));
    return index ? index->getValue() : -1;
}

} // namespace

KTEGLViewProtocol::KTEGLViewProtocol() = default;

KTEGLViewProtocol::~KTEGLViewProtocol() = default;

const KTSize& KTEGLViewProtocol::getFrameSize() const {
    return m_obScreenSize;
}

void KTEGLViewProtocol::setFrameSize(float width, float height) {
    m_obScreenSize = KTSize(width, height);
    m_obDesignResolutionSize = m_obScreenSize;
}

KTSize KTEGLViewProtocol::getVisibleSize() const {
    if (m_eResolutionPolicy == kResolutionNoBorder)
        return KTSize(m_obScreenSize.width / m_fScaleX, m_obScreenSize.height / m_fScaleY);
    return m_obDesignResolutionSize;
}

KTPoint KTEGLViewProtocol::getVisibleOrigin() const {
    if (m_eResolutionPolicy == kResolutionNoBorder) {
        return KTPoint((m_obDesignResolutionSize.width - m_obScreenSize.width / m_fScaleX) / 2,
                       (m_obDesignResolutionSize.height - m_obScreenSize.height / m_fScaleY) / 2);
    }
    return KTPoint(0, 0);
}

void KTEGLViewProtocol::setDesignResolutionSize(float width, float height,
                                                ResolutionPolicy resolutionPolicy) {
    if (width == 0.0f || height == 0.0f)
        return;

    m_obDesignResolutionSize = KTSize(width, height);
    m_fScaleX = m_obScreenSize.width / m_obDesignResolutionSize.width;
    m_fScaleY = m_obScreenSize.height / m_obDesignResolutionSize.height;

    switch (resolutionPolicy) {
        case kResolutionNoBorder:
            m_fScaleX = m_fScaleY = std::max(m_fScaleX, m_fScaleY);
            break;
        case kResolutionShowAll:
            m_fScaleX = m_fScaleY = std::min(m_fScaleX, m_fScaleY);
            break;
        case kResolutionFixedHeight:
            m_fScaleX = m_fScaleY;
            m_obDesignResolutionSize.width = std::ceil(m_obScreenSize.width / m_fScaleX);
            break;
        case kResolutionFixedWidth:
            m_fScaleY = m_fScaleX;
            m_obDesignResolutionSize.height = std::ceil(m_obScreenSize.height / m_fScaleY);
            break;
        default:
            break;
    }

    const float viewPortW = m_obDesignResolutionSize.width * m_fScaleX;
    const float viewPortH = m_obDesignResolutionSize.height * m_fScaleY;
    m_obViewPortRect = KTRect((m_obScreenSize.width - viewPortW) / 2,
                              (m_obScreenSize.height - viewPortH) / 2, viewPortW, viewPortH);
    m_eResolutionPolicy = resolutionPolicy;

    KTDirector* director = KTDirector::sharedDirector();
    director->setWinSize(m_obDesignResolutionSize);
    director->createStatsLabel();
    director->setGLDefaultValues();
}

const KTSize& KTEGLViewProtocol::getDesignResolutionSize() const {
    return m_obDesignResolutionSize;
}

void KTEGLViewProtocol::setTouchDelegate(EGLTouchDelegate* pDelegate) {
    m_pDelegate = pDelegate;
}

void KTEGLViewProtocol::setViewPortInPoints(float x, float y, float w, float h) {
    glViewport(static_cast<GLint>(x * m_fScaleX + m_obViewPortRect.origin.x),
               static_cast<GLint>(y * m_fScaleY + m_obViewPortRect.origin.y),
               static_cast<GLsizei>(w * m_fScaleX), static_cast<GLsizei>(h * m_fScaleY));
}

void KTEGLViewProtocol::setScissorInPoints(float x, float y, float w, float h) {
    glScissor(static_cast<GLint>(x * m_fScaleX + m_obViewPortRect.origin.x),
              static_cast<GLint>(y * m_fScaleY + m_obViewPortRect.origin.y),
              static_cast<GLsizei>(w * m_fScaleX), static_cast<GLsizei>(h * m_fScaleY));
}

bool KTEGLViewProtocol::isScissorEnabled() {
    return glIsEnabled(GL_SCISSOR_TEST) != GL_FALSE;
}

KTRect KTEGLViewProtocol::getScissorRect() {
    GLfloat params[4] = {};
    glGetFloatv(GL_SCISSOR_BOX, params);
    const float x = (params[0] - m_obViewPortRect.origin.x) / m_fScaleX;
    const float y = (params[1] - m_obViewPortRect.origin.y) / m_fScaleY;
    const float w = params[2] / m_fScaleX;
    const float h = params[3] / m_fScaleY;
    return KTRect(x, y, w, h);
}

void KTEGLViewProtocol::setViewName(const char* pszViewName) {
    if (pszViewName && pszViewName[0] != '\0') {
        std::strncpy(m_szViewName, pszViewName, sizeof(m_szViewName) - 1);
        m_szViewName[sizeof(m_szViewName) - 1] = '\0';
    }
}

void KTEGLViewProtocol::handleTouchesBegin(int num, int ids[], float xs[], float ys[]) {
    KTSet set;
    for (int i = 0; i < num; ++i) {
        const int id = ids[i];
        if (touchIdDict()->objectForKey(id))
            continue;
        const int unusedIndex = getUnusedIndex();
        if (unusedIndex == -1)
            continue; // all slots taken: this touch is ignored for its whole life

        KTTouch* touch = s_pTouches[unusedIndex] = new KTTouch();
        touch->setTouchInfo(unusedIndex, (xs[i] - m_obViewPortRect.origin.x) / m_fScaleX,
                            (ys[i] - m_obViewPortRect.origin.y) / m_fScaleY);
        KTInteger* interObj = new KTInteger(unusedIndex);
        touchIdDict()->setObject(interObj, id);
        set.addObject(touch);
        interObj->release();
    }
    if (set.count() == 0)
        return;
    if (m_pDelegate)
        m_pDelegate->touchesBegan(&set, nullptr);
}

void KTEGLViewProtocol::handleTouchesMove(int num, int ids[], float xs[], float ys[]) {
    KTSet set;
    for (int i = 0; i < num; ++i) {
        const int index = slotOf(ids[i]);
        if (index < 0)
            continue;
        KTTouch* touch = (index < kMaxTouches) ? s_pTouches[index] : nullptr;
        if (!touch)
            return;
        touch->setTouchInfo(index, (xs[i] - m_obViewPortRect.origin.x) / m_fScaleX,
                            (ys[i] - m_obViewPortRect.origin.y) / m_fScaleY);
        set.addObject(touch);
    }
    if (set.count() == 0)
        return;
    if (m_pDelegate)
        m_pDelegate->touchesMoved(&set, nullptr);
}

void KTEGLViewProtocol::handleTouchesOfEndOrCancel(bool cancel, int num, int ids[], float xs[],
                                                   float ys[]) {
    KTSet set;
    for (int i = 0; i < num; ++i) {
        const int id = ids[i];
        const int index = slotOf(id);
        if (index < 0)
            continue;
        KTTouch* touch = (index < kMaxTouches) ? s_pTouches[index] : nullptr;
        if (!touch)
            break; // pass on what was gathered so far
        touch->setTouchInfo(index, (xs[i] - m_obViewPortRect.origin.x) / m_fScaleX,
                            (ys[i] - m_obViewPortRect.origin.y) / m_fScaleY);
        set.addObject(touch); // keeps the touch alive until the delegate has seen it
        touch->release();
        s_pTouches[index] = nullptr;
        removeUsedIndexBit(index);
        touchIdDict()->removeObjectForKey(id);
    }
    if (!m_pDelegate)
        return;
    if (cancel)
        m_pDelegate->touchesCancelled(&set, nullptr);
    else
        m_pDelegate->touchesEnded(&set, nullptr);
}

void KTEGLViewProtocol::handleTouchesEnd(int num, int ids[], float xs[], float ys[]) {
    handleTouchesOfEndOrCancel(false, num, ids, xs, ys);
}

void KTEGLViewProtocol::handleTouchesCancel(int num, int ids[], float xs[], float ys[]) {
    handleTouchesOfEndOrCancel(true, num, ids, xs, ys);
}

int KTEGLViewProtocol::getLiveTouchCount() {
    int n = 0;
    for (KTTouch* t : s_pTouches)
        n += t ? 1 : 0;
    return n;
}

void KTEGLViewProtocol::resetTouchPool() {
    for (KTTouch*& t : s_pTouches) {
        if (t)
            t->release();
        t = nullptr;
    }
    s_indexBitsUsed = 0;
    touchIdDict()->removeAllObjects();
}

} // namespace kite
