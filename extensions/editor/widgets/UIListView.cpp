/*
 * Implements a list view that keeps its items in a retained array next to its child list and lays
 * them out as one linear column or row. Adding an item, or changing gravity, gap or size, only
 * marks the view dirty. The next sortAllChildren then runs refreshView, which sets each item's z
 * order from its array position, rewrites its linear layout parameter and resizes the inner
 * container to fit. Touches passed up from items record the index of the touched item and notify
 * the registered listener.
 */
#include "extensions/editor/widgets/UIListView.h"

#include <climits>

#include "extensions/editor/reader/ObjectFactory.h"
#include "kite/base/KTArray.h"
#include "kite/base/KTCreator.h"
#include "kite/base/KTMacros.h"

namespace kite::ui {

// Registers the ListView name with the object factory during static initialization, so readers can
// build one by name.
static kite::extension::ObjectFactory::TInfo s_listViewType("ListView", &ListView::createInstance);

ListView::ListView() = default;

ListView::~ListView() {
    m_listViewEventListener = nullptr;
    m_listViewEventSelector = nullptr;
    // Empties the item array before the view drops its own reference to it.
    if (m_items)
        m_items->removeAllObjects();
    KT_SAFE_RELEASE(m_items);
    KT_SAFE_RELEASE(m_model);
}

ListView* ListView::create() {
    return ktCreate<ListView>();
}

kite::KTObject* ListView::createInstance() {
    return create();
}

bool ListView::init() {
    if (!ScrollView::init())
        return false;
    m_items = KTArray::create();
    if (!m_items)
        return false;
    // The retain pairs with the KT_SAFE_RELEASE in the destructor.
    m_items->retain();
    setLayoutType(LAYOUT_LINEAR_VERTICAL);
    return true;
}

std::string ListView::getDescription() const {
    return "ListView";
}

Widget* ListView::createCloneInstance() {
    return create();
}

void ListView::setItemModel(Widget* model) {
    if (!model)
        return;
    KT_SAFE_ASSIGN_RETAIN(m_model, model);
}

// Returns UINT_MAX for a null item; otherwise returns whatever position the array's indexOfObject
// reports.
unsigned int ListView::getIndex(Widget* item) const {
    if (!item)
        return UINT_MAX;
    return m_items->indexOfObject(item);
}

// Only lists scrolling vertically or horizontally are adjusted. The first item gets no margin, and
// each later item gets a gap of m_itemsMargin before it. With a margin of 10 in a vertical list,
// item 2 gets a top margin of 10 and item 0 none. A gravity that does not match the direction,
// such as TOP in a vertical list, leaves the parameter's gravity as it was.
void ListView::remedyLayoutParameter(Widget* item) {
    if (!item ||
        (m_direction != SCROLLVIEW_DIR_VERTICAL && m_direction != SCROLLVIEW_DIR_HORIZONTAL))
        return;
    // Reuses the item's existing linear parameter when it has one; otherwise a new one is made and
    // attached below.
    auto* parameter =
        dynamic_cast<LinearLayoutParameter*>(item->getLayoutParameter(LAYOUT_PARAMETER_LINEAR));
    if (!parameter)
        parameter = LinearLayoutParameter::create();
    const bool vertical = m_direction == SCROLLVIEW_DIR_VERTICAL;
    if (getIndex(item) == 0)
        parameter->setMargin(Margin());
    else if (vertical)
        parameter->setMargin(Margin(0.0f, m_itemsMargin, 0.0f, 0.0f));
    else
        parameter->setMargin(Margin(m_itemsMargin, 0.0f, 0.0f, 0.0f));
    if (vertical) {
        switch (m_gravity) {
            case LISTVIEW_GRAVITY_LEFT:
                parameter->setGravity(LINEAR_GRAVITY_LEFT);
                break;
            case LISTVIEW_GRAVITY_RIGHT:
                parameter->setGravity(LINEAR_GRAVITY_RIGHT);
                break;
            case LISTVIEW_GRAVITY_CENTER_HORIZONTAL:
                parameter->setGravity(LINEAR_GRAVITY_CENTER_HORIZONTAL);
                break;
            default:
                break;
        }
    } else {
        switch (m_gravity) {
            case LISTVIEW_GRAVITY_TOP:
                parameter->setGravity(LINEAR_GRAVITY_TOP);
                break;
            case LISTVIEW_GRAVITY_BOTTOM:
                parameter->setGravity(LINEAR_GRAVITY_BOTTOM);
                break;
            case LISTVIEW_GRAVITY_CENTER_VERTICAL:
                parameter->setGravity(LINEAR_GRAVITY_CENTER_VERTICAL);
                break;
            default:
                break;
        }
    }
    item->setLayoutParameter(parameter);
}

void ListView::pushBackItem(Widget* item) {
    if (!item)
        return;
    // Appended before remedyLayoutParameter runs so that getIndex finds the item and gives the
    // first item no leading margin.
    m_items->addObject(item);
    remedyLayoutParameter(item);
    addChild(item);
    m_refreshViewDirty = true;
}

void ListView::setGravity(int gravity) {
    // Setting the current value changes nothing and does not mark the view dirty; setItemsMargin
    // below works the same way.
    if (m_gravity == gravity)
        return;
    m_gravity = gravity;
    m_refreshViewDirty = true;
}

void ListView::setItemsMargin(float margin) {
    if (m_itemsMargin == margin)
        return;
    m_itemsMargin = margin;
    m_refreshViewDirty = true;
}

void ListView::setDirection(int dir) {
    if (dir == SCROLLVIEW_DIR_VERTICAL) {
        setLayoutType(LAYOUT_LINEAR_VERTICAL);
        ScrollView::setDirection(dir);
    } else if (dir == SCROLLVIEW_DIR_HORIZONTAL) {
        setLayoutType(LAYOUT_LINEAR_HORIZONTAL);
        ScrollView::setDirection(dir);
    }
}

void ListView::updateInnerContainerSize() {
    const unsigned int count = m_items->count();
    float total = 0.0f;
    KTObject* obj = nullptr;
    if (m_direction == SCROLLVIEW_DIR_VERTICAL) {
        KTARRAY_FOREACH(m_items, obj) {
            total += static_cast<Widget*>(obj)->getSize().height;
        }
        // Gaps lie only between items: three items of height 40 with a margin of 10 give 3*40 +
        // 2*10 = 140. The zero check keeps count - 1 from wrapping the unsigned count.
        float margins = count > 0 ? (count - 1) * m_itemsMargin : 0.0f;
        setInnerContainerSize(KTSize(m_size.width, total + margins));
    } else if (m_direction == SCROLLVIEW_DIR_HORIZONTAL) {
        KTARRAY_FOREACH(m_items, obj) {
            total += static_cast<Widget*>(obj)->getSize().width;
        }
        float margins = count > 0 ? (count - 1) * m_itemsMargin : 0.0f;
        setInnerContainerSize(KTSize(total + margins, m_size.height));
    }
}

void ListView::refreshView() {
    int index = 0;
    KTObject* obj = nullptr;
    KTARRAY_FOREACH(m_items, obj) {
        auto* item = static_cast<Widget*>(obj);
        item->setZOrder(index++);
        remedyLayoutParameter(item);
    }
    updateInnerContainerSize();
}

void ListView::sortAllChildren() {
    ScrollView::sortAllChildren();
    // Because changes only set the flag, several changes before the next sort lead to a single
    // refresh.
    if (m_refreshViewDirty) {
        refreshView();
        m_refreshViewDirty = false;
    }
}

void ListView::onSizeChanged() {
    ScrollView::onSizeChanged();
    m_refreshViewDirty = true;
}

void ListView::addEventListenerListView(kite::KTObject* target, SEL_ListViewEvent selector) {
    m_listViewEventListener = target;
    m_listViewEventSelector = selector;
}

void ListView::interceptTouchEvent(int handleState, Widget* sender, const KTPoint& touchPoint) {
    ScrollView::interceptTouchEvent(handleState, sender, touchPoint);
    // Moves go only to the scroll view; every other state selects an item and notifies the
    // listener.
    if (handleState == TOUCH_EVENT_MOVED)
        return;
    // Walks up from the touched widget to the ancestor that sits directly in the inner container,
    // and records that item's index.
    for (Widget* parent = sender; parent; parent = parent->getWidgetParent()) {
        if (parent->getWidgetParent() == m_innerContainer) {
            m_curSelectedIndex = static_cast<int>(getIndex(parent));
            break;
        }
    }
    // Any state other than BEGAN that reaches here reports END.
    ListViewEventType event = handleState == TOUCH_EVENT_BEGAN ? LISTVIEW_ONSELECTEDITEM_START
                                                               : LISTVIEW_ONSELECTEDITEM_END;
    if (m_listViewEventListener && m_listViewEventSelector)
        (m_listViewEventListener->*m_listViewEventSelector)(this, event);
}

void ListView::copySpecialProperties(Widget* widget) {
    auto* model = dynamic_cast<ListView*>(widget);
    if (!model)
        return;
    // Only a ListView model has its base and list properties copied.
    ScrollView::copySpecialProperties(widget);
    setItemModel(model->m_model);
    setItemsMargin(model->m_itemsMargin);
    setGravity(model->m_gravity);
}

void ListView::copyClonedWidgetChildren(Widget* model) {
    auto* list = dynamic_cast<ListView*>(model);
    if (!list)
        return;
    KTObject* obj = nullptr;
    KTARRAY_FOREACH(list->m_items, obj) {
        // Each item of the model is cloned and appended, so the copy gets items of its own.
        pushBackItem(static_cast<Widget*>(obj)->clone());
    }
}

} // namespace kite::ui
