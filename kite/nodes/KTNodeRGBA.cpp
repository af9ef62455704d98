/*
 * Implements the cascade helpers and the basic colour node. The ToChildren helpers push a new
 * displayed value to each child that implements KTRGBAProtocol. The Parent helpers pull the
 * parent's displayed value, or opaque white when the parent does not cascade.
 */
#include "kite/nodes/KTNodeRGBA.h"

#include "kite/base/KTCreator.h"
#include "kite/base/KTArray.h"

namespace kite {

unsigned char ktCascadeChannel(unsigned char real, unsigned char parent) {
    // Operands promote to int, so the product fits (at most 65025) before truncation; for example,
    // 200 and 128 give 25600 / 255 = 100.39, stored as 100.
    return static_cast<unsigned char>(static_cast<double>(real * parent) / 255.0);
}

ktColor3B ktCascadeColor(const ktColor3B& real, const ktColor3B& parent) {
    return ktColor3B{ktCascadeChannel(real.r, parent.r), ktCascadeChannel(real.g, parent.g),
                     ktCascadeChannel(real.b, parent.b)};
}

void ktCascadeOpacityToChildren(KTNode* node, unsigned char displayedOpacity) {
    KTArray* children = node->getChildren();
    KTObject* obj = nullptr;
    // Plain-node children fail the cast and are skipped, so the cascade does not reach past them.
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
    // A missing parent also casts to null and yields 255.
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
    return ktCreate<KTNodeRGBA>();
}

bool KTNodeRGBA::init() {
    if (!KTNode::init())
        return false;
    resetColorAndOpacity();
    // With both cascades off, setOpacity and setColor on a new node change only that node's own
    // displayed values.
    m_cascadeOpacityEnabled = m_cascadeColorEnabled = false;
    return true;
}

} // namespace kite
