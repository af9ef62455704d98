/*
 * Declares the manager that holds a bone's decorative displays and tracks which one is on screen.
 */
#pragma once

#include "kite/base/KTGeometry.h"
#include "kite/base/KTObject.h"

namespace kite {
class KTArray;
class KTNode;
} // namespace kite

namespace kite::extension {

class KTBone;
class KTBoneData;
class KTDecorativeDisplay;

// A bone's displays by index, and the one shown now.
class KTDisplayManager : public KTObject {
public:
    KTDisplayManager() = default;
    ~KTDisplayManager() override;

    // Must be called before addDisplay, which writes to the list that init creates.
    bool init(KTBone* bone);
    virtual void initDisplayList(KTBoneData* boneData);
    virtual void setCurrentDecorativeDisplay(KTDecorativeDisplay* display);
    virtual KTDecorativeDisplay* getCurrentDecorativeDisplay() { return m_currentDecoDisplay; }
    // Null for an index outside the list.
    virtual KTDecorativeDisplay* getDecorativeDisplayByIndex(int index);
    virtual void setVisible(bool visible);
    virtual bool isVisible() { return m_visible; }
    virtual bool containPoint(const KTPoint& point);
    virtual bool containPoint(float x, float y);
    virtual bool isForceChangeDisplay() { return m_forceChangeDisplay; }
    virtual void setForceChangeDisplay(bool force) { m_forceChangeDisplay = force; }

    // An index past the list is ignored; a negative one hides the picture.
    void changeDisplayByIndex(int index, bool force);
    // The display ends up retained by the entry at index, or by a newly appended entry.
    void addDisplay(KTNode* display, int index);
    KTNode* getDisplayRenderNode() { return m_displayRenderNode; }
    int getDisplayRenderNodeType() { return m_displayType; }
    int getCurrentDisplayIndex() const { return m_displayIndex; }
    KTArray* getDecorativeDisplayList() { return m_decoDisplayList; }
    KTRect getBoundingBox();

private:
    // Retained; entries are addressed by their position.
    KTArray* m_decoDisplayList = nullptr;
    // Retained while installed, and null when nothing is shown.
    KTNode* m_displayRenderNode = nullptr;
    // Overwritten with the shown entry's data type on every install.
    int m_displayType = 3;
    // Not retained; it points at an entry of m_decoDisplayList or is null.
    KTDecorativeDisplay* m_currentDecoDisplay = nullptr;
    // A value of -1 means no display is selected.
    int m_displayIndex = -1;
    bool m_forceChangeDisplay = false;
    bool m_visible = true;
    // Not retained.
    KTBone* m_bone = nullptr;
};

} // namespace kite::extension
