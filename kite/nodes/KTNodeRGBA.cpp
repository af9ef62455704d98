#include "kite/nodes/KTNodeRGBA.h"

#include "kite/base/KTArray.h"

namespace kite {

unsigned char ktCascadeChannel(unsigned char real, unsigned char parent) {
    return static_cast<unsigned char>(static_cast<double>(real * parent) / 255.0);
}

ktColor3B ktCascadeColor(const ktColor3B& real, const ktColor3B& parent) {
    return ktColor3B{ktCascadeChannel(real.r, parent.r), ktCascadeChannel(real.g, parent.g),
                     ktCascadeChannel(real.b, parent.b)};
}

void ktCascadeOpacityToChildren(KTNode* node, unsigned char displayedOpacity) {
    KTArray* children = node->getChildren();
    KTObject* obj = nullptr;
    KTARRAY_FOREACH(children, obj) {
        if (auto* item = dynamic_cast<KTRGBAProtocol*>(obj))
            item->updateDisplayedOpacity(displayedOpacity);
    }
}

void ktCascadeColorToChildren(KTNode* node, const ktColor3B& displayedColor) {
    KTArray* children = node->getChildren();
    KTObject* obj = nullptr;
    KTARRAY_FOREACH(children, obj) {
        if (auto* item = dynamic_cast<KTRGBAProtocol*>(obj))
            item->updateDisplayedColor(displayedColor);
    }
}

unsigned char ktParentCascadeOpacity(KTNode* node) {
    auto* parent = dynamic_cast<KTRGBAProtocol*>(node->getParent());
    if (parent && parent->isCascadeOpacityEnabled())
        return parent->getDisplayedOpacity();
    return 255;
}

ktColor3B ktParentCascadeColor(KTNode* node) {
    auto* parent = dynamic_cast<KTRGBAProtocol*>(node->getParent());
    if (parent && parent->isCascadeColorEnabled())
        return parent->getDisplayedColor();
    return ktColor3B{255, 255, 255};
}

KTNodeRGBA::KTNodeRGBA() = default;
KTNodeRGBA::~KTNodeRGBA() = default;

KTNodeRGBA* KTNodeRGBA::create() {
    KTNodeRGBA* node = new KTNodeRGBA();
    if (node->init()) {
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

bool KTNodeRGBA::init() {
    if (!KTNode::init())
        return false;
    m_displayedOpacity = m_realOpacity = 255;
    m_displayedColor = m_realColor = ktColor3B{255, 255, 255};
    m_cascadeOpacityEnabled = m_cascadeColorEnabled = false;
    return true;
}

unsigned char KTNodeRGBA::getOpacity() {
    return m_realOpacity;
}

unsigned char KTNodeRGBA::getDisplayedOpacity() {
    return m_displayedOpacity;
}

void KTNodeRGBA::setOpacity(unsigned char opacity) {
    m_displayedOpacity = m_realOpacity = opacity;
    if (m_cascadeOpacityEnabled)
        updateDisplayedOpacity(ktParentCascadeOpacity(this));
}

void KTNodeRGBA::updateDisplayedOpacity(unsigned char parentOpacity) {
    m_displayedOpacity = ktCascadeChannel(m_realOpacity, parentOpacity);
    if (m_cascadeOpacityEnabled)
        ktCascadeOpacityToChildren(this, m_displayedOpacity);
}

bool KTNodeRGBA::isCascadeOpacityEnabled() {
    return m_cascadeOpacityEnabled;
}

void KTNodeRGBA::setCascadeOpacityEnabled(bool cascadeOpacityEnabled) {
    m_cascadeOpacityEnabled = cascadeOpacityEnabled;
}

const ktColor3B& KTNodeRGBA::getColor() {
    return m_realColor;
}

const ktColor3B& KTNodeRGBA::getDisplayedColor() {
    return m_displayedColor;
}

void KTNodeRGBA::setColor(const ktColor3B& color) {
    m_displayedColor = m_realColor = color;
    if (m_cascadeColorEnabled)
        updateDisplayedColor(ktParentCascadeColor(this));
}

void KTNodeRGBA::updateDisplayedColor(const ktColor3B& parentColor) {
    m_displayedColor = ktCascadeColor(m_realColor, parentColor);
    if (m_cascadeColorEnabled)
        ktCascadeColorToChildren(this, m_displayedColor);
}

bool KTNodeRGBA::isCascadeColorEnabled() {
    return m_cascadeColorEnabled;
}

void KTNodeRGBA::setCascadeColorEnabled(bool cascadeColorEnabled) {
    m_cascadeColorEnabled = cascadeColorEnabled;
}

} // namespace kite
