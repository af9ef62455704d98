/*
 * Gives a component do-nothing update, enter, exit and serialize hooks and an init that succeeds.
 * It also holds plain storage for its name, its enabled flag and an unretained owner pointer.
 */
#include "kite/nodes/KTComponent.h"

#include "kite/base/KTCreator.h"

namespace kite {

KTComponent::KTComponent() = default;
KTComponent::~KTComponent() = default;

KTComponent* KTComponent::create() {
    return ktCreate<KTComponent>();
}

void KTComponent::update(float) {}

bool KTComponent::init() {
    return true;
}

void KTComponent::onEnter() {}

void KTComponent::onExit() {}

bool KTComponent::serialize(void*) {
    return true;
}

bool KTComponent::isEnabled() const {
    return m_enabled;
}

void KTComponent::setEnabled(bool enabled) {
    m_enabled = enabled;
}

const char* KTComponent::getName() const {
    return m_name.c_str();
}

void KTComponent::setName(const char* name) {
    // A null name is stored as an empty string, so getName never returns null.
    m_name = name ? name : "";
}

KTNode* KTComponent::getOwner() const {
    return m_owner;
}

void KTComponent::setOwner(KTNode* owner) {
    m_owner = owner;
}

} // namespace kite
