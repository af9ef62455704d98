/*
 * Builds a demo layer with a bitmap-font title, a Chinese TTF label and a text field inside a dark
 * box, and routes touches so that a touch on the box gives the field the keyboard and any other
 * touch takes it away. init creates the children in order. The field is made with new and kept by
 * this layer as well as by the box, so the destructor releases the keyboard and then drops this
 * layer's reference. The touch handler claims only touches inside the box and lets all others pass
 * on.
 */
#include "proj.linux/LabelsDemoLayer.h"

#include "kite/director/KTDirector.h"
#include "kite/input/KTTouch.h"
#include "kite/input/KTTouchDispatcher.h"
#include "kite/labels/KTLabelBMFont.h"
#include "kite/labels/KTLabelTTF.h"
#include "kite/labels/KTTextFieldTTF.h"
#include "kite/nodes/KTLayerColor.h"

using namespace kite;

namespace {

const char* const kTitleFont = "fonts/kite_demo.fnt";
constexpr float kBoxWidth = 360;
constexpr float kBoxHeight = 44;

} // namespace

LabelsDemoLayer* LabelsDemoLayer::create() {
    auto* layer = new LabelsDemoLayer();
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

LabelsDemoLayer::~LabelsDemoLayer() {
    if (m_field) {
        m_field->releaseKeyboard();
        m_field->release();
    }
}

bool LabelsDemoLayer::init() {
    if (!KTLayer::init())
        return false;
    const KTSize win = KTDirector::sharedDirector()->getWinSize();
    const float x = win.width * 0.25f;

    // If the font cannot be loaded, the title is simply left out and init still succeeds.
    m_title = KTLabelBMFont::create("Kite labels: bitmap font", kTitleFont, -1, 1);
    if (m_title) {
        m_title->setPosition(KTPoint(x, win.height * 0.9f));
        addChild(m_title);
    }

    m_chinese = KTLabelTTF::create("中文标签：你好，风筝！", "Helvetica", 26);
    if (m_chinese) {
        m_chinese->setColor(ktColor3B{255, 245, 200});
        m_chinese->setPosition(KTPoint(x, win.height * 0.8f));
        addChild(m_chinese);
    }

    m_box = KTLayerColor::create(ktColor4B{20, 30, 60, 170}, kBoxWidth, kBoxHeight);
    // Unlike the labels, the box is required, because getFieldCentre and ktTouchBegan read m_box
    // without checking it.
    if (!m_box)
        return false;
    // The box is centred on x at 68% of the height by subtracting half its size, and
    // getFieldCentre adds those halves back.
    m_box->setPosition(KTPoint(x - kBoxWidth / 2, win.height * 0.68f - kBoxHeight / 2));
    addChild(m_box);

    m_field = new KTTextFieldTTF();
    if (!m_field->initWithString("", "Helvetica", 24))
        return false;
    m_field->setPlaceholder("Click here and type");
    m_field->setAnchorPoint(KTPoint(0, 0.5f));
    // Anchored at its left edge and middle, 10 points inside the box, so the text grows to the
    // right.
    m_field->setPosition(KTPoint(10, kBoxHeight / 2));
    m_box->addChild(m_field);

    // Before the demo layer, which takes every touch.
    setTouchMode(kKTTouchesOneByOne);
    setTouchPriority(-1);
    setTouchEnabled(true);
    return true;
}

KTPoint LabelsDemoLayer::getFieldCentre() const {
    return KTPoint(m_box->getPositionX() + kBoxWidth / 2, m_box->getPositionY() + kBoxHeight / 2);
}

bool LabelsDemoLayer::ktTouchBegan(KTTouch* touch, KTEvent*) {
    if (m_box->boundingBox().containsPoint(touch->getLocation())) {
        m_field->requestKeyboard();
        // Claiming the touch here stops it from reaching the layers behind this one.
        return true;
    }
    // Elsewhere: typing ends and the touch goes on to the rest of the demo.
    m_field->releaseKeyboard();
    return false;
}
