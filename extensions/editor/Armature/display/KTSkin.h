#pragma once

#include <string>

#include "extensions/editor/Armature/datas/KTDatas.h"
#include "kite/sprites/KTSprite.h"

namespace kite::extension {

class KTArmature;
class KTBone;

// The sprite of a sprite display. It never draws itself: the armature's draw has it append
// its quad to the texture atlas of its texture.
class KTSkin : public KTSprite {
public:
    static KTSkin* create();
    static KTSkin* createWithSpriteFrameName(const char* name);

    bool initWithSpriteFrameName(const char* name) override;
    bool initWithFile(const char* name) override;
    using KTSprite::initWithFile;

    void updateTransform() override;
    KTAffineTransform nodeToWorldTransform() override;

    virtual const KTBaseData& getSkinData() const { return m_skinData; }
    virtual void setSkinData(const KTBaseData& data);
    virtual KTBone* getBone() { return m_bone; }
    virtual void setBone(KTBone* bone);
    virtual std::string getDisplayName() const { return m_displayName; }

    void updateArmatureTransform();

private:
    KTBaseData m_skinData;
    KTBone* m_bone = nullptr;
    KTArmature* m_armature = nullptr;
    KTAffineTransform m_skinTransform = KTAffineTransformIdentity;
    std::string m_displayName;
};

} // namespace kite::extension
