#pragma once

#include <string>

#include "kite/nodes/KTBlendProtocol.h"
#include "kite/nodes/KTNodeRGBA.h"

namespace kite {
class KTDictionary;
class KTTexture2D;
class KTTextureAtlas;
} // namespace kite

namespace kite::extension {

class KTArmatureAnimation;
class KTArmatureData;
class KTBone;

// A node showing an editor-exported skeleton: a tree of bones posed by the animation player.
// It draws every bone's display itself, sprite displays batched per texture atlas; bones are
// node children only for z ordering and are never visited.
class KTArmature : public KTNodeRGBA, public KTBlendProtocol {
public:
    // Null (with a log line) when the name is not registered with the data manager.
    static KTArmature* create(const char* name);
    static KTArmature* create(const char* name, KTBone* parentBone);
    static KTArmature* create();

    KTArmature();
    ~KTArmature() override;

    bool init() override { return init(nullptr); }
    virtual bool init(const char* name);
    virtual bool init(const char* name, KTBone* parentBone);
    virtual void addBone(KTBone* bone, const char* parentName);
    virtual KTBone* getBone(const char* name) const;
    virtual void changeBoneParent(KTBone* bone, const char* parentName);
    virtual void removeBone(KTBone* bone, bool recursion);
    virtual KTRect boundingBox();
    virtual void updateOffsetPoint();
    void setBlendFunc(ktBlendFunc blendFunc) override { m_blendFunc = blendFunc; }
    ktBlendFunc getBlendFunc() override { return m_blendFunc; }
    virtual void setAnimation(KTArmatureAnimation* animation) { m_animation = animation; }
    virtual KTArmatureAnimation* getAnimation() { return m_animation; }
    virtual KTTextureAtlas* getTextureAtlasWithTexture(KTTexture2D* texture);
    virtual void drawContour();
    virtual KTArmatureData* getArmatureData() { return m_armatureData; }
    virtual void setArmatureData(KTArmatureData* data) { m_armatureData = data; }
    virtual KTNode* getBatchNode() { return m_batchNode; }
    virtual void setBatchNode(KTNode* batchNode) { m_batchNode = batchNode; }
    virtual std::string getName() const { return m_name; }
    virtual void setName(const std::string& name) { m_name = name; }
    virtual KTTextureAtlas* getTextureAtlas() { return m_textureAtlas; }
    virtual void setTextureAtlas(KTTextureAtlas* atlas) { m_textureAtlas = atlas; }
    virtual KTBone* getParentBone() { return m_parentBone; }
    virtual void setParentBone(KTBone* parentBone);
    virtual int getVersion() { return m_version; }
    virtual void setVersion(int version) { m_version = version; }
    virtual bool getArmatureTransformDirty() { return m_armatureTransformDirty; }

    KTDictionary* getBoneDic() { return m_boneDic; }
    KTArray* getTopBoneList() { return m_topBoneList; }
    const KTPoint& getOffsetPoint() const { return m_offsetPoint; }

    void update(float dt) override;
    void onEnter() override;
    void onExit() override;
    void draw() override;
    void visit() override;
    KTAffineTransform nodeToParentTransform() override;

private:
    KTBone* createBone(const char* boneName);
    // Draws the skins with the outermost armature's program and blend function.
    void drawBones(KTGLProgram* program, const ktBlendFunc& blend);

    KTArmatureData* m_armatureData = nullptr;
    KTNode* m_batchNode = nullptr;
    std::string m_name;
    KTTextureAtlas* m_textureAtlas = nullptr;
    KTBone* m_parentBone = nullptr;
    int m_version = 0;
    bool m_armatureTransformDirty = true;
    KTDictionary* m_boneDic = nullptr;
    KTArray* m_topBoneList = nullptr;
    ktBlendFunc m_blendFunc = kKTBlendFuncPremultiplied;
    KTPoint m_offsetPoint;
    KTArmatureAnimation* m_animation = nullptr;
    KTDictionary* m_textureAtlasDic = nullptr;
};

} // namespace kite::extension
