/*
 * Builds and clones layout parameters. Each create() allocates its type on the heap and hands it
 * to the autorelease pool. clone() pairs two virtual calls: createCloneInstance yields a fresh
 * object of the receiver's own class, and copyProperties fills it. The base copies the margin, and
 * each subclass copies its own fields only when the model is of that subclass.
 */
#include "extensions/editor/widgets/UILayoutParameter.h"

namespace kite::ui {

namespace {
template <typename T>
T* makeAutoreleased() {
    T* parameter = new T();
    parameter->autorelease();
    return parameter;
}
} // namespace

LayoutParameter* LayoutParameter::create() {
    return makeAutoreleased<LayoutParameter>();
}

LayoutParameter* LayoutParameter::clone() {
    LayoutParameter* parameter = createCloneInstance();
    parameter->copyProperties(this);
    return parameter;
}

LayoutParameter* LayoutParameter::createCloneInstance() {
    return LayoutParameter::create();
}

void LayoutParameter::copyProperties(LayoutParameter* model) {
    m_margin = model->m_margin;
}

LinearLayoutParameter* LinearLayoutParameter::create() {
    return makeAutoreleased<LinearLayoutParameter>();
}

LayoutParameter* LinearLayoutParameter::createCloneInstance() {
    return LinearLayoutParameter::create();
}

void LinearLayoutParameter::copyProperties(LayoutParameter* model) {
    LayoutParameter::copyProperties(model);
    // A model of another class leaves gravity at its default, so a linear parameter copying from a
    // relative one takes only the margin.
    if (auto* linear = dynamic_cast<LinearLayoutParameter*>(model))
        m_gravity = linear->m_gravity;
}

RelativeLayoutParameter* RelativeLayoutParameter::create() {
    return makeAutoreleased<RelativeLayoutParameter>();
}

LayoutParameter* RelativeLayoutParameter::createCloneInstance() {
    return RelativeLayoutParameter::create();
}

void RelativeLayoutParameter::copyProperties(LayoutParameter* model) {
    LayoutParameter::copyProperties(model);
    if (auto* relative = dynamic_cast<RelativeLayoutParameter*>(model)) {
        m_align = relative->m_align;
        m_relativeName = relative->m_relativeName;
        m_relativeToWidgetName = relative->m_relativeToWidgetName;
    }
}

} // namespace kite::ui
