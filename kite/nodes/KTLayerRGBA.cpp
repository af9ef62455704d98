#include "kite/nodes/KTLayerRGBA.h"

#include "kite/nodes/KTNodeRGBA.h"

namespace kite {

KTLayerRGBA::KTLayerRGBA() = default;
KTLayerRGBA::~KTLayerRGBA() = default;

KTLayerRGBA* KTLayerRGBA::create() {
    KTLayerRGBA* layer = new KTLayerRGBA();
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool KTLayerRGBA::init() {
    if (!KTLayer::init())
        return false;
    m_displayedOpacity = m_realOpacity = 255;
    m_displayedColor = m_realColor = ktColor3B{255, 255, 255};
    setCascadeOpacityEnabled(false);
    setCascadeColorEnabled(false);
    return true;
}

unsigned char KTLayerRGBA::getOpacity() {
    return m_realOpacity;
}

unsigned char KTLayerRGBA::getDisplayedOpacity() {
    return m_displayedOpacity;
}

void KTLayerRGBA::setOpacity(unsigned char opacity) {
    m_displayedOpacity = m_realOpacity = opacity;
    if (m_cascadeOpacityEnabled)
        updateDisplayedOpacity(ktParentCascadeOpacity(this));
}

void KTLayerRGBA::updateDisplayedOpacity(unsigned char parentOpacity) {
    m_displayedOpacity = ktCascadeChannel(m_realOpacity, parentOpacity);
    if (m_cascadeOpacityEnabled)
        ktCascadeOpacityToChildren(this, m_displayedOpacity);
}

bool KTLayerRGBA::isCascadeOpacityEnabled() {
    return m_cascadeOpacityEnabled;
}

void KTLayerRGBA::setCascadeOpacityEnabled(bool cascadeOpacityEnabled) {
    m_cascadeOpacityEnabled = cascadeOpacityEnabled;
}

const ktColor3B& KTLayerRGBA::getColor() {
    return m_realColor;
}

const ktColor3B& KTLayerRGBA::getDisplayedColor() {
    return m_displayedColor;
}

void KTLayerRGBA::setColor(const ktColor3B& color) {
    m_displayedColor = m_realColor = color;
    if (m_cascadeColorEnabled)
        updateDisplayedColor(ktParentCascadeColor(this));
}

void KTLayerRGBA::updateDisplayedColor(const ktColor3B& parentColor) {
    m_displayedColor = ktCascadeColor(m_realColor, parentColor);
    if (m_cascadeColorEnabled)
        ktCascadeColorToChildren(this, m_displayedColor);
}

bool KTLayerRGBA::isCascadeColorEnabled() {
    return m_cascadeColorEnabled;
}

void KTLayerRGBA::setCascadeColorEnabled(bool cascadeColorEnabled) {
    m_cascadeColorEnabled = cascadeColorEnabled;
}

} // namespace kite
