#include "kite/nodes/KTComponentContainer.h"

#include <cstring>

#include "kite/nodes/KTComponent.h"
#include "kite/nodes/KTNode.h"

namespace kite {

KTComponentContainer::KTComponentContainer(KTNode* owner) : m_owner(owner) {}

KTComponentContainer::~KTComponentContainer() {
    // Components go without onExit or owner reset.
    for (Entry& e : m_components)
        e.component->release();
    m_components.clear();
}

KTComponent* KTComponentContainer::get(const char* name) const {
    if (!name || !m_hasComponents)
        return nullptr;
    for (const Entry& e : m_components)
        if (e.name == name)
            return e.component;
    return nullptr;
}

bool KTComponentContainer::add(KTComponent* component) {
    if (!component)
        return false;
    if (!m_hasComponents) {
        m_hasComponents = true;
        m_components.reserve(4);
        // From the first component on, the owner gets per-frame updates.
        m_owner->scheduleUpdate();
    }
    if (get(component->getName()))
        return false;
    component->setOwner(m_owner);
    component->retain();
    m_components.push_back(Entry{component->getName(), component});
    component->onEnter();
    return true;
}

void KTComponentContainer::removeAt(size_t index) {
    KTComponent* component = m_components[index].component;
    component->onExit();
    component->setOwner(nullptr);
    m_components.erase(m_components.begin() + static_cast<std::ptrdiff_t>(index));
    // Keep a running visit on the component that moved into the freed place.
    if (m_visitIndex >= static_cast<long>(index))
        --m_visitIndex;
    component->release();
}

bool KTComponentContainer::remove(const char* name) {
    if (!m_hasComponents || !name)
        return false;
    for (size_t i = 0; i < m_components.size(); ++i) {
        if (m_components[i].name == name) {
            removeAt(i);
            return true;
        }
    }
    return false;
}

bool KTComponentContainer::remove(KTComponent* component) {
    if (!m_hasComponents)
        return false;
    for (size_t i = 0; i < m_components.size(); ++i) {
        if (m_components[i].component == component) {
            removeAt(i);
            break;
        }
    }
    return true;
}

void KTComponentContainer::removeAll() {
    if (!m_hasComponents)
        return;
    while (!m_components.empty()) {
        Entry e = m_components.front();
        m_components.erase(m_components.begin());
        if (m_visitIndex >= 0)
            --m_visitIndex;
        e.component->onExit();
        e.component->setOwner(nullptr);
        e.component->release();
    }
    m_owner->unscheduleUpdate();
}

void KTComponentContainer::visit(float delta) {
    if (!m_hasComponents)
        return;
    // A component's update may remove components, itself included: removals move the walk
    // index back, so the next component still runs, and the one being updated stays alive
    // until its update returns.
    for (m_visitIndex = 0; m_visitIndex < static_cast<long>(m_components.size()); ++m_visitIndex) {
        KTComponent* c = m_components[static_cast<size_t>(m_visitIndex)].component;
        c->retain();
        c->update(delta);
        c->release();
    }
    m_visitIndex = -1;
}

bool KTComponentContainer::isEmpty() const {
    return m_components.empty();
}

} // namespace kite
