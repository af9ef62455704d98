/*
 * Runs the frame loop through one shared director created on first use. init builds the scheduler,
 * action manager and input objects and pushes an autorelease pool. Each mainLoop call draws a
 * frame and then pops the pool. Scene requests only set m_nextScene, which drawScene applies
 * before drawing. end() defers teardown to the next mainLoop, where purgeDirector runs the table
 * of registered purge steps and releases the director. The clock, per-frame hook and interval hook
 * are replaceable function pointers; g_frameState holds the interval, frame count and content
 * scale shared with other code.
 */
#include "kite/director/KTDirector.h"

#include <sys/time.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <typeinfo>

#include "kite/actions/KTActionManager.h"
#include "kite/base/KTArray.h"
#include "kite/base/KTAutoreleasePool.h"
#include "kite/base/KTConfiguration.h"
#include "kite/draw/KTDrawingPrimitives.h"
#include "kite/scheduler/KTScheduler.h"
#include "kite/input/KTAccelerometer.h"
#include "kite/input/KTKeypadDispatcher.h"
#include "kite/input/KTTouchDispatcher.h"
#include "kite/labels/KTLabelAtlas.h"
#include "kite/labels/KTStatsGlyphs.h"
#include "kite/math/GL/matrix.h"
#include "kite/nodes/KTScene.h"
#include "kite/platform/KTEGLViewProtocol.h"
#include "kite/platform/KTFileUtils.h"
#include "kite/platform/KTGL.h"
#include "kite/platform/KTImage.h"
#include "kite/platform/KTTime.h"
#include "kite/shaders/KTGLStateCache.h"
#include "kite/shaders/KTRenderer.h"
#include "kite/shaders/KTShaderCache.h"
#include "kite/support/KTUserDefault.h"
#include "kite/textures/KTTexture2D.h"
#include "kite/textures/KTTextureCache.h"

namespace kite {

namespace {

KTDisplayLinkDirector* s_sharedDirector = nullptr;
// Cleared on first sharedDirector call and set again by the destructor, so a later call builds a
// fresh director.
bool s_firstUseDirector = true;

// Indexed by ktDirectorPurgeStep. purgeDirector runs the steps in index order and skips null
// slots.
void (*s_purgeSteps[kKTPurgeStepCount])() = {};
// Called by startAnimation with the current interval, each time animation starts or restarts.
void (*s_animationIntervalHook)(double) = nullptr;
void (*s_frameHook)() = nullptr;

void systemClock(ktTimeval* now) {
    struct timeval tv;
    KTTime::getTimeOfDay(&tv, nullptr);
    now->tv_sec = tv.tv_sec;
    now->tv_usec = tv.tv_usec;
}

// Every time reading in this file goes through here; setClock(nullptr) restores the system clock.
void (*s_clock)(ktTimeval*) = systemClock;

void purgeTextureCache() {
    KTTextureCache::purgeSharedTextureCache();
}

void purgeShaderCache() {
    KTShaderCache::purgeSharedShaderCache();
}

void purgeFileUtils() {
    KTFileUtils::purgeFileUtils();
}

void purgeUserDefault() {
    KTUserDefault::purgeSharedUserDefault();
}

void purgeConfiguration() {
    KTConfiguration::purgeConfiguration();
}

void purgeGLState() {
    ktGLInvalidateStateCache();
}

// The steps the runtime knows of itself; the others register theirs.
void installDefaultPurgeSteps(bool force) {
    // With force false only empty slots are filled, so steps registered before init are kept.
    if (force || !s_purgeSteps[kKTPurgeDrawPrimitives])
        s_purgeSteps[kKTPurgeDrawPrimitives] = ktDrawFree;
    if (force || !s_purgeSteps[kKTPurgeTextureCache])
        s_purgeSteps[kKTPurgeTextureCache] = purgeTextureCache;
    if (force || !s_purgeSteps[kKTPurgeShaderCache])
        s_purgeSteps[kKTPurgeShaderCache] = purgeShaderCache;
    if (force || !s_purgeSteps[kKTPurgeFileUtils])
        s_purgeSteps[kKTPurgeFileUtils] = purgeFileUtils;
    if (force || !s_purgeSteps[kKTPurgeConfiguration])
        s_purgeSteps[kKTPurgeConfiguration] = purgeConfiguration;
    if (force || !s_purgeSteps[kKTPurgeUserDefault])
        s_purgeSteps[kKTPurgeUserDefault] = purgeUserDefault;
    if (force || !s_purgeSteps[kKTPurgeGLStateCache])
        s_purgeSteps[kKTPurgeGLStateCache] = purgeGLState;
}

} // namespace

void KTDirector::setPurgeStep(ktDirectorPurgeStep step, void (*purge)()) {
    // Out-of-range steps are ignored; a null function empties the slot so the step is skipped.
    if (step >= 0 && step < kKTPurgeStepCount)
        s_purgeSteps[step] = purge;
}

void KTDirector::restoreDefaultPurgeSteps() {
    installDefaultPurgeSteps(true);
}

void KTDirector::setAnimationIntervalHook(void (*hook)(double)) {
    s_animationIntervalHook = hook;
}

void KTDirector::setFrameHook(void (*hook)()) {
    s_frameHook = hook;
}

void KTDirector::setClock(void (*clock)(ktTimeval*)) {
    s_clock = clock ? clock : systemClock;
}

void KTDirector::getTimeOfDay(ktTimeval* now) {
    if (now)
        s_clock(now);
}

KTDirector* KTDirector::sharedDirector() {
    // hasSharedDirector, unlike this, never creates one.
    if (s_firstUseDirector) {
        s_firstUseDirector = false;
        s_sharedDirector = new KTDisplayLinkDirector();
        s_sharedDirector->init();
    }
    return s_sharedDirector;
}

bool KTDirector::hasSharedDirector() {
    return s_sharedDirector != nullptr;
}

KTDirector::KTDirector() = default;

bool KTDirector::init() {
    // setDefaultValues must run first: it sets the animation interval and projection mode that
    // later code reads.
    installDefaultPurgeSteps(false);
    setDefaultValues();

    m_runningScene = nullptr;
    m_nextScene = nullptr;
    m_scenesStack = new KTArray();
    m_scenesStack->initWithCapacity(15);
    m_projectionDelegate = nullptr;

    m_accumDt = 0.0f;
    m_frameRate = 0.0f;
    m_FPSLabel = m_SPFLabel = m_drawsLabel = nullptr;
    g_frameState.totalFrames = m_frames = 0;
    // Ten-byte text buffer that showStats reuses for all three stats labels.
    m_FPS = new char[10];
    std::memset(m_FPS, 0, 10);
    m_lastUpdate = new ktTimeval();
    m_paused = false;
    m_purgeDirectorInNextLoop = false;
    m_winSizeInPoints = KTSize(0, 0);
    m_openGLView = nullptr;
    g_frameState.contentScaleFactor = 1.0f;

    m_scheduler = new KTScheduler();
    m_actionManager = new KTActionManager();
    // Actions advance on every scheduler update at system priority.
    m_scheduler->scheduleUpdateForTarget(m_actionManager, kKTPrioritySystem, false);
    m_touchDispatcher = new KTTouchDispatcher();
    m_touchDispatcher->init();
    m_keypadDispatcher = new KTKeypadDispatcher();
    m_accelerometer = new KTAccelerometer();

    // Paired with the pop in the destructor; mainLoop also pops once per drawn frame.
    KTPoolManager::sharedPoolManager()->push();
    return true;
}

KTDirector::~KTDirector() {
    KT_SAFE_RELEASE(m_FPSLabel);
    KT_SAFE_RELEASE(m_SPFLabel);
    KT_SAFE_RELEASE(m_drawsLabel);
    KT_SAFE_RELEASE(m_runningScene);
    KT_SAFE_RELEASE(m_scenesStack);
    KT_SAFE_RELEASE(m_scheduler);
    KT_SAFE_RELEASE(m_actionManager);
    KT_SAFE_RELEASE(m_touchDispatcher);
    KT_SAFE_RELEASE(m_keypadDispatcher);
    // The accelerometer is a plain owned object, deleted rather than released.
    delete m_accelerometer;

    KTPoolManager::sharedPoolManager()->pop();
    KTPoolManager::purgePoolManager();

    delete m_lastUpdate;
    delete[] m_FPS;

    // Resetting the statics and the shared frame state lets sharedDirector start over cleanly.
    s_sharedDirector = nullptr;
    s_firstUseDirector = true;
    g_frameState = KTFrameState();
}

void KTDirector::setDefaultValues() {
    KTConfiguration* conf = KTConfiguration::sharedConfiguration();

    double fps = conf->getNumber("kite.fps", 60);
    // The default of 60 gives an interval of 1/60, about 0.0167 seconds.
    m_oldAnimationInterval = g_frameState.animationInterval = 1.0 / fps;

    m_displayStats = conf->getBool("kite.display_fps", false);

    const char* projection = conf->getCString("kite.gl.projection", "3d");
    // An unknown projection name leaves m_projection unchanged; an unknown PNG format leaves the
    // texture default unchanged.
    if (std::strcmp(projection, "3d") == 0)
        m_projection = kKTDirectorProjection3D;
    else if (std::strcmp(projection, "2d") == 0)
        m_projection = kKTDirectorProjection2D;
    else if (std::strcmp(projection, "custom") == 0)
        m_projection = kKTDirectorProjectionCustom;

    const char* pngFormat = conf->getCString("kite.texture.pixel_format_for_png", "rgba8888");
    if (std::strcmp(pngFormat, "rgba8888") == 0)
        KTTexture2D::setDefaultAlphaPixelFormat(kKTTexture2DPixelFormat_RGBA8888);
    else if (std::strcmp(pngFormat, "rgba4444") == 0)
        KTTexture2D::setDefaultAlphaPixelFormat(kKTTexture2DPixelFormat_RGBA4444);
    else if (std::strcmp(pngFormat, "rgba5551") == 0)
        KTTexture2D::setDefaultAlphaPixelFormat(kKTTexture2DPixelFormat_RGB5A1);

    KTTexture2D::PVRImagesHavePremultipliedAlpha(
        conf->getBool("kite.texture.pvrv2_has_alpha_premultiplied", false));
}

long KTDirector::getClassTypeInfo() {
    // Computed once from the type name and cached for later calls.
    static const uint32_t id = ktTypeIdOf(typeid(KTDirector).name());
    return static_cast<long>(id);
}

// --- accessors -------------------------------------------------------------------------------

KTScheduler* KTDirector::getScheduler() {
    return m_scheduler;
}

void KTDirector::setScheduler(KTScheduler* scheduler) {
    if (m_scheduler != scheduler) {
        KT_SAFE_RETAIN(scheduler);
        KT_SAFE_RELEASE(m_scheduler);
        m_scheduler = scheduler;
    }
}

KTActionManager* KTDirector::getActionManager() {
    return m_actionManager;
}

void KTDirector::setActionManager(KTActionManager* actionManager) {
    if (m_actionManager != actionManager) {
        KT_SAFE_RETAIN(actionManager);
        KT_SAFE_RELEASE(m_actionManager);
        m_actionManager = actionManager;
    }
}

KTTouchDispatcher* KTDirector::getTouchDispatcher() {
    return m_touchDispatcher;
}

void KTDirector::setTouchDispatcher(KTTouchDispatcher* touchDispatcher) {
    if (m_touchDispatcher != touchDispatcher) {
        KT_SAFE_RETAIN(touchDispatcher);
        KT_SAFE_RELEASE(m_touchDispatcher);
        m_touchDispatcher = touchDispatcher;
    }
}

KTKeypadDispatcher* KTDirector::getKeypadDispatcher() {
    return m_keypadDispatcher;
}

void KTDirector::setKeypadDispatcher(KTKeypadDispatcher* keypadDispatcher) {
    // With no equality check, retaining before releasing keeps the same dispatcher alive when it
    // is set again.
    KT_SAFE_RETAIN(keypadDispatcher);
    KT_SAFE_RELEASE(m_keypadDispatcher);
    m_keypadDispatcher = keypadDispatcher;
}

KTAccelerometer* KTDirector::getAccelerometer() {
    return m_accelerometer;
}

void KTDirector::setAccelerometer(KTAccelerometer* accelerometer) {
    // The director takes ownership and deletes the previous accelerometer.
    if (m_accelerometer != accelerometer) {
        delete m_accelerometer;
        m_accelerometer = accelerometer;
    }
}

float KTDirector::getDeltaTime() {
    return m_deltaTime;
}

// --- frame -----------------------------------------------------------------------------------

void KTDirector::calculateDeltaTime() {
    ktTimeval now;
    getTimeOfDay(&now);
    // Last 10.900000 s and now 11.100000 s give 1 + (-800000 / 1e6) = 0.2 s.
    m_deltaTime = static_cast<float>(now.tv_sec - m_lastUpdate->tv_sec) +
                  static_cast<float>(now.tv_usec - m_lastUpdate->tv_usec) / 1000000.0f;
    // A clock that steps back, for example after setClock, would otherwise give a negative step.
    if (m_deltaTime < 0.0f)
        m_deltaTime = 0.0f;
    *m_lastUpdate = now;
}

void KTDirector::drawScene() {
    calculateDeltaTime();

    // The hook runs before scheduled updates, every frame, paused or not.
    if (s_frameHook)
        s_frameHook();
    if (!m_paused)
        m_scheduler->update(m_deltaTime);

    // Queued quads are drawn before the clear erases the buffer.
    ktFlushQuads();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // Applied after the update, so a scene change requested during this update is drawn in this
    // frame.
    if (m_nextScene)
        setNextScene();

    mxGLPushMatrix();

    if (m_runningScene)
        m_runningScene->visit();

    // The scene's last quads are drawn before the stats count the draws and before presenting.
    KTRenderer* renderer = KTRenderer::getInstance();
    renderer->endFrame();
    if (m_displayStats)
        showStats();
    renderer->flush();
    // Reset here as well, so draws made while stats are hidden do not accumulate.
    g_uNumberOfDraws = 0;

    mxGLPopMatrix();

    g_frameState.totalFrames++;

    if (m_openGLView)
        m_openGLView->swapBuffers();

    if (m_displayStats)
        calculateMPF();
}

void KTDirector::calculateMPF() {
    ktTimeval now;
    getTimeOfDay(&now);
    // m_lastUpdate was set at the start of this frame, so this is the time spent on the frame
    // itself.
    m_secondsPerFrame = static_cast<float>(now.tv_sec - m_lastUpdate->tv_sec) +
                        static_cast<float>(now.tv_usec - m_lastUpdate->tv_usec) / 1000000.0f;
}

void KTDirector::showStats() {
    m_frames++;
    m_accumDt += m_deltaTime;
    if (m_displayStats && m_FPSLabel && m_SPFLabel && m_drawsLabel) {
        auto* fps = static_cast<KTLabelAtlas*>(m_FPSLabel);
        auto* spf = static_cast<KTLabelAtlas*>(m_SPFLabel);
        auto* draws = static_cast<KTLabelAtlas*>(m_drawsLabel);
        // Text changes at most every half second. For example, 31 frames over 0.52 s show 59.6.
        if (m_accumDt > 0.5f) {
            snprintf(m_FPS, 10, "%.3f", m_secondsPerFrame);
            spf->setString(m_FPS);
            m_frameRate = static_cast<float>(m_frames) / m_accumDt;
            m_frames = 0;
            m_accumDt = 0;
            snprintf(m_FPS, 10, "%.1f", m_frameRate);
            fps->setString(m_FPS);
            // Capped at eight digits so the text fits the ten-byte buffer with its terminator.
            unsigned long drawCalls = g_uNumberOfDraws < 99999999u ? g_uNumberOfDraws : 99999999u;
            snprintf(m_FPS, 10, "%4lu", drawCalls);
            draws->setString(m_FPS);
        }
        // Visited every frame, whether or not the text changed.
        draws->visit();
        fps->visit();
        spf->visit();
    }
    g_uNumberOfDraws = 0;
}

void KTDirector::createStatsLabel() {
    // Existing labels are dropped along with their cached texture, so the texture is rebuilt, for
    // example after a scale change.
    if (m_FPSLabel && m_SPFLabel) {
        KT_SAFE_RELEASE_NULL(m_FPSLabel);
        KT_SAFE_RELEASE_NULL(m_SPFLabel);
        KT_SAFE_RELEASE_NULL(m_drawsLabel);
        KTTextureCache::sharedTextureCache()->removeTextureForKey(kKTStatsTextureKey);
        KTFileUtils::sharedFileUtils()->purgeCachedEntries();
    }
    // The glyph texture needs GL, which comes with the view.
    if (!m_openGLView)
        return;

    KTTexture2DPixelFormat currentFormat = KTTexture2D::defaultAlphaPixelFormat();
    // The glyph texture is built in RGBA4444; the caller's format is restored on every path after
    // this.
    KTTexture2D::setDefaultAlphaPixelFormat(kKTTexture2DPixelFormat_RGBA4444);
    KTImage* image = new KTImage();
    if (!ktStatsGlyphImage(image)) {
        image->release();
        KTTexture2D::setDefaultAlphaPixelFormat(currentFormat);
        return;
    }
    KTTexture2D* texture =
        KTTextureCache::sharedTextureCache()->addUIImage(image, kKTStatsTextureKey);
    image->release();

    // Scales the labels to the design height: 640 gives 2, which stacks them 34 and 68 points up.
    float factor = designSize().height / 320.0f;
    auto makeLabel = [texture, factor](const char* text) {
        KTLabelAtlas* label = new KTLabelAtlas();
        label->setIgnoreContentScaleFactor(true);
        if (!label->initWithString(text, texture, kKTStatsGlyphWidth, kKTStatsGlyphHeight, '.')) {
            label->release();
            // A failed label stays null; the position code below checks for it.
            return static_cast<KTLabelAtlas*>(nullptr);
        }
        label->setScale(factor);
        return label;
    };
    m_FPSLabel = makeLabel("00.0");
    m_SPFLabel = makeLabel("0.000");
    m_drawsLabel = makeLabel("000");
    KTTexture2D::setDefaultAlphaPixelFormat(currentFormat);

    KTPoint origin = getVisibleOrigin();
    if (m_drawsLabel)
        m_drawsLabel->setPosition(KTPoint(0, 34 * factor) + origin);
    if (m_SPFLabel)
        m_SPFLabel->setPosition(KTPoint(0, 17 * factor) + origin);
    if (m_FPSLabel)
        m_FPSLabel->setPosition(origin);
}

// --- view and projection ---------------------------------------------------------------------

void KTDirector::setOpenGLView(KTEGLViewProtocol* view) {
    if (m_openGLView == view)
        return;
    // The director owns the view and deletes the previous one.
    KTConfiguration::sharedConfiguration()->gatherGPUInfo();
    delete m_openGLView;
    m_openGLView = view;
    if (!m_openGLView)
        return;
    // The window size must be set before the stats labels and projection, which both read it.
    m_winSizeInPoints = m_openGLView->getDesignResolutionSize();
    createStatsLabel();
    setGLDefaultValues();
    m_openGLView->setTouchDelegate(m_touchDispatcher);
    m_touchDispatcher->setDispatchEvents(true);
}

void KTDirector::setViewport() {
    // Pending quads are drawn under the old viewport before it changes.
    ktFlushQuads();
    if (m_openGLView)
        m_openGLView->setViewPortInPoints(0, 0, m_winSizeInPoints.width, m_winSizeInPoints.height);
}

void KTDirector::setGLDefaultValues() {
    setAlphaBlending(true);
    setDepthTest(false);
    setProjection(m_projection);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
}

void KTDirector::setAlphaBlending(bool on) {
    if (on)
        ktGLBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    else
        ktGLBlendFunc(GL_ONE, GL_ZERO);
}

void KTDirector::setDepthTest(bool on) {
    ktFlushQuads();
    if (on) {
        glClearDepthf(1.0f);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
}

float KTDirector::getZEye() {
    // A height of 320 gives about 276.7, the camera distance used by the 3D projection.
    return m_winSizeInPoints.height / 1.1566f;
}

void KTDirector::setProjection(ktDirectorProjection projection) {
    ktFlushQuads();
    KTSize size = m_winSizeInPoints;
    setViewport();

    switch (projection) {
        case kKTDirectorProjection2D: {
            mxGLMatrixMode(MX_GL_PROJECTION);
            mxGLLoadIdentity();
            mxMat4 ortho;
            // Maps points 0..width and 0..height directly, with depth from -1024 to 1024.
            mxMat4OrthographicProjection(&ortho, 0, size.width, 0, size.height, -1024, 1024);
            mxGLMultMatrix(&ortho);
            mxGLMatrixMode(MX_GL_MODELVIEW);
            mxGLLoadIdentity();
            break;
        }
        case kKTDirectorProjection3D: {
            float zeye = getZEye();
            mxMat4 perspective, lookAt;
            mxGLMatrixMode(MX_GL_PROJECTION);
            mxGLLoadIdentity();
            // 60-degree field of view; the far plane at twice the eye distance keeps the z = 0
            // plane well inside.
            mxMat4PerspectiveProjection(&perspective, 60, size.width / size.height, 0.1f, zeye * 2);
            mxGLMultMatrix(&perspective);
            mxGLMatrixMode(MX_GL_MODELVIEW);
            mxGLLoadIdentity();
            mxVec3 eye, center, up;
            mxVec3Fill(&eye, size.width / 2, size.height / 2, zeye);
            mxVec3Fill(&center, size.width / 2, size.height / 2, 0.0f);
            mxVec3Fill(&up, 0.0f, 1.0f, 0.0f);
            mxMat4LookAt(&lookAt, &eye, &center, &up);
            mxGLMultMatrix(&lookAt);
            break;
        }
        case kKTDirectorProjectionCustom:
            // Without a delegate the custom mode leaves the matrices as they are.
            if (m_projectionDelegate)
                m_projectionDelegate->updateProjection();
            break;
    }
    // Stored even for the custom mode, so setGLDefaultValues reapplies it.
    m_projection = projection;
    ktSetProjectionMatrixDirty();
}

KTSize KTDirector::getWinSize() {
    return m_winSizeInPoints;
}

KTSize KTDirector::getWinSizeInPixels() {
    // 480 x 320 points with a factor of 2 gives 960 x 640 pixels.
    return KTSize(m_winSizeInPoints.width * g_frameState.contentScaleFactor,
                  m_winSizeInPoints.height * g_frameState.contentScaleFactor);
}

KTSize KTDirector::getVisibleSize() {
    if (m_openGLView)
        return m_openGLView->getVisibleSize();
    return m_winSizeInPoints;
}

KTPoint KTDirector::getVisibleOrigin() {
    if (m_openGLView)
        return m_openGLView->getVisibleOrigin();
    return KTPoint(0, 0);
}

KTSize KTDirector::designSize() {
    if (m_openGLView)
        return m_openGLView->getDesignResolutionSize();
    return m_winSizeInPoints;
}

void KTDirector::setContentScaleFactor(float scaleFactor) {
    if (scaleFactor != g_frameState.contentScaleFactor) {
        g_frameState.contentScaleFactor = scaleFactor;
        createStatsLabel();
    }
}

KTPoint KTDirector::convertToGL(const KTPoint& uiPoint) {
    mxMat4 transform;
    {
        mxMat4 projection, modelview;
        mxGLGetMatrix(MX_GL_PROJECTION, &projection);
        mxGLGetMatrix(MX_GL_MODELVIEW, &modelview);
        mxMat4Multiply(&transform, &projection, &modelview);
    }
    mxMat4 transformInv;
    // If the matrices cannot be inverted, the point is only flipped vertically.
    if (!mxMat4Inverse(&transformInv, &transform))
        return KTPoint(uiPoint.x, m_winSizeInPoints.height - uiPoint.y);

    // The clip depth of z = 0.
    float zClip = transform.mat[14] / transform.mat[15];

    KTSize glSize = designSize();
    mxVec3 clipCoord;
    // Converts to normalized device coordinates with y flipped: on a 480 x 320 design, (240,160)
    // maps to (0,0).
    mxVec3Fill(&clipCoord, 2.0f * uiPoint.x / glSize.width - 1.0f,
               1.0f - 2.0f * uiPoint.y / glSize.height, zClip);
    mxVec3 glCoord;
    mxVec3TransformCoord(&glCoord, &clipCoord, &transformInv);
    return KTPoint(glCoord.x, glCoord.y);
}

KTPoint KTDirector::convertToUI(const KTPoint& glPoint) {
    mxMat4 transform;
    {
        mxMat4 projection, modelview;
        mxGLGetMatrix(MX_GL_PROJECTION, &projection);
        mxGLGetMatrix(MX_GL_MODELVIEW, &modelview);
        mxMat4Multiply(&transform, &projection, &modelview);
    }
    mxVec3 clipCoord;
    mxVec3 glCoord;
    mxVec3Fill(&glCoord, glPoint.x, glPoint.y, 0.0f);
    mxVec3TransformCoord(&clipCoord, &glCoord, &transform);
    KTSize glSize = designSize();
    // The inverse of convertToGL's mapping: clip (0,0) on a 480 x 320 design gives (240,160).
    return KTPoint(glSize.width * (clipCoord.x * 0.5f + 0.5f),
                   glSize.height * (-clipCoord.y * 0.5f + 0.5f));
}

// --- scenes ----------------------------------------------------------------------------------

void KTDirector::runWithScene(KTScene* scene) {
    // Ignored once a scene is running; the scene appears on the next drawn frame.
    if (!scene || m_runningScene)
        return;
    pushScene(scene);
    startAnimation();
}

void KTDirector::replaceScene(KTScene* scene) {
    if (!scene)
        return;
    unsigned int index = m_scenesStack->count();
    if (index == 0) {
        // Nothing runs yet: behave as the first scene.
        runWithScene(scene);
        return;
    }
    // The replaced scene leaves the stack, so it gets cleanup when it exits.
    m_sendCleanupToScene = true;
    m_scenesStack->replaceObjectAtIndex(index - 1, scene);
    m_nextScene = scene;
}

void KTDirector::pushScene(KTScene* scene) {
    if (!scene)
        return;
    // The covered scene stays on the stack, so it exits without cleanup.
    m_sendCleanupToScene = false;
    m_scenesStack->addObject(scene);
    m_nextScene = scene;
}

void KTDirector::popScene() {
    if (!m_runningScene || m_scenesStack->count() == 0)
        return;
    m_scenesStack->removeObjectAtIndex(m_scenesStack->count() - 1, true);
    unsigned int c = m_scenesStack->count();
    // Popping the last scene ends the director.
    if (c == 0) {
        end();
    } else {
        m_sendCleanupToScene = true;
        m_nextScene = static_cast<KTScene*>(m_scenesStack->objectAtIndex(c - 1));
    }
}

unsigned int KTDirector::getSceneCount() {
    return m_scenesStack ? m_scenesStack->count() : 0u;
}

void KTDirector::setNextScene() {
    // Both flags are read before m_runningScene is replaced.
    bool runningIsTransition = m_runningScene && m_runningScene->isTransitionScene();
    bool newIsTransition = m_nextScene->isTransitionScene();

    // A transition arriving takes over the exit of the outgoing scene.
    if (!newIsTransition && m_runningScene) {
        m_runningScene->onExitTransitionDidStart();
        m_runningScene->onExit();
        if (m_sendCleanupToScene)
            m_runningScene->cleanup();
    }

    if (m_runningScene)
        m_runningScene->release();
    m_runningScene = m_nextScene;
    m_nextScene->retain();
    m_nextScene = nullptr;

    // A transition leaving has entered the new scene already. A transition replacing a running
    // transition has not been entered by anyone and must be, or it would never start.
    if (m_runningScene && (!runningIsTransition || newIsTransition)) {
        m_runningScene->onEnter();
        m_runningScene->onEnterTransitionDidFinish();
    }
}

// --- loop control ----------------------------------------------------------------------------

void KTDirector::end() {
    // Teardown waits for the next mainLoop, so it never happens in the middle of a frame.
    m_purgeDirectorInNextLoop = true;
}

void KTDirector::pause() {
    if (m_paused)
        return;
    m_oldAnimationInterval = g_frameState.animationInterval;
    // A paused director still draws, four frames a second.
    setAnimationInterval(1.0 / 4.0);
    m_paused = true;
}

void KTDirector::resume() {
    if (!m_paused)
        return;
    setAnimationInterval(m_oldAnimationInterval);
    // Restarting the clock keeps the paused time out of the next frame's delta.
    getTimeOfDay(m_lastUpdate);
    m_paused = false;
    m_deltaTime = 0;
}

void KTDirector::purgeCachedData() {
    // Caches outside the runtime free what they can spare through their own purge steps.
}

void KTDirector::purgeDirector() {
    // Scheduled code and touch delegates are removed first, so nothing reacts during teardown.
    m_scheduler->unscheduleAll();
    m_touchDispatcher->removeAllDelegates();

    if (m_runningScene) {
        m_runningScene->onExitTransitionDidStart();
        m_runningScene->onExit();
        m_runningScene->cleanup();
        m_runningScene->release();
    }
    m_runningScene = nullptr;
    m_nextScene = nullptr;
    m_scenesStack->removeAllObjects();

    stopAnimation();

    KT_SAFE_RELEASE_NULL(m_FPSLabel);
    KT_SAFE_RELEASE_NULL(m_SPFLabel);
    KT_SAFE_RELEASE_NULL(m_drawsLabel);

    for (int step = 0; step < kKTPurgeStepCount; ++step)
        if (s_purgeSteps[step])
            s_purgeSteps[step]();

    if (m_openGLView) {
        KTEGLViewProtocol* view = m_openGLView;
        // The member is cleared before end() is called on the view.
        m_openGLView = nullptr;
        view->end();
    }

    // Releases the director itself, so no member may be used after this.
    release();
}

void KTDisplayLinkDirector::mainLoop() {
    if (m_purgeDirectorInNextLoop) {
        m_purgeDirectorInNextLoop = false;
        purgeDirector();
    } else if (!m_invalid) {
        drawScene();
        KTPoolManager::sharedPoolManager()->pop();
    }
}

void KTDisplayLinkDirector::setAnimationInterval(double interval) {
    g_frameState.animationInterval = interval;
    // A stopped director keeps the new interval but stays stopped.
    if (!m_invalid) {
        stopAnimation();
        startAnimation();
    }
}

void KTDisplayLinkDirector::startAnimation() {
    // Resetting the clock keeps stopped time out of the first delta.
    getTimeOfDay(m_lastUpdate);
    m_invalid = false;
    if (s_animationIntervalHook)
        s_animationIntervalHook(g_frameState.animationInterval);
}

void KTDisplayLinkDirector::stopAnimation() {
    // Only sets the flag; mainLoop checks it before drawing.
    m_invalid = true;
}

} // namespace kite
