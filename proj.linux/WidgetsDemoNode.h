#pragma once

#include "extensions/editor/widgets/UICheckBox.h"
#include "extensions/editor/widgets/UISlider.h"
#include "kite/nodes/KTNode.h"

namespace kite::ui {
class Button;
class ListView;
class TouchGroup;
} // namespace kite::ui

namespace kite {
class KTLabelTTF;
} // namespace kite

// Part of the engine demo: a touch group with a button that counts its clicks, a check box, a
// slider whose percent shows beside it, and a list view of rows that scrolls.
class WidgetsDemoNode : public kite::KTNode {
public:
    static WidgetsDemoNode* create();
    bool init() override;

    kite::ui::TouchGroup* getGroup() const { return m_group; }
    kite::ui::Button* getButton() const { return m_button; }
    kite::ui::CheckBox* getCheckBox() const { return m_checkBox; }
    kite::ui::Slider* getSlider() const { return m_slider; }
    kite::ui::ListView* getList() const { return m_list; }
    kite::KTLabelTTF* getStatus() const { return m_status; }
    int getClicks() const { return m_clicks; }

private:
    void onButton(kite::KTObject* sender, kite::ui::WidgetTouchEvent event);
    void onCheck(kite::KTObject* sender, kite::ui::CheckBoxEventType event);
    void onSlide(kite::KTObject* sender, kite::ui::SliderEventType event);
    void showStatus();

    kite::ui::TouchGroup* m_group = nullptr;
    kite::ui::Button* m_button = nullptr;
    kite::ui::CheckBox* m_checkBox = nullptr;
    kite::ui::Slider* m_slider = nullptr;
    kite::ui::ListView* m_list = nullptr;
    kite::KTLabelTTF* m_status = nullptr;
    int m_clicks = 0;
};
