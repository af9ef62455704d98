/*
 * Declares the node type that every scene element builds on: plain transform properties, a child
 * list with tags and z order, lifecycle hooks, drawing entry points, and thin methods onto a
 * scheduler and an action manager. Collaborators are held as raw pointers to forward-declared
 * classes, so this header includes only the geometry, transform, object and scheduler definitions.
 * A newly constructed node has unit scale, zero rotation and skew, identity transforms and an
 * invalid tag. It also has no parent, children, camera, grid, scheduler or action manager until
 * something sets them.
 */
#pragma once

#include <cstdint>

#include "kite/base/KTAffineTransform.h"
#include "kite/base/KTGeometry.h"
#include "kite/base/KTObject.h"
#include "kite/scheduler/KTScheduler.h"

namespace kite {

// Only pointers to these classes appear below, so forward declarations are enough, and their
// headers stay out of every file that includes this one.
class KTAction;
class KTActionManager;
class KTArray;
class KTCamera;
class KTComponent;
class KTComponentContainer;
class KTGLProgram;
class KTGridBase;
class KTTouch;

// Tag of a node without tag.
constexpr int kKTNodeTagInvalid = -1;

// Element of the scene graph: a transform relative to its parent, retained children sorted by
// z order, enter/exit notifications and forwarding onto the scheduler and the action manager.
class KTNode : public KTObject {
public:
    KTNode();
    ~KTNode() override;

    // Static factory paired with the virtual init below; subclasses override init and report
    // failure through its bool result, as KTNodeRGBA::init does when the base init fails.
    static KTNode* create();
    virtual bool init();

    // Z order and vertex z
    virtual void setZOrder(int zOrder);
    virtual void storeZOrder(int zOrder);
    virtual int getZOrder();
    virtual void setVertexZ(float vertexZ);
    virtual float getVertexZ();

    // Transform properties
    virtual void setScaleX(float scaleX);
    virtual float getScaleX();
    virtual void setScaleY(float scaleY);
    virtual float getScaleY();
    virtual void setScale(float scale);
    virtual float getScale();
    virtual void setScale(float scaleX, float scaleY);
    virtual void setPosition(const KTPoint& position);
    virtual const KTPoint& getPosition();
    virtual void setPosition(float x, float y);
    virtual void getPosition(float* x, float* y);
    virtual void setPositionX(float x);
    virtual float getPositionX();
    virtual void setPositionY(float y);
    virtual float getPositionY();
    virtual void setSkewX(float skewX);
    virtual float getSkewX();
    virtual void setSkewY(float skewY);
    virtual float getSkewY();
    virtual void setAnchorPoint(const KTPoint& anchorPoint);
    virtual const KTPoint& getAnchorPoint();
    virtual const KTPoint& getAnchorPointInPoints();
    virtual void setContentSize(const KTSize& contentSize);
    virtual const KTSize& getContentSize() const;
    virtual void setVisible(bool visible);
    virtual bool isVisible();
    virtual void setRotation(float rotation);
    virtual float getRotation();
    virtual void setRotationX(float rotationX);
    virtual float getRotationX();
    virtual void setRotationY(float rotationY);
    virtual float getRotationY();
    virtual void setOrderOfArrival(unsigned int orderOfArrival);
    virtual unsigned int getOrderOfArrival();
    virtual void setGLServerState(int glServerState);
    virtual int getGLServerState();
    virtual void ignoreAnchorPointForPosition(bool ignore);
    virtual bool isIgnoreAnchorPointForPosition();

    // Children
    virtual void addChild(KTNode* child);
    virtual void addChild(KTNode* child, int zOrder);
    virtual void addChild(KTNode* child, int zOrder, int tag);
    virtual KTNode* getChildByTag(int tag);
    virtual KTArray* getChildren();
    virtual unsigned int getChildrenCount() const;
    virtual void setParent(KTNode* parent);
    virtual KTNode* getParent();
    virtual void removeFromParent();
    virtual void removeFromParentAndCleanup(bool cleanup);
    virtual void removeChild(KTNode* child);
    virtual void removeChild(KTNode* child, bool cleanup);
    virtual void removeChildByTag(int tag);
    virtual void removeChildByTag(int tag, bool cleanup);
    virtual void removeAllChildren();
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    virtual void reorderChild(KTNode* child, int zOrder);
    virtual void sortAllChildren();

    // Grid, tag, user data, shader, camera
    virtual KTGridBase* getGrid();
    virtual void setGrid(KTGridBase* grid);
    virtual int getTag() const;
    virtual void setTag(int tag);
    virtual void* getUserData();
    virtual void setUserData(void* userData);
    virtual KTObject* getUserObject();
    virtual void setUserObject(KTObject* userObject);
    virtual KTGLProgram* getShaderProgram();
    virtual void setShaderProgram(KTGLProgram* shaderProgram);
    virtual KTCamera* getCamera();
    virtual bool isRunning();

    // Script hooks: no script engine is ever installed, so they only store ids.
    virtual void registerScriptHandler(int handler);
    virtual void unregisterScriptHandler();
    int getScriptHandler() const { return m_scriptHandler; }

    // Lifecycle
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExit();
    virtual void onExitTransitionDidStart();
    virtual void cleanup();

    // Drawing
    virtual void draw();
    virtual void visit();
    void transform();
    void transformAncestors();
    KTRect boundingBox();

    // Actions
    virtual void setActionManager(KTActionManager* actionManager);
    virtual KTActionManager* getActionManager();
    KTAction* runAction(KTAction* action);
    void stopAllActions();
    void stopAction(KTAction* action);
    void stopActionByTag(int tag);
    KTAction* getActionByTag(int tag);
    unsigned int numberOfRunningActions();

    // Scheduling
    virtual void setScheduler(KTScheduler* scheduler);
    virtual KTScheduler* getScheduler();
    bool isScheduled(SEL_SCHEDULE selector);
    void scheduleUpdate();
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    void schedule(SEL_SCHEDULE selector);
    void schedule(SEL_SCHEDULE selector, float interval);
    void schedule(SEL_SCHEDULE selector, float interval, unsigned int repeat, float delay);
    void scheduleOnce(SEL_SCHEDULE selector, float delay);
    void unschedule(SEL_SCHEDULE selector);
    void unscheduleAllSelectors();
    void resumeSchedulerAndActions();
    void pauseSchedulerAndActions();
    void update(float dt) override;

    // Transforms
    virtual void updateTransform();
    virtual KTAffineTransform nodeToParentTransform();
    virtual KTAffineTransform parentToNodeTransform();
    virtual KTAffineTransform nodeToWorldTransform();
    virtual KTAffineTransform worldToNodeTransform();
    // The additional transform has its own dirty flag, m_additionalTransformDirty, which, unlike
    // the flags of the other two transforms, starts false.
    void setAdditionalTransform(const KTAffineTransform& additionalTransform);

    KTPoint convertToNodeSpace(const KTPoint& worldPoint);
    KTPoint convertToWorldSpace(const KTPoint& nodePoint);
    KTPoint convertToNodeSpaceAR(const KTPoint& worldPoint);
    KTPoint convertToWorldSpaceAR(const KTPoint& nodePoint);
    KTPoint convertTouchToNodeSpace(KTTouch* touch);
    KTPoint convertTouchToNodeSpaceAR(KTTouch* touch);

    // Components
    virtual KTComponent* getComponent(const char* name) const;
    virtual bool addComponent(KTComponent* component);
    virtual bool removeComponent(const char* name);
    virtual bool removeComponent(KTComponent* component);
    virtual void removeAllComponents();

    // The process-wide counter that orders siblings of equal z order.
    static unsigned int getGlobalOrderOfArrival();

protected:
    void childrenAlloc();
    void detachChild(KTNode* child, bool cleanup);
    void insertChild(KTNode* child, int zOrder);

    // Rotation is kept only as separate X and Y angles; there is no single rotation field behind
    // setRotation and getRotation.
    float m_rotationX = 0.0f;
    float m_rotationY = 0.0f;
    // Scales start at 1 and vertex z at 0, so, with zero skew and rotation, a new node carries no
    // scaling or offset of its own.
    float m_scaleX = 1.0f;
    float m_scaleY = 1.0f;
    float m_vertexZ = 0.0f;
    KTPoint m_position;
    float m_skewX = 0.0f;
    float m_skewY = 0.0f;
    // The anchor point is stored twice, once as set and once in points, and each form has its own
    // getter; both start as default-constructed KTPoint values.
    KTPoint m_anchorPointInPoints;
    KTPoint m_anchorPoint;
    KTSize m_contentSize;
    // All three transforms start as the identity; m_transformDirty and m_inverseDirty start true,
    // so the node transform and its inverse begin flagged as needing recomputation.
    KTAffineTransform m_additionalTransform = KTAffineTransformIdentity;
    KTAffineTransform m_transform = KTAffineTransformIdentity;
    KTAffineTransform m_inverse = KTAffineTransformIdentity;
    KTCamera* m_camera = nullptr;
    KTGridBase* m_grid = nullptr;
    int m_zOrder = 0;
    KTArray* m_children = nullptr;
    // A new node has no child array and no parent.
    KTNode* m_parent = nullptr;
    // An untagged node holds kKTNodeTagInvalid, so -1 is the value that marks a node as having no
    // tag.
    int m_tag = kKTNodeTagInvalid;
    // Opaque caller data: a raw void pointer and a KTObject pointer, both null until set through
    // setUserData and setUserObject.
    void* m_userData = nullptr;
    KTObject* m_userObject = nullptr;
    KTGLProgram* m_shaderProgram = nullptr;
    int m_glServerState = 0;
    // Breaks ties among siblings that share a z order, measured against getGlobalOrderOfArrival;
    // it starts at 0.
    unsigned int m_orderOfArrival = 0;
    // Both start null and are installed through setScheduler and setActionManager.
    KTScheduler* m_scheduler = nullptr;
    KTActionManager* m_actionManager = nullptr;
    bool m_running = false;
    bool m_transformDirty = true;
    bool m_inverseDirty = true;
    bool m_additionalTransformDirty = false;
    bool m_visible = true;
    bool m_ignoreAnchorPointForPosition = false;
    bool m_reorderChildDirty = false;
    // All three script fields start at 0; getScriptHandler returns m_scriptHandler directly.
    int m_scriptHandler = 0;
    int m_updateScriptHandler = 0;
    int m_scriptType = 0;
    // Components live in a separate container that starts null; the component methods above look
    // one up either by name or by pointer.
    KTComponentContainer* m_componentContainer = nullptr;
};

} // namespace kite
