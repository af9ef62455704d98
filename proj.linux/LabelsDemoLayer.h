#pragma once

#include "kite/nodes/KTLayer.h"

namespace kite {
class KTLabelBMFont;
class KTLabelTTF;
class KTLayerColor;
class KTTextFieldTTF;
} // namespace kite

// Part of the engine demo: a bitmap-font title, a Chinese text label and a text field. A click
// on the field gives it the keyboard (typing, an input method's text, Backspace); Return or a
// click elsewhere ends the typing.
class LabelsDemoLayer : public kite::KTLayer {
public:
    static LabelsDemoLayer* create();
    ~LabelsDemoLayer() override;
    bool init() override;

    bool ktTouchBegan(kite::KTTouch* touch, kite::KTEvent* event) override;

    kite::KTLabelBMFont* getTitle() const { return m_title; }
    kite::KTLabelTTF* getChineseLabel() const { return m_chinese; }
    kite::KTTextFieldTTF* getField() const { return m_field; }
    // Centre of the field's box in window coordinates.
    kite::KTPoint getFieldCentre() const;

private:
    kite::KTLabelBMFont* m_title = nullptr;
    kite::KTLabelTTF* m_chinese = nullptr;
    kite::KTLayerColor* m_box = nullptr;
    // Held here too: the field is not autoreleased.
    kite::KTTextFieldTTF* m_field = nullptr;
};
