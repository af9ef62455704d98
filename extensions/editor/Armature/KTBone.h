/*
 * Declares an armature bone node that keeps its own transform and blend dirty flags, a cached
 * transform read back through getNodeToArmatureTransform, and links to its armature, an optional
 * child armature, a display manager and a tween. The bone's tween writes interpolated pose values
 * into the frame data returned by getTweenData and marks the bone transform dirty. The armature
 * animation reaches each bone's tween, display manager and child armature through these accessors
 * when it starts or rescales a movement.
 */
#pragma once

#include <string>

#include "kite/nodes/KTNodeRGBA.h"
#include "kite/shaders/KTTypes.h"

namespace kite::extension {

class KTArmature;
class KTBaseData;
class KTBoneData;
class KTDisplayManager;
class KTFrameData;
class KTTween;

// One bone of an armature: its animated pose, its place in the bone tree and its displays.
// Child bones live in the node's child array but their node parent is the armature.
class KTBone : public KTNodeRGBA {
public:
    static KTBone* create(const char* name = nullptr);
    KTBone();
    ~KTBone() override;

    // Forwards to the named overload with a null name, so both creation paths run the same setup.
    bool init() override { return init(nullptr); }
    virtual bool init(const char* name);

    virtual void setTransformDirty(bool dirty) { m_boneTransformDirty = dirty; }
    virtual bool isTransformDirty() { return m_boneTransformDirty; }
    virtual void setBlendFunc(const ktBlendFunc& blendFunc);
    virtual ktBlendFunc getBlendFunc() { return m_blendFunc; }
    virtual void setBlendDirty(bool dirty) { m_blendDirty = dirty; }
    virtual bool isBlendDirty() { return m_blendDirty; }
    // Returns the cached m_worldTransform by value, so callers cannot change the bone through it.
    virtual KTAffineTransform getNodeToArmatureTransform() { return m_worldTransform; }
    virtual KTArray* getColliderBodyList();
    virtual KTBoneData* getBoneData() { return m_boneData; }
    virtual void setBoneData(KTBoneData* boneData);
    virtual KTArmature* getArmature() { return m_armature; }
    virtual void setArmature(KTArmature* armature);
    virtual KTArmature* getChildArmature() { return m_childArmature; }
    virtual void setChildArmature(KTArmature* armature);
    virtual KTDisplayManager* getDisplayManager() { return m_displayManager; }
    virtual void setDisplayManager(KTDisplayManager* manager);
    virtual bool isIgnoreMovementBoneData() { return m_ignoreMovementBoneData; }
    virtual void setIgnoreMovementBoneData(bool ignore) { m_ignoreMovementBoneData = ignore; }
    virtual void applyParentTransform(KTBone* parent);
    // The frame data the bone's tween writes each pose into; KTTween::init sets its displayIndex
    // to -1.
    virtual KTFrameData* getTweenData() { return m_tweenData; }
    virtual std::string getName() const { return m_name; }
    // A null name is stored as an empty string, so getName never has to handle null.
    virtual void setName(const char* name) { m_name = name ? name : ""; }
    virtual KTBaseData* getWorldInfo() { return m_worldInfo; }

    // The child bones (not node children: their node parent is the armature).
    KTArray* getChildren() override { return m_childBones; }

    void update(float dt) override;
    void setZOrder(int zOrder) override;
    KTAffineTransform nodeToWorldTransform() override;
    void setOpacity(unsigned char opacity) override;
    void updateDisplayedOpacity(unsigned char parentOpacity) override;
    void setColor(const ktColor3B& color) override;
    void updateDisplayedColor(const ktColor3B& parentColor) override;

    void addChildBone(KTBone* child);
    void removeChildBone(KTBone* bone, bool recursion);
    void removeFromParent(bool recursion);
    using KTNode::removeFromParent;
    void setParentBone(KTBone* parent) { m_parentBone = parent; }
    KTBone* getParentBone() { return m_parentBone; }
    KTTween* getTween() { return m_tween; }
    void updateZOrder();
    void updateColor();
    // Display management goes through the display manager; KTTween::arriveKeyFrame also switches
    // displays through it at each key frame.
    void addDisplay(KTNode* display, int index);
    void changeDisplayByIndex(int index, bool force);
    KTNode* getDisplayRenderNode();
    int getDisplayRenderNodeType();
    float getDataVersion() const { return m_dataVersion; }

private:
    KTBoneData* m_boneData = nullptr;
    // Separate from the node child array, which is why getChildren is overridden to return this
    // list.
    KTArray* m_childBones = nullptr;
    KTArmature* m_armature = nullptr;
    KTArmature* m_childArmature = nullptr;
    KTDisplayManager* m_displayManager = nullptr;
    // When set, a movement with no track for this bone leaves its display and tween as they are
    // instead of hiding and stopping them.
    bool m_ignoreMovementBoneData = false;
    KTTween* m_tween = nullptr;
    KTFrameData* m_tweenData = nullptr;
    std::string m_name;
    KTBone* m_parentBone = nullptr;
    // Starts true, so a new bone counts as needing its transform computed.
    bool m_boneTransformDirty = true;
    KTAffineTransform m_worldTransform = KTAffineTransformIdentity;
    KTBaseData* m_worldInfo = nullptr;
    KTBone* m_armatureParentBone = nullptr;
    float m_dataVersion = 0.0f;
    // Replaced by each key frame's blend function when the tween reaches that key frame.
    ktBlendFunc m_blendFunc = kKTBlendFuncPremultiplied;
    bool m_blendDirty = false;
};

} // namespace kite::extension
