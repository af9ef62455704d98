#pragma once

#include "kite/base/KTAffineTransform.h"
#include "kite/base/KTObject.h"

namespace kite {
class KTArray;
} // namespace kite

namespace kite::extension {

class KTBone;
class KTContourData;

// One contour of a picture with its vertices transformed into the armature's parent space.
class ColliderBody : public KTObject {
public:
    explicit ColliderBody(KTContourData* contourData);
    ~ColliderBody() override;
    virtual KTArray* getCalculatedVertexList() { return m_calculatedVertexList; }
    KTContourData* getContourData() { return m_contourData; }

private:
    KTArray* m_calculatedVertexList;
    KTContourData* m_contourData;
};

// The collision bodies of one bone picture; updated while the picture is shown.
class KTColliderDetector : public KTObject {
public:
    static KTColliderDetector* create(KTBone* bone);
    KTColliderDetector() = default;
    ~KTColliderDetector() override;
    virtual bool init();
    virtual bool init(KTBone* bone);
    virtual KTBone* getBone() { return m_bone; }
    virtual void setBone(KTBone* bone) { m_bone = bone; }

    void addContourData(KTContourData* contourData);
    void addContourDataList(KTArray* contourDataList);
    void setActive(bool active) { m_active = active; }
    bool getActive() const { return m_active; }
    KTArray* getColliderBodyList() { return m_colliderBodyList; }
    void updateTransform(const KTAffineTransform& t);

private:
    KTArray* m_colliderBodyList = nullptr;
    KTBone* m_bone = nullptr;
    bool m_active = false;
};

} // namespace kite::extension
