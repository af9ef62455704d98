#pragma once

#include "kite/base/KTGeometry.h"

namespace kite {

class EGLTouchDelegate;

// How the design resolution is fitted into the frame.
enum ResolutionPolicy {
    // Both axes stretched independently.
    kResolutionExactFit = 0,
    // Uniform scale that fills the frame; part of the design area is off-screen.
    kResolutionNoBorder = 1,
    // Uniform scale that shows the whole design area, with bars.
    kResolutionShowAll = 2,
    // Height fits; the design width follows the frame's aspect.
    kResolutionFixedHeight = 3,
    // Width fits; the design height follows the frame's aspect.
    kResolutionFixedWidth = 4,
    kResolutionUnKnown = 5,
};

// The platform-independent half of the GL view: frame size, design
// resolution, scales and viewport, and the touch intake that turns raw
// platform touches (identity, position in frame pixels, origin top left) into
// KTTouch objects in a pool of 5 and hands sets of them to the touch delegate.
class KTEGLViewProtocol {
public:
    KTEGLViewProtocol();
    virtual ~KTEGLViewProtocol();

    KTEGLViewProtocol(const KTEGLViewProtocol&) = delete;
    KTEGLViewProtocol& operator=(const KTEGLViewProtocol&) = delete;

    // Supplied by the platform view.
    virtual void end() = 0;
    virtual bool isOpenGLReady() = 0;
    virtual void swapBuffers() = 0;
    virtual void setIMEKeyboardState(bool bOpen) = 0;

    virtual const KTSize& getFrameSize() const;
    // Also resets the design resolution to the same size.
    virtual void setFrameSize(float width, float height);
    virtual KTSize getVisibleSize() const;
    virtual KTPoint getVisibleOrigin() const;
    // Ignored when width or height is 0. Tells the director its new window size.
    virtual void setDesignResolutionSize(float width, float height,
                                         ResolutionPolicy resolutionPolicy);
    virtual const KTSize& getDesignResolutionSize() const;
    virtual void setTouchDelegate(EGLTouchDelegate* pDelegate);
    virtual void setViewPortInPoints(float x, float y, float w, float h);
    virtual void setScissorInPoints(float x, float y, float w, float h);
    virtual bool isScissorEnabled();
    virtual KTRect getScissorRect();
    virtual void setViewName(const char* pszViewName);
    const char* getViewName() const { return m_viewName; }

    // num entries of platform identities and frame positions (origin top left).
    virtual void handleTouchesBegin(int num, int ids[], float xs[], float ys[]);
    virtual void handleTouchesMove(int num, int ids[], float xs[], float ys[]);
    virtual void handleTouchesEnd(int num, int ids[], float xs[], float ys[]);
    virtual void handleTouchesCancel(int num, int ids[], float xs[], float ys[]);

    const KTRect& getViewPortRect() const { return m_viewPortRect; }
    float getScaleX() const { return m_scaleX; }
    float getScaleY() const { return m_scaleY; }
    ResolutionPolicy getResolutionPolicy() const { return m_eResolutionPolicy; }

    // Number of touches alive in the shared pool (at most 5).
    static int getLiveTouchCount();
    // Frees every live touch without telling anyone (a view went away).
    static void resetTouchPool();

protected:
    void handleTouchesOfEndOrCancel(bool cancel, int num, int ids[], float xs[], float ys[]);

    EGLTouchDelegate* m_delegate = nullptr;
    KTSize m_screenSize;
    KTSize m_designResolutionSize;
    KTRect m_viewPortRect;
    char m_viewName[51] = {};
    float m_scaleX = 1.f;
    float m_scaleY = 1.f;
    ResolutionPolicy m_eResolutionPolicy = kResolutionUnKnown;
};

} // namespace kite
