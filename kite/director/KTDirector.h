#pragma once

#include <cstdint>

#include "kite/base/KTFrameState.h"
#include "kite/base/KTGeometry.h"
#include "kite/base/KTObject.h"
#include "kite/support/TypeInfo.h"

namespace kite {

class KTAccelerometer;
class KTActionManager;
class KTArray;
class KTEGLViewProtocol;
class KTKeypadDispatcher;
class KTNode;
class KTScene;
class KTScheduler;
class KTTouchDispatcher;

// Kinds of projection.
enum ktDirectorProjection {
    kKTDirectorProjection2D = 0,
    kKTDirectorProjection3D = 1,
    kKTDirectorProjectionCustom = 2,
    kKTDirectorProjectionDefault = kKTDirectorProjection3D,
};

// Process-wide purge steps of the director, run in this order by its purge. Subsystems whose
// caches live outside the runtime register their purge function in their slot.
enum ktDirectorPurgeStep {
    kKTPurgeBitmapFontCache = 0,
    kKTPurgeDrawPrimitives,
    kKTPurgeAnimationCache,
    kKTPurgeSpriteFrameCache,
    kKTPurgeTextureCache,
    kKTPurgeShaderCache,
    kKTPurgeFileUtils,
    kKTPurgeConfiguration,
    kKTPurgeUserDefault,
    kKTPurgeGLStateCache,
    kKTPurgeStepCount,
};

// Custom projection.
class KTDirectorDelegate {
public:
    virtual ~KTDirectorDelegate() = default;
    virtual void updateProjection() = 0;
};

// Wall clock time of a frame start.
struct ktTimeval {
    long tv_sec = 0;
    long tv_usec = 0;
};

// The engine's conductor: owns the scheduler, the action manager, the touch and keypad
// dispatchers and the accelerometer front, keeps the scene stack and draws each frame.
class KTDirector : public KTObject, public TypeInfo {
public:
    KTDirector();
    ~KTDirector() override;

    static KTDirector* sharedDirector();
    // True once the director exists (without creating it).
    static bool hasSharedDirector();

    virtual bool init();
    long getClassTypeInfo() override;

    // Loop control, supplied by the display-link director.
    virtual void setAnimationInterval(double interval) = 0;
    virtual void stopAnimation() = 0;
    virtual void startAnimation() = 0;
    virtual void mainLoop() = 0;

    virtual KTScheduler* getScheduler();
    virtual void setScheduler(KTScheduler* scheduler);
    virtual KTActionManager* getActionManager();
    virtual void setActionManager(KTActionManager* actionManager);
    virtual KTTouchDispatcher* getTouchDispatcher();
    virtual void setTouchDispatcher(KTTouchDispatcher* touchDispatcher);
    virtual KTKeypadDispatcher* getKeypadDispatcher();
    virtual void setKeypadDispatcher(KTKeypadDispatcher* keypadDispatcher);
    virtual KTAccelerometer* getAccelerometer();
    virtual void setAccelerometer(KTAccelerometer* accelerometer);
    virtual float getDeltaTime();

    KTScene* getRunningScene() { return m_runningScene; }
    KTScene* getNextScene() { return m_nextScene; }
    double getAnimationInterval() const { return g_frameState.animationInterval; }
    bool isDisplayStats() const { return m_displayStats; }
    void setDisplayStats(bool displayStats) { m_displayStats = displayStats; }
    float getSecondsPerFrame() const { return m_secondsPerFrame; }
    bool isPaused() const { return m_paused; }
    unsigned int getTotalFrames() const { return g_frameState.totalFrames; }
    bool isSendCleanupToScene() const { return m_sendCleanupToScene; }
    float getFrameRate() const { return m_frameRate; }

    KTEGLViewProtocol* getOpenGLView() { return m_openGLView; }
    void setOpenGLView(KTEGLViewProtocol* view);
    // Forgets the view without deleting it (its owner ends it).
    void resetOpenGLView() { m_openGLView = nullptr; }

    ktDirectorProjection getProjection() const { return m_projection; }
    void setProjection(ktDirectorProjection projection);
    KTDirectorDelegate* getDelegate() const { return m_projectionDelegate; }
    void setDelegate(KTDirectorDelegate* delegate) { m_projectionDelegate = delegate; }
    void setViewport();
    void setGLDefaultValues();
    void setAlphaBlending(bool on);
    void setDepthTest(bool on);

    KTSize getWinSize();
    KTSize getWinSizeInPixels();
    KTSize getVisibleSize();
    KTPoint getVisibleOrigin();
    float getContentScaleFactor() const { return g_frameState.contentScaleFactor; }
    void setContentScaleFactor(float scaleFactor);
    // Called by the view when its design resolution changes.
    void setWinSize(const KTSize& size) { m_winSizeInPoints = size; }

    KTPoint convertToGL(const KTPoint& point);
    KTPoint convertToUI(const KTPoint& point);
    float getZEye();

    void runWithScene(KTScene* scene);
    void replaceScene(KTScene* scene);
    void pushScene(KTScene* scene);
    void popScene();
    unsigned int getSceneCount();

    void end();
    void pause();
    void resume();
    void drawScene();
    void purgeCachedData();
    void createStatsLabel();

    // Steps of the purge that the director does not own; run in slot order.
    static void setPurgeStep(ktDirectorPurgeStep step, void (*purge)());
    static void restoreDefaultPurgeSteps();
    // Where a new animation interval goes (the frame timer of the application).
    static void setAnimationIntervalHook(void (*hook)(double));
    // Called once per frame before the scheduler, also while the director is paused: the audio
    // engine feeds its music stream from here.
    static void setFrameHook(void (*hook)());
    // Wall clock used for frame times; tests replace it.
    static void setClock(void (*clock)(ktTimeval*));
    static void getTimeOfDay(ktTimeval* now);

protected:
    void purgeDirector();
    void setNextScene();
    void showStats();
    void calculateDeltaTime();
    void calculateMPF();
    void setDefaultValues();
    KTSize designSize();

    KTScheduler* m_scheduler = nullptr;
    KTActionManager* m_actionManager = nullptr;
    KTTouchDispatcher* m_touchDispatcher = nullptr;
    KTKeypadDispatcher* m_keypadDispatcher = nullptr;
    KTAccelerometer* m_accelerometer = nullptr;
    float m_deltaTime = 0.0f;
    bool m_purgeDirectorInNextLoop = false;
    KTEGLViewProtocol* m_openGLView = nullptr;
    double m_oldAnimationInterval = 1.0 / 60;
    bool m_displayStats = false;
    float m_accumDt = 0.0f;
    float m_frameRate = 0.0f;
    KTNode* m_FPSLabel = nullptr;
    KTNode* m_SPFLabel = nullptr;
    KTNode* m_drawsLabel = nullptr;
    bool m_paused = false;
    unsigned int m_frames = 0;
    float m_secondsPerFrame = 0.0f;
    KTScene* m_runningScene = nullptr;
    KTScene* m_nextScene = nullptr;
    bool m_sendCleanupToScene = false;
    KTArray* m_scenesStack = nullptr;
    ktTimeval* m_lastUpdate = nullptr;
    ktDirectorProjection m_projection = kKTDirectorProjectionDefault;
    KTSize m_winSizeInPoints;
    char* m_FPS = nullptr;
    KTDirectorDelegate* m_projectionDelegate = nullptr;
};

// The only concrete director: driven by the frame timer, which calls mainLoop every interval.
class KTDisplayLinkDirector : public KTDirector {
public:
    KTDisplayLinkDirector() = default;

    void mainLoop() override;
    void setAnimationInterval(double interval) override;
    void startAnimation() override;
    void stopAnimation() override;

    bool isInvalid() const { return m_invalid; }

protected:
    bool m_invalid = false;
};

} // namespace kite
