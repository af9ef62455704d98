/*
 * Implements the scene-graph node: a transform built from position, anchor, scale, rotation and
 * skew, a child array sorted by z order then arrival, and a lifecycle that passes enter, exit and
 * cleanup down the tree. Transform setters only mark the cached matrix and its inverse dirty, and
 * the getters rebuild them on demand. visit draws a subtree inside a pushed GL matrix. Actions,
 * scheduling and components go to the director's action manager and scheduler and the node's own
 * container, paused or resumed as the node exits or enters.
 */
#include "kite/nodes/KTNode.h"

#include <cmath>
#include <cfloat>

#include "kite/base/KTCreator.h"
#include "kite/actions/KTAction.h"
#include "kite/actions/KTActionManager.h"
#include "kite/base/KTArray.h"
#include "kite/base/KTMacros.h"
#include "kite/director/KTDirector.h"
#include "kite/input/KTTouch.h"
#include "kite/math/GL/matrix.h"
#include "kite/nodes/KTCamera.h"
#include "kite/nodes/KTComponent.h"
#include "kite/nodes/KTComponentContainer.h"
#include "kite/effects/KTGridBase.h"
#include "kite/shaders/KTGLProgram.h"

namespace kite {

namespace {

// Counter stamped on a child each time it is added or reordered, so children with equal z keep the
// order in which they were placed; it starts at 1.
unsigned int s_globalOrderOfArrival = 1;

} // namespace

unsigned int KTNode::getGlobalOrderOfArrival() {
    return s_globalOrderOfArrival;
}

KTNode::KTNode() {
    KTDirector* director = KTDirector::sharedDirector();
    // Both managers come from the director and are retained, so the node keeps them alive until
    // its destructor or a setter releases them.
    m_actionManager = director->getActionManager();
    if (m_actionManager)
        m_actionManager->retain();
    m_scheduler = director->getScheduler();
    if (m_scheduler)
        m_scheduler->retain();
    // The container is created for every node, so the component forwarding methods below never
    // test it for null.
    m_componentContainer = new KTComponentContainer(this);
}

KTNode::~KTNode() {
    unregisterScriptHandler();
    m_updateScriptHandler = 0;

    KT_SAFE_RELEASE_NULL(m_actionManager);
    KT_SAFE_RELEASE_NULL(m_scheduler);
    KT_SAFE_RELEASE_NULL(m_camera);
    KT_SAFE_RELEASE_NULL(m_grid);
    KT_SAFE_RELEASE_NULL(m_shaderProgram);
    KT_SAFE_RELEASE_NULL(m_userObject);

    if (m_componentContainer) {
        // removeAll runs before delete so each component gets onExit and a cleared owner pointer.
        m_componentContainer->removeAll();
        delete m_componentContainer;
        m_componentContainer = nullptr;
    }

    if (m_children && m_children->count() > 0) {
        KTObject* obj = nullptr;
        KTARRAY_FOREACH(m_children, obj) {
            // Children retained elsewhere can outlive this node, so their parent pointers are
            // cleared before the array is released.
            static_cast<KTNode*>(obj)->m_parent = nullptr;
        }
    }
    KT_SAFE_RELEASE(m_children);
}

KTNode* KTNode::create() {
    return ktCreate<KTNode>();
}

bool KTNode::init() {
    return true;
}

// --- z order ---------------------------------------------------------------------------------

void KTNode::setZOrder(int zOrder) {
    // The parent compares the new z with the stored one, so it goes first.
    if (m_parent)
        m_parent->reorderChild(this, zOrder);
    storeZOrder(zOrder);
}

void KTNode::storeZOrder(int zOrder) {
    m_zOrder = zOrder;
}

int KTNode::getZOrder() {
    return m_zOrder;
}

void KTNode::setVertexZ(float vertexZ) {
    m_vertexZ = vertexZ;
}

float KTNode::getVertexZ() {
    return m_vertexZ;
}

// --- transform properties --------------------------------------------------------------------

void KTNode::setScaleX(float scaleX) {
    m_scaleX = scaleX;
    // Both caches go stale together; the inverse is rebuilt from the forward transform the next
    // time it is used.
    m_transformDirty = m_inverseDirty = true;
}

float KTNode::getScaleX() {
    return m_scaleX;
}

void KTNode::setScaleY(float scaleY) {
    m_scaleY = scaleY;
    m_transformDirty = m_inverseDirty = true;
}

float KTNode::getScaleY() {
    return m_scaleY;
}

void KTNode::setScale(float scale) {
    m_scaleX = m_scaleY = scale;
    m_transformDirty = m_inverseDirty = true;
}

float KTNode::getScale() {
    // Returns the x scale only; when x and y scales differ, this is not a single uniform scale.
    return m_scaleX;
}

void KTNode::setScale(float scaleX, float scaleY) {
    m_scaleX = scaleX;
    m_scaleY = scaleY;
    m_transformDirty = m_inverseDirty = true;
}

void KTNode::setPosition(const KTPoint& position) {
    m_position = position;
    m_transformDirty = m_inverseDirty = true;
}

const KTPoint& KTNode::getPosition() {
    return m_position;
}

void KTNode::setPosition(float x, float y) {
    setPosition(KTPoint(x, y));
}

void KTNode::getPosition(float* x, float* y) {
    *x = m_position.x;
    *y = m_position.y;
}

void KTNode::setPositionX(float x) {
    setPosition(KTPoint(x, m_position.y));
}

float KTNode::getPositionX() {
    return m_position.x;
}

void KTNode::setPositionY(float y) {
    setPosition(KTPoint(m_position.x, y));
}

float KTNode::getPositionY() {
    return m_position.y;
}

void KTNode::setSkewX(float skewX) {
    m_skewX = skewX;
    m_transformDirty = m_inverseDirty = true;
}

float KTNode::getSkewX() {
    return m_skewX;
}

void KTNode::setSkewY(float skewY) {
    m_skewY = skewY;
    m_transformDirty = m_inverseDirty = true;
}

float KTNode::getSkewY() {
    return m_skewY;
}

void KTNode::setAnchorPoint(const KTPoint& point) {
    if (!point.equals(m_anchorPoint)) {
        m_anchorPoint = point;
        // The anchor in points is kept in step with the normalised anchor; e.g. anchor (0.5, 0.5)
        // on a 100 by 40 node gives (50, 20).
        m_anchorPointInPoints =
            KTPoint(m_contentSize.width * m_anchorPoint.x, m_contentSize.height * m_anchorPoint.y);
        m_transformDirty = m_inverseDirty = true;
    }
}

const KTPoint& KTNode::getAnchorPoint() {
    return m_anchorPoint;
}

const KTPoint& KTNode::getAnchorPointInPoints() {
    return m_anchorPointInPoints;
}

void KTNode::setContentSize(const KTSize& size) {
    if (!size.equals(m_contentSize)) {
        m_contentSize = size;
        // Resizing also rescales the anchor in points, because the anchor is stored as a fraction
        // of the size.
        m_anchorPointInPoints =
            KTPoint(m_contentSize.width * m_anchorPoint.x, m_contentSize.height * m_anchorPoint.y);
        m_transformDirty = m_inverseDirty = true;
    }
}

const KTSize& KTNode::getContentSize() const {
    return m_contentSize;
}

void KTNode::setVisible(bool visible) {
    m_visible = visible;
}

bool KTNode::isVisible() {
    return m_visible;
}

void KTNode::setRotation(float rotation) {
    // Sets both axes alike; getRotation reports only the x axis.
    m_rotationX = m_rotationY = rotation;
    m_transformDirty = m_inverseDirty = true;
}

float KTNode::getRotation() {
    return m_rotationX;
}

void KTNode::setRotationX(float rotationX) {
    m_rotationX = rotationX;
    m_transformDirty = m_inverseDirty = true;
}

float KTNode::getRotationX() {
    return m_rotationX;
}

void KTNode::setRotationY(float rotationY) {
    m_rotationY = rotationY;
    m_transformDirty = m_inverseDirty = true;
}

float KTNode::getRotationY() {
    return m_rotationY;
}

void KTNode::setOrderOfArrival(unsigned int orderOfArrival) {
    m_orderOfArrival = orderOfArrival;
}

unsigned int KTNode::getOrderOfArrival() {
    return m_orderOfArrival;
}

void KTNode::setGLServerState(int glServerState) {
    m_glServerState = glServerState;
}

int KTNode::getGLServerState() {
    return m_glServerState;
}

void KTNode::ignoreAnchorPointForPosition(bool ignore) {
    if (ignore != m_ignoreAnchorPointForPosition) {
        m_ignoreAnchorPointForPosition = ignore;
        m_transformDirty = m_inverseDirty = true;
    }
}

bool KTNode::isIgnoreAnchorPointForPosition() {
    return m_ignoreAnchorPointForPosition;
}

// --- grid, tag, user data, shader, camera ----------------------------------------------------

KTGridBase* KTNode::getGrid() {
    return m_grid;
}

void KTNode::setGrid(KTGridBase* grid) {
    // Retaining the new value before releasing the old one means setting the same object again
    // does not free it in between.
    KT_SAFE_RETAIN(grid);
    KT_SAFE_RELEASE(m_grid);
    m_grid = grid;
}

int KTNode::getTag() const {
    return m_tag;
}

void KTNode::setTag(int tag) {
    m_tag = tag;
}

void* KTNode::getUserData() {
    return m_userData;
}

void KTNode::setUserData(void* userData) {
    m_userData = userData;
}

KTObject* KTNode::getUserObject() {
    return m_userObject;
}

void KTNode::setUserObject(KTObject* userObject) {
    KT_SAFE_RETAIN(userObject);
    KT_SAFE_RELEASE(m_userObject);
    m_userObject = userObject;
}

KTGLProgram* KTNode::getShaderProgram() {
    return m_shaderProgram;
}

void KTNode::setShaderProgram(KTGLProgram* shaderProgram) {
    KT_SAFE_RETAIN(shaderProgram);
    KT_SAFE_RELEASE(m_shaderProgram);
    m_shaderProgram = shaderProgram;
}

KTCamera* KTNode::getCamera() {
    if (!m_camera)
        m_camera = new KTCamera();
    return m_camera;
}

bool KTNode::isRunning() {
    return m_running;
}

void KTNode::registerScriptHandler(int handler) {
    unregisterScriptHandler();
    m_scriptHandler = handler;
}

void KTNode::unregisterScriptHandler() {
    m_scriptHandler = 0;
}

// --- children --------------------------------------------------------------------------------

void KTNode::childrenAlloc() {
    // Allocated on the first add, so a node that never has children never holds an array.
    m_children = new KTArray(4);
}

void KTNode::addChild(KTNode* child) {
    // Keeps the child's own z order and tag.
    addChild(child, child->m_zOrder, child->m_tag);
}

void KTNode::addChild(KTNode* child, int zOrder) {
    addChild(child, zOrder, child->m_tag);
}

void KTNode::addChild(KTNode* child, int zOrder, int tag) {
    if (!m_children)
        childrenAlloc();
    // The child is only appended and marked dirty; sorting waits until the next visit.
    insertChild(child, zOrder);
    child->m_tag = tag;
    child->setParent(this);
    // A fresh arrival number breaks ties among equal z orders in favour of children added earlier.
    child->setOrderOfArrival(s_globalOrderOfArrival++);
    // A child joining a running parent is entered at once, transition-finished step included,
    // rather than waiting for a later onEnter.
    if (m_running) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void KTNode::insertChild(KTNode* child, int zOrder) {
    m_reorderChildDirty = true;
    m_children->addObject(child);
    child->storeZOrder(zOrder);
}

KTNode* KTNode::getChildByTag(int tag) {
    if (m_children && m_children->count() > 0) {
        KTObject* obj = nullptr;
        KTARRAY_FOREACH(m_children, obj) {
            KTNode* node = static_cast<KTNode*>(obj);
            if (node->m_tag == tag)
                return node;
        }
    }
    return nullptr;
}

KTArray* KTNode::getChildren() {
    return m_children;
}

unsigned int KTNode::getChildrenCount() const {
    return m_children ? m_children->count() : 0u;
}

void KTNode::setParent(KTNode* parent) {
    m_parent = parent;
}

KTNode* KTNode::getParent() {
    return m_parent;
}

void KTNode::removeFromParent() {
    removeFromParentAndCleanup(true);
}

void KTNode::removeFromParentAndCleanup(bool cleanup) {
    if (m_parent)
        m_parent->removeChild(this, cleanup);
}

void KTNode::removeChild(KTNode* child) {
    removeChild(child, true);
}

void KTNode::removeChild(KTNode* child, bool cleanup) {
    if (!m_children || !child)
        return;
    // A node that is not a child of this one is ignored.
    if (m_children->containsObject(child))
        detachChild(child, cleanup);
}

void KTNode::detachChild(KTNode* child, bool doCleanup) {
    // A child removed from a running parent is told it leaves before it is cleaned up.
    if (m_running) {
        // Exit and cleanup run while the child is still in the array; it is removed last, after
        // every call on it.
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (doCleanup)
        child->cleanup();
    child->setParent(nullptr);
    m_children->removeObject(child, true);
}

void KTNode::removeChildByTag(int tag) {
    removeChildByTag(tag, true);
}

void KTNode::removeChildByTag(int tag, bool cleanup) {
    KTNode* child = getChildByTag(tag);
    if (child)
        removeChild(child, cleanup);
}

void KTNode::removeAllChildren() {
    removeAllChildrenWithCleanup(true);
}

void KTNode::removeAllChildrenWithCleanup(bool doCleanup) {
    if (m_children && m_children->count() > 0) {
        KTObject* obj = nullptr;
        // The same steps as detachChild, applied to each child, but the array is emptied once at
        // the end instead of one removal per child.
        KTARRAY_FOREACH(m_children, obj) {
            KTNode* child = static_cast<KTNode*>(obj);
            if (m_running) {
                child->onExitTransitionDidStart();
                child->onExit();
            }
            if (doCleanup)
                child->cleanup();
            child->setParent(nullptr);
        }
        m_children->removeAllObjects();
    }
}

void KTNode::reorderChild(KTNode* child, int zOrder) {
    // Unlike insertChild, a reorder also stamps a fresh arrival number, so the child sorts after
    // others already at that z.
    m_reorderChildDirty = true;
    child->setOrderOfArrival(s_globalOrderOfArrival++);
    child->storeZOrder(zOrder);
}

void KTNode::sortAllChildren() {
    if (!m_reorderChildDirty)
        return;
    if (m_children) {
        // Reads the array's raw storage and sorts it in place.
        unsigned int length = m_children->data->count;
        KTObject** items = m_children->data->items;
        // Insertion sort: stable, and cheap on the nearly sorted arrays adding produces.
        for (unsigned int i = 1; i < length; ++i) {
            KTNode* tmp = static_cast<KTNode*>(items[i]);
            int j = static_cast<int>(i) - 1;
            while (j >= 0) {
                KTNode* prev = static_cast<KTNode*>(items[j]);
                // The sort key is z order, then arrival; e.g. children with (z, arrival) (1, 5),
                // (0, 7), (0, 3) end as (0, 3), (0, 7), (1, 5).
                bool greater = prev->m_zOrder > tmp->m_zOrder ||
                               (prev->m_zOrder == tmp->m_zOrder &&
                                prev->m_orderOfArrival > tmp->m_orderOfArrival);
                if (!greater)
                    break;
                items[j + 1] = items[j];
                --j;
            }
            items[j + 1] = tmp;
        }
    }
    m_reorderChildDirty = false;
}

// --- lifecycle -------------------------------------------------------------------------------

void KTNode::onEnter() {
    m_running = true;
    if (m_children && m_children->count() > 0) {
        KTObject* obj = nullptr;
        KTARRAY_FOREACH(m_children, obj) {
            KTNode* child = static_cast<KTNode*>(obj);
            // Children already running are skipped, so entering a partly entered subtree does not
            // enter them twice.
            if (!child->isRunning())
                child->onEnter();
        }
    }
    // Selectors and actions added while the node was not running were registered paused; resuming
    // here starts them.
    resumeSchedulerAndActions();
}

void KTNode::onEnterTransitionDidFinish() {
    if (m_children && m_children->count() > 0) {
        KTObject* obj = nullptr;
        KTARRAY_FOREACH(m_children, obj) {
            static_cast<KTNode*>(obj)->onEnterTransitionDidFinish();
        }
    }
}

void KTNode::onExitTransitionDidStart() {
    if (m_children && m_children->count() > 0) {
        KTObject* obj = nullptr;
        KTARRAY_FOREACH(m_children, obj) {
            static_cast<KTNode*>(obj)->onExitTransitionDidStart();
        }
    }
}

void KTNode::onExit() {
    // Pauses this node's work before clearing the running flag and exiting the children, the
    // reverse order of onEnter.
    pauseSchedulerAndActions();
    m_running = false;
    if (m_children && m_children->count() > 0) {
        KTObject* obj = nullptr;
        KTARRAY_FOREACH(m_children, obj) {
            static_cast<KTNode*>(obj)->onExit();
        }
    }
}

void KTNode::cleanup() {
    // Stops actions and selectors for the whole subtree but leaves the children attached.
    stopAllActions();
    unscheduleAllSelectors();
    if (m_children && m_children->count() > 0) {
        KTObject* obj = nullptr;
        KTARRAY_FOREACH(m_children, obj) {
            static_cast<KTNode*>(obj)->cleanup();
        }
    }
}

// --- drawing ---------------------------------------------------------------------------------

void KTNode::draw() {}

void KTNode::visit() {
    if (!m_visible)
        return;
    // The push here and the pop at the end keep this node's transform out of its siblings'
    // drawing.
    mxGLPushMatrix();

    bool gridActive = m_grid && m_grid->isActive();
    if (gridActive)
        m_grid->beforeDraw();

    transform();

    if (m_children && m_children->count() > 0) {
        // Sorting first makes the split below valid, since the negative-z children are then all at
        // the front.
        sortAllChildren();
        unsigned int i = 0;
        // Children below zero first, then this node, then the rest.
        for (; i < m_children->count(); ++i) {
            KTNode* child = static_cast<KTNode*>(m_children->data->items[i]);
            // A null entry ends the first loop; the second loop skips nulls.
            if (!child || child->m_zOrder >= 0)
                break;
            child->visit();
        }
        draw();
        for (; i < m_children->count(); ++i) {
            KTNode* child = static_cast<KTNode*>(m_children->data->items[i]);
            if (child)
                child->visit();
        }
    } else {
        draw();
    }

    // After drawing, zeroing the arrival number makes older siblings tie at 0 and keep their
    // sorted places, while any child added or reordered later carries a higher number and sorts
    // after them.
    m_orderOfArrival = 0;

    if (m_grid && m_grid->isActive())
        m_grid->afterDraw(this);

    mxGLPopMatrix();
}

void KTNode::transformAncestors() {
    if (m_parent) {
        // The recursion reaches the root first, so the matrices are multiplied from the root down
        // to this node's parent.
        m_parent->transformAncestors();
        m_parent->transform();
    }
}

void KTNode::transform() {
    mxMat4 transform4x4;
    KTAffineTransform tmp = nodeToParentTransform();
    KTAffineTransformToGL(tmp, transform4x4.mat);
    // In GL's column-major 4x4 layout, element 14 is the z translation, so vertexZ moves the node
    // in depth.
    transform4x4.mat[14] = m_vertexZ;
    mxGLMultMatrix(&transform4x4);

    // The camera is skipped while a grid is active; the translations make it pivot on the anchor
    // point rather than the node's origin.
    if (m_camera && !(m_grid && m_grid->isActive())) {
        bool translate = m_anchorPointInPoints.x != 0.0f || m_anchorPointInPoints.y != 0.0f;
        if (translate)
            mxGLTranslatef(m_anchorPointInPoints.x, m_anchorPointInPoints.y, 0);
        m_camera->locate();
        if (translate)
            mxGLTranslatef(-m_anchorPointInPoints.x, -m_anchorPointInPoints.y, 0);
    }
}

KTRect KTNode::boundingBox() {
    KTRect rect(0, 0, m_contentSize.width, m_contentSize.height);
    // The content rectangle mapped into the parent's space.
    return KTRectApplyAffineTransform(rect, nodeToParentTransform());
}

// --- actions ---------------------------------------------------------------------------------

void KTNode::setActionManager(KTActionManager* actionManager) {
    if (actionManager != m_actionManager) {
        // Actions are stopped on the old manager before the swap, so none stay registered with a
        // manager the node no longer uses.
        stopAllActions();
        KT_SAFE_RETAIN(actionManager);
        KT_SAFE_RELEASE(m_actionManager);
        m_actionManager = actionManager;
    }
}

KTActionManager* KTNode::getActionManager() {
    return m_actionManager;
}

KTAction* KTNode::runAction(KTAction* action) {
    // The action starts paused when the node is not running, and onEnter resumes it.
    m_actionManager->addAction(action, this, !m_running);
    return action;
}

void KTNode::stopAllActions() {
    if (m_actionManager)
        m_actionManager->removeAllActionsFromTarget(this);
}

void KTNode::stopAction(KTAction* action) {
    m_actionManager->removeAction(action);
}

void KTNode::stopActionByTag(int tag) {
    m_actionManager->removeActionByTag(tag, this);
}

KTAction* KTNode::getActionByTag(int tag) {
    return m_actionManager->getActionByTag(tag, this);
}

unsigned int KTNode::numberOfRunningActions() {
    return m_actionManager->numberOfRunningActionsInTarget(this);
}

// --- scheduling ------------------------------------------------------------------------------

void KTNode::setScheduler(KTScheduler* scheduler) {
    if (scheduler != m_scheduler) {
        // As in setActionManager, selectors are unscheduled on the old scheduler before it is
        // replaced.
        unscheduleAllSelectors();
        KT_SAFE_RETAIN(scheduler);
        KT_SAFE_RELEASE(m_scheduler);
        m_scheduler = scheduler;
    }
}

KTScheduler* KTNode::getScheduler() {
    return m_scheduler;
}

bool KTNode::isScheduled(SEL_SCHEDULE selector) {
    return m_scheduler && m_scheduler->isScheduled(selector, this);
}

void KTNode::scheduleUpdate() {
    scheduleUpdateWithPriority(0);
}

void KTNode::scheduleUpdateWithPriority(int priority) {
    // The update starts paused while the node is not running.
    m_scheduler->scheduleUpdateForTarget(this, priority, !m_running);
}

void KTNode::unscheduleUpdate() {
    if (m_scheduler)
        m_scheduler->unscheduleUpdateForTarget(this);
    m_updateScriptHandler = 0;
}

void KTNode::schedule(SEL_SCHEDULE selector) {
    schedule(selector, 0.0f, kKTRepeatForever, 0.0f);
}

void KTNode::schedule(SEL_SCHEDULE selector, float interval) {
    schedule(selector, interval, kKTRepeatForever, 0.0f);
}

void KTNode::schedule(SEL_SCHEDULE selector, float interval, unsigned int repeat, float delay) {
    if (!selector)
        return;
    m_scheduler->scheduleSelector(selector, this, interval, repeat, delay, !m_running);
}

void KTNode::scheduleOnce(SEL_SCHEDULE selector, float delay) {
    schedule(selector, 0.0f, 0, delay);
}

void KTNode::unschedule(SEL_SCHEDULE selector) {
    if (!selector)
        return;
    m_scheduler->unscheduleSelector(selector, this);
}

void KTNode::unscheduleAllSelectors() {
    if (m_scheduler)
        m_scheduler->unscheduleAllForTarget(this);
}

void KTNode::resumeSchedulerAndActions() {
    if (m_scheduler)
        m_scheduler->resumeTarget(this);
    if (m_actionManager)
        m_actionManager->resumeTarget(this);
}

void KTNode::pauseSchedulerAndActions() {
    if (m_scheduler)
        m_scheduler->pauseTarget(this);
    if (m_actionManager)
        m_actionManager->pauseTarget(this);
}

void KTNode::update(float dt) {
    // Components are updated from the node's own update, which the container schedules when the
    // first component is added.
    if (m_componentContainer && !m_componentContainer->isEmpty())
        m_componentContainer->visit(dt);
}

// --- transforms ------------------------------------------------------------------------------

void KTNode::updateTransform() {
    if (m_children && m_children->count() > 0) {
        KTObject* obj = nullptr;
        KTARRAY_FOREACH(m_children, obj) {
            static_cast<KTNode*>(obj)->updateTransform();
        }
    }
}

KTAffineTransform KTNode::nodeToParentTransform() {
    if (m_transformDirty) {
        float x = m_position.x;
        float y = m_position.y;
        // The anchor offset added here is cancelled by the anchor subtraction below, so an
        // unscaled, unrotated node's origin lands exactly on its position.
        if (m_ignoreAnchorPointForPosition) {
            x += m_anchorPointInPoints.x;
            y += m_anchorPointInPoints.y;
        }

        float cx = 1, sx = 0, cy = 1, sy = 0;
        if (m_rotationX != 0.0f || m_rotationY != 0.0f) {
            // The angles are negated, so a positive rotation turns the node the opposite way to a
            // positive radian angle.
            float radiansX = -KT_DEGREES_TO_RADIANS(m_rotationX);
            float radiansY = -KT_DEGREES_TO_RADIANS(m_rotationY);
            cx = cosf(radiansX);
            sx = sinf(radiansX);
            cy = cosf(radiansY);
            sy = sinf(radiansY);
        }

        bool needsSkew = m_skewX != 0.0f || m_skewY != 0.0f;
        bool hasAnchor = !m_anchorPointInPoints.equals(KTPoint(0, 0));

        // Without skew the anchor offset folds into the translation.
        if (!needsSkew && hasAnchor) {
            // Applies the scaled, rotated anchor offset; e.g. no rotation, scale 2 and anchor (50,
            // 20) move the translation by (-100, -40).
            x += cy * -m_anchorPointInPoints.x * m_scaleX +
                 -sx * -m_anchorPointInPoints.y * m_scaleY;
            y +=
                sy * -m_anchorPointInPoints.x * m_scaleX + cx * -m_anchorPointInPoints.y * m_scaleY;
        }

        // The fields are a, b, c, d, tx, ty; separate x and y rotations let the two axes turn by
        // different angles.
        m_transform =
            KTAffineTransform{cy * m_scaleX, sy * m_scaleX, -sx * m_scaleY, cx * m_scaleY, x, y};

        if (needsSkew) {
            float kx = tanf(KT_DEGREES_TO_RADIANS(m_skewX));
            float ky = tanf(KT_DEGREES_TO_RADIANS(m_skewY));
            KTAffineTransform t = m_transform;
            // Skew is applied after rotation and scale, and the anchor offset is then subtracted
            // using the skewed matrix, because with skew it could not be folded into the
            // translation earlier.
            m_transform.a = t.a + ky * t.c;
            m_transform.b = t.b + ky * t.d;
            m_transform.c = kx * t.a + t.c;
            m_transform.d = kx * t.b + t.d;
            if (hasAnchor) {
                m_transform.tx = m_transform.tx - m_anchorPointInPoints.x * m_transform.a -
                                 m_anchorPointInPoints.y * m_transform.c;
                m_transform.ty = m_transform.ty - m_anchorPointInPoints.x * m_transform.b -
                                 m_anchorPointInPoints.y * m_transform.d;
            }
        }

        if (m_additionalTransformDirty) {
            // The additional transform is concatenated onto the freshly built one.
            m_transform = KTAffineTransformConcat(m_transform, m_additionalTransform);
            m_additionalTransformDirty = false;
        }
        m_transformDirty = false;
    }
    return m_transform;
}

void KTNode::setAdditionalTransform(const KTAffineTransform& additionalTransform) {
    m_additionalTransform = additionalTransform;
    m_transformDirty = m_inverseDirty = true;
    m_additionalTransformDirty = true;
}

KTAffineTransform KTNode::parentToNodeTransform() {
    if (m_inverseDirty) {
        // The inverse has its own flag, which every transform setter raises along with the forward
        // flag.
        m_inverse = KTAffineTransformInvert(nodeToParentTransform());
        m_inverseDirty = false;
    }
    return m_inverse;
}

KTAffineTransform KTNode::nodeToWorldTransform() {
    KTAffineTransform t = nodeToParentTransform();
    // Walks up to the root, appending each ancestor's transform; a node under parent P under root
    // R gets node, then P, then R.
    for (KTNode* p = m_parent; p; p = p->getParent())
        t = KTAffineTransformConcat(t, p->nodeToParentTransform());
    return t;
}

KTAffineTransform KTNode::worldToNodeTransform() {
    // Not cached: the world transform and its inverse are recomputed on every call.
    return KTAffineTransformInvert(nodeToWorldTransform());
}

KTPoint KTNode::convertToNodeSpace(const KTPoint& worldPoint) {
    return KTPointApplyAffineTransform(worldPoint, worldToNodeTransform());
}

KTPoint KTNode::convertToWorldSpace(const KTPoint& nodePoint) {
    return KTPointApplyAffineTransform(nodePoint, nodeToWorldTransform());
}

KTPoint KTNode::convertToNodeSpaceAR(const KTPoint& worldPoint) {
    // The AR variants measure from the anchor point instead of the node's origin.
    return convertToNodeSpace(worldPoint) - m_anchorPointInPoints;
}

KTPoint KTNode::convertToWorldSpaceAR(const KTPoint& nodePoint) {
    return convertToWorldSpace(nodePoint + m_anchorPointInPoints);
}

KTPoint KTNode::convertTouchToNodeSpace(KTTouch* touch) {
    return convertToNodeSpace(touch->getLocation());
}

KTPoint KTNode::convertTouchToNodeSpaceAR(KTTouch* touch) {
    return convertToNodeSpaceAR(touch->getLocation());
}

// --- components ------------------------------------------------------------------------------

KTComponent* KTNode::getComponent(const char* name) const {
    return m_componentContainer->get(name);
}

bool KTNode::addComponent(KTComponent* component) {
    // A component whose name is already present is rejected and false is returned; the first add
    // also schedules this node's update.
    return m_componentContainer->add(component);
}

bool KTNode::removeComponent(const char* name) {
    return m_componentContainer->remove(name);
}

bool KTNode::removeComponent(KTComponent* component) {
    return m_componentContainer->remove(component);
}

void KTNode::removeAllComponents() {
    m_componentContainer->removeAll();
}

} // namespace kite
