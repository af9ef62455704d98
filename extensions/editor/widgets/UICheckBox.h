/*
 * Declares the check-box widget, its event type and the member-function pointer type used for its
 * single listener. The five images live in a fixed array indexed by the protected k* enum. A
 * listener is a target object plus a SEL_SelectedStateEvent selector. Callers form that selector
 * with checkboxselectedeventselector, which static_casts a member function of a KTObject subclass
 * to that type.
 */
#pragma once

#include "extensions/editor/widgets/UIWidget.h"

namespace kite {
class KTSprite;
} // namespace kite

namespace kite::ui {

// SELECTED is 0 and UNSELECTED is 1. notify passes the state the box has just entered.
enum CheckBoxEventType { CHECKBOX_STATE_EVENT_SELECTED = 0, CHECKBOX_STATE_EVENT_UNSELECTED };

// Called on the target, with the check box as the first argument.
typedef void (kite::KTObject::*SEL_SelectedStateEvent)(kite::KTObject*, CheckBoxEventType);
#define checkboxselectedeventselector(_SELECTOR)                                                   \
    static_cast<kite::ui::SEL_SelectedStateEvent>(&_SELECTOR)

// A two-state toggle drawn from five images; a touch that ends on it flips the selection.
class CheckBox : public Widget {
public:
    static CheckBox* create();
    static kite::KTObject* createInstance();

    bool init() override;

    void loadTextures(const char* backGround, const char* backGroundSelected, const char* cross,
                      const char* backGroundDisabled, const char* frontCrossDisabled,
                      int texType = UI_TEX_TYPE_LOCAL);
    void loadTextureBackGround(const char* name, int texType = UI_TEX_TYPE_LOCAL);
    void loadTextureBackGroundSelected(const char* name, int texType = UI_TEX_TYPE_LOCAL);
    void loadTextureFrontCross(const char* name, int texType = UI_TEX_TYPE_LOCAL);
    void loadTextureBackGroundDisabled(const char* name, int texType = UI_TEX_TYPE_LOCAL);
    void loadTextureFrontCrossDisabled(const char* name, int texType = UI_TEX_TYPE_LOCAL);

    void setSelectedState(bool selected);
    bool getSelectedState() const { return m_isSelected; }
    void addEventListenerCheckBox(kite::KTObject* target, SEL_SelectedStateEvent selector);

    void setAnchorPoint(const KTPoint& pt) override;
    const KTSize& getContentSize() const override;
    void onTouchEnded(KTTouch* touch, KTEvent* event) override;
    KTNode* getVirtualRenderer() override;
    std::string getDescription() const override;

    // index must be one of the k* slots, 0 to 4.
    KTSprite* getImage(int index) const { return m_images[index].sprite; }

protected:
    // Values 0 to 4 index m_images.
    enum { kBackGround = 0, kBackGroundSelected, kFrontCross, kBackGroundDisabled, kCrossDisabled };

    void onSizeChanged() override;
    void initRenderer() override;
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;
    void onPressStateChangedToDisabled() override;
    void updateTextureColor() override;
    void updateTextureOpacity() override;
    void updateTextureRGBA() override;
    void updateFlippedX() override;
    void updateFlippedY() override;
    Widget* createCloneInstance() override;
    void copySpecialProperties(Widget* model) override;

    void loadImage(int index, const char* name, int texType);
    void fitImage(int index);
    void notify(CheckBoxEventType event);

    struct Image {
        KTSprite* sprite = nullptr;
        int texType = UI_TEX_TYPE_LOCAL;
        std::string fileName;
    };
    Image m_images[5];
    // Starts true so that init's setSelectedState(false) is a real change and hides the cross.
    bool m_isSelected = true;
    // Only one listener is kept, so a new registration replaces the old one.
    kite::KTObject* m_checkBoxEventListener = nullptr;
    SEL_SelectedStateEvent m_checkBoxEventSelector = nullptr;
};

} // namespace kite::ui
