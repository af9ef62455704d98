/*
 * Bitmap-font text widget that keeps its text and font file name as strings and owns one label
 * node as its renderer. setFntFile throws away any existing renderer, builds a fresh one and then
 * reapplies the stored text. setText always stores the text, but it only pushes the text to the
 * renderer once a font file has been set. Size, anchor, colour and opacity changes are forwarded
 * to whichever renderer is current. Cloning copies the font first and then the text.
 */
#include "extensions/editor/widgets/UILabelBMFont.h"

#include "extensions/editor/reader/ObjectFactory.h"
#include "extensions/editor/widgets/UIImageRenderer.h"
#include "kite/base/KTCreator.h"
#include "kite/labels/KTLabelBMFont.h"

namespace kite::ui {

// Registers the widget with the reader's object factory under the name "LabelBMFont" during static
// initialisation, so the factory can build it through createInstance.
static kite::extension::ObjectFactory::TInfo s_labelBMFontType("LabelBMFont",
                                                               &LabelBMFont::createInstance);

LabelBMFont* LabelBMFont::create() {
    return ktCreate<LabelBMFont>();
}

kite::KTObject* LabelBMFont::createInstance() {
    return create();
}

void LabelBMFont::initRenderer() {
    m_labelBMFontRenderer = KTLabelBMFont::create();
    KTNode::addChild(m_labelBMFontRenderer, -1, -1);
}

std::string LabelBMFont::getDescription() const {
    return "LabelBMFont";
}

Widget* LabelBMFont::createCloneInstance() {
    return create();
}

void LabelBMFont::setFntFile(const char* fileName) {
    if (!fileName || !*fileName)
        return;
    m_fntFileName = fileName;
    if (m_labelBMFontRenderer) {
        KTNode::removeChild(m_labelBMFontRenderer, true);
        m_labelBMFontRenderer = nullptr;
    }
    initRenderer();
    m_labelBMFontRenderer->initWithString("", m_fntFileName.c_str(), -1, 0, KTPointZero);
    updateAnchorPoint();
    fitRendererToWidgetSize(m_labelBMFontRenderer, m_ignoreSize, m_size);
    m_fntFileHasInit = true;
    // The text is copied into a local first because setText assigns m_stringValue from the pointer
    // it is given.
    std::string text = m_stringValue;
    setText(text.c_str());
}

void LabelBMFont::setText(const char* value) {
    if (!value)
        return;
    m_stringValue = value;
    if (!m_fntFileHasInit)
        return;
    m_labelBMFontRenderer->setString(value);
    fitRendererToWidgetSize(m_labelBMFontRenderer, m_ignoreSize, m_size);
}

void LabelBMFont::onSizeChanged() {
    Widget::onSizeChanged();
    fitRendererToWidgetSize(m_labelBMFontRenderer, m_ignoreSize, m_size);
}

void LabelBMFont::setAnchorPoint(const KTPoint& pt) {
    Widget::setAnchorPoint(pt);
    if (m_labelBMFontRenderer)
        m_labelBMFontRenderer->setAnchorPoint(pt);
}

const KTSize& LabelBMFont::getContentSize() const {
    return m_labelBMFontRenderer->getContentSize();
}

KTNode* LabelBMFont::getVirtualRenderer() {
    return m_labelBMFontRenderer;
}

void LabelBMFont::updateTextureColor() {
    updateColorToRenderer(m_labelBMFontRenderer);
}

void LabelBMFont::updateTextureOpacity() {
    updateOpacityToRenderer(m_labelBMFontRenderer);
}

void LabelBMFont::updateTextureRGBA() {
    updateRGBAToRenderer(m_labelBMFontRenderer);
}

void LabelBMFont::copySpecialProperties(Widget* widget) {
    auto* model = dynamic_cast<LabelBMFont*>(widget);
    if (!model)
        return;
    // The font goes first. setFntFile reapplies this widget's own old text, which setText then
    // replaces with the model's text. If the model has no font file, only the text is copied.
    setFntFile(model->m_fntFileName.c_str());
    setText(model->m_stringValue.c_str());
}

} // namespace kite::ui
