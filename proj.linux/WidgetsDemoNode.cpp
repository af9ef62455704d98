/*
 * Builds a demo node of editor UI widgets stacked along the right edge: a button, a check box, a
 * slider, a status label and a list of twelve rows. Every widget except the label is added to one
 * touch group, which delivers their touches, while the label is a plain child. Each widget reports
 * to this node through a listener, and each listener calls showStatus; the button's listener does
 * so only when a touch ends. showStatus rewrites the label from the click count, the box's state
 * and the slider's percent.
 */
#include "proj.linux/WidgetsDemoNode.h"

#include <cstdio>

#include "extensions/editor/widgets/UIButton.h"
#include "extensions/editor/widgets/UICheckBox.h"
#include "extensions/editor/widgets/UILabel.h"
#include "extensions/editor/widgets/UIListView.h"
#include "extensions/editor/widgets/UISlider.h"
#include "extensions/editor/widgets/UITouchGroup.h"
#include "kite/director/KTDirector.h"
#include "kite/labels/KTLabelTTF.h"

using namespace kite;
using namespace kite::ui;

namespace {
const char* kButtonUp = "images/Common/btn_lightgreen_up.png";
const char* kButtonDown = "images/Common/btn_lightgreen_down.png";
const char* kBoxOff = "images/Common/btn_music_up.png";
const char* kBoxOn = "images/Common/btn_music_down.png";
const char* kTrack = "images/Common/relive_whitebg.png";
const char* kFill = "images/Common/btn_lightorange_up.png";
const char* kBall = "images/Common/gemsul.png";
const char* kPanel = "images/Common/leafBoard_nineSprite.png";
constexpr int kRows = 12;
} // namespace

WidgetsDemoNode* WidgetsDemoNode::create() {
    auto* node = new WidgetsDemoNode();
    if (node->init()) {
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

bool WidgetsDemoNode::init() {
    if (!KTNode::init())
        return false;
    const KTSize win = KTDirector::sharedDirector()->getWinSize();
    m_group = TouchGroup::create();
    // If the touch group cannot be made, init fails before any widget is built.
    if (!m_group)
        return false;
    addChild(m_group);

    // Along the right edge, top to bottom: the button, the check box, the slider, the list.
    const float x = win.width * 0.88f;
    m_button = Button::create();
    // The empty third path means the button has no separate disabled texture.
    m_button->loadTextures(kButtonUp, kButtonDown, "");
    m_button->setPressedActionEnabled(true);
    m_button->setTitleText("Tap");
    m_button->setTitleFontSize(16);
    m_button->setPosition(KTPoint(x, win.height * 0.72f));
    m_button->addTouchEventListener(this, toucheventselector(WidgetsDemoNode::onButton));
    m_group->addWidget(m_button);

    m_checkBox = CheckBox::create();
    m_checkBox->loadTextures(kBoxOff, kBoxOff, kBoxOn, kBoxOff, kBoxOn);
    m_checkBox->setPosition(KTPoint(x, win.height * 0.62f));
    m_checkBox->addEventListenerCheckBox(this,
                                         checkboxselectedeventselector(WidgetsDemoNode::onCheck));
    m_group->addWidget(m_checkBox);

    m_slider = Slider::create();
    m_slider->loadBarTexture(kTrack);
    m_slider->loadProgressBarTexture(kFill);
    m_slider->loadBallTextures(kBall, kBall, kBall);
    // Turned off so that the size set on the next line is used instead of the texture's own size.
    m_slider->ignoreContentAdaptWithSize(false);
    m_slider->setSize(KTSize(win.width * 0.2f, 12));
    m_slider->setPosition(KTPoint(x, win.height * 0.53f));
    m_slider->addEventListenerSlider(this, sliderpercentchangedselector(WidgetsDemoNode::onSlide));
    m_group->addWidget(m_slider);

    // The label starts empty; the showStatus call at the end of init fills it.
    m_status = KTLabelTTF::create("", "Arial", 14);
    if (m_status) {
        m_status->setPosition(KTPoint(x, win.height * 0.48f));
        addChild(m_status, 1);
    }

    m_list = ListView::create();
    m_list->setBackGroundImageScale9Enabled(true);
    m_list->setBackGroundImage(kPanel);
    m_list->setSize(KTSize(win.width * 0.2f, win.height * 0.3f));
    // Half the list's width is subtracted so the list is centred on x. For example, in an 800-wide
    // window x is 704 and the list spans 624 to 784.
    m_list->setPosition(KTPoint(x - win.width * 0.1f, win.height * 0.1f));
    m_list->setItemsMargin(4);
    m_list->setBounceEnabled(true);
    for (int i = 0; i < kRows; ++i) {
        Label* row = Label::create();
        char text[32];
        std::snprintf(text, sizeof text, "Row %d", i + 1);
        row->setFontName("Arial");
        row->setFontSize(16);
        row->setText(text);
        // Rows take touches so that they scale when pressed, but they have no listener of their
        // own.
        row->setTouchEnabled(true);
        row->setTouchScaleChangeEnabled(true);
        m_list->pushBackItem(row);
    }
    m_group->addWidget(m_list);
    // Fills the label once before any event arrives, so it shows the starting state.
    showStatus();
    return true;
}

void WidgetsDemoNode::onButton(KTObject*, WidgetTouchEvent event) {
    // Other touch events, such as the press itself, leave the count alone.
    if (event == TOUCH_EVENT_ENDED) {
        ++m_clicks;
        showStatus();
    }
}

void WidgetsDemoNode::onCheck(KTObject*, CheckBoxEventType) {
    showStatus();
}

void WidgetsDemoNode::onSlide(KTObject*, SliderEventType) {
    showStatus();
}

void WidgetsDemoNode::showStatus() {
    if (!m_status)
        return;
    char text[64];
    // At most 38 characters are written even with the lowest int and "100%", which fits in 64. The
    // "%%" writes a literal percent sign.
    std::snprintf(text, sizeof text, "taps %d  box %s  slider %d%%", m_clicks,
                  m_checkBox->getSelectedState() ? "on" : "off", m_slider->getPercent());
    m_status->setString(text);
}
