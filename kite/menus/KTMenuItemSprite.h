#pragma once

#include "kite/menus/KTMenuItem.h"

namespace kite {

// Child tags of a sprite item's images.
enum {
    kKTNormalTag = 0x1,
    kKTSelectedTag = 0x2,
    kKTDisableTag = 0x3,
};

// A menu item that shows a normal, a selected and a disabled image (any nodes).
class KTMenuItemSprite : public KTMenuItem {
public:
    KTMenuItemSprite();
    ~KTMenuItemSprite() override;

    static KTMenuItemSprite* create(KTNode* normalSprite, KTNode* selectedSprite,
                                    KTNode* disabledSprite = nullptr);
    static KTMenuItemSprite* create(KTNode* normalSprite, KTNode* selectedSprite, KTObject* target,
                                    SEL_MenuHandler selector);
    static KTMenuItemSprite* create(KTNode* normalSprite, KTNode* selectedSprite,
                                    KTNode* disabledSprite, KTObject* target,
                                    SEL_MenuHandler selector);
    bool initWithNormalSprite(KTNode* normalSprite, KTNode* selectedSprite, KTNode* disabledSprite,
                              KTObject* target, SEL_MenuHandler selector);

    virtual KTNode* getNormalImage() { return m_normalImage; }
    virtual void setNormalImage(KTNode* image);
    virtual KTNode* getSelectedImage() { return m_selectedImage; }
    virtual void setSelectedImage(KTNode* image);
    virtual KTNode* getDisabledImage() { return m_disabledImage; }
    virtual void setDisabledImage(KTNode* image);
    virtual void updateImagesVisibility();

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

protected:
    // Puts the image (when not null) in as a child with the slot's tag, drops the one it replaces.
    void replaceImage(KTNode*& slot, KTNode* image, int tag);

    KTNode* m_normalImage = nullptr;
    KTNode* m_selectedImage = nullptr;
    KTNode* m_disabledImage = nullptr;
};

} // namespace kite
