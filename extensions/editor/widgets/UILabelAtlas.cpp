/*
 * Implements a label drawn from a character-map image. UICCLabelAtlas wraps KTLabelAtlas so that
 * the node can exist before any map is set: it skips drawing without a texture atlas and is
 * configured through initWithString. LabelAtlas keeps the arguments of its last setProperty so a
 * clone can replay them. It fits the renderer with fitRendererToWidgetSize after each setProperty
 * and after each size change.
 */
#include "extensions/editor/widgets/UILabelAtlas.h"

#include "extensions/editor/reader/ObjectFactory.h"
#include "extensions/editor/widgets/UIImageRenderer.h"
#include "kite/base/KTCreator.h"

namespace kite::ui {

static kite::extension::ObjectFactory::TInfo s_labelAtlasType("LabelAtlas",
                                                              &LabelAtlas::createInstance);

UICCLabelAtlas* UICCLabelAtlas::create() {
    // No init is called here; the string and the map arrive later through setProperty.
    auto* node = new UICCLabelAtlas();
    node->autorelease();
    return node;
}

void UICCLabelAtlas::setProperty(const std::string& string, const std::string& charMapFile,
                                 unsigned int itemWidth, unsigned int itemHeight,
                                 unsigned int startCharMap) {
    initWithString(string.c_str(), charMapFile.c_str(), itemWidth, itemHeight, startCharMap);
}

void UICCLabelAtlas::draw() {
    // Before setProperty there is no atlas, so drawing is skipped.
    if (getTextureAtlas())
        KTAtlasNode::draw();
}

void UICCLabelAtlas::updateDisplayedOpacity(unsigned char parentOpacity) {
    // Sets the parent's opacity as this node's own opacity.
    KTAtlasNode::setOpacity(parentOpacity);
}

LabelAtlas* LabelAtlas::create() {
    return ktCreate<LabelAtlas>();
}

kite::KTObject* LabelAtlas::createInstance() {
    return create();
}

void LabelAtlas::initRenderer() {
    m_laberAtlasRenderer = UICCLabelAtlas::create();
    KTNode::addChild(m_laberAtlasRenderer, -1, -1);
}

std::string LabelAtlas::getDescription() const {
    return "LabelAtlas";
}

Widget* LabelAtlas::createCloneInstance() {
    return create();
}

void LabelAtlas::setProperty(const std::string& stringValue, const std::string& charMapFile,
                             int itemWidth, int itemHeight, const std::string& startCharMap) {
    m_stringValue = stringValue;
    m_charMapFileName = charMapFile;
    m_itemWidth = itemWidth;
    m_itemHeight = itemHeight;
    m_startCharMap = startCharMap;
    // Only the first character counts, taken as its unsigned byte value. An empty string gives 0,
    // and any further characters are ignored.
    unsigned int startChar =
        startCharMap.empty() ? 0u : static_cast<unsigned char>(startCharMap[0]);
    m_laberAtlasRenderer->setProperty(stringValue, charMapFile,
                                      static_cast<unsigned int>(itemWidth),
                                      static_cast<unsigned int>(itemHeight), startChar);
    updateAnchorPoint();
    // With the size ignored, the widget takes the atlas's content size; otherwise the atlas is
    // scaled to m_size.
    fitRendererToWidgetSize(m_laberAtlasRenderer, m_ignoreSize, m_size);
}

void LabelAtlas::onSizeChanged() {
    Widget::onSizeChanged();
    fitRendererToWidgetSize(m_laberAtlasRenderer, m_ignoreSize, m_size);
}

void LabelAtlas::setAnchorPoint(const KTPoint& pt) {
    Widget::setAnchorPoint(pt);
    if (m_laberAtlasRenderer)
        m_laberAtlasRenderer->setAnchorPoint(pt);
}

const KTSize& LabelAtlas::getContentSize() const {
    return m_laberAtlasRenderer->getContentSize();
}

KTNode* LabelAtlas::getVirtualRenderer() {
    return m_laberAtlasRenderer;
}

void LabelAtlas::updateTextureColor() {
    updateColorToRenderer(m_laberAtlasRenderer);
}

void LabelAtlas::updateTextureOpacity() {
    updateOpacityToRenderer(m_laberAtlasRenderer);
}

void LabelAtlas::updateTextureRGBA() {
    updateRGBAToRenderer(m_laberAtlasRenderer);
}

void LabelAtlas::copySpecialProperties(Widget* widget) {
    auto* model = dynamic_cast<LabelAtlas*>(widget);
    if (!model)
        return;
    // Replaying the stored arguments rebuilds the same atlas text on the clone.
    setProperty(model->m_stringValue, model->m_charMapFileName, model->m_itemWidth,
                model->m_itemHeight, model->m_startCharMap);
}

} // namespace kite::ui
