/*
 * Declares the list view along with its gravity and event codes, and the member-function-pointer
 * type used to call a listener object back.
 */
#pragma once

#include "extensions/editor/widgets/UIScrollView.h"

namespace kite::ui {

enum ListViewGravity {
    LISTVIEW_GRAVITY_LEFT = 0,
    LISTVIEW_GRAVITY_RIGHT,
    LISTVIEW_GRAVITY_CENTER_HORIZONTAL,
    LISTVIEW_GRAVITY_TOP,
    LISTVIEW_GRAVITY_BOTTOM,
    LISTVIEW_GRAVITY_CENTER_VERTICAL,
};

enum ListViewEventType { LISTVIEW_ONSELECTEDITEM_START = 0, LISTVIEW_ONSELECTEDITEM_END };

// Called on the listener object with the list view and the event; listvieweventselector casts a
// subclass member function to this type.
typedef void (kite::KTObject::*SEL_ListViewEvent)(kite::KTObject*, ListViewEventType);
#define listvieweventselector(_SELECTOR) static_cast<kite::ui::SEL_ListViewEvent>(&_SELECTOR)

// A scroll view whose items stack in one column or row with a fixed gap, aligned across.
class ListView : public ScrollView {
public:
    ListView();
    ~ListView() override;

    static ListView* create();
    static kite::KTObject* createInstance();

    bool init() override;
    void setDirection(int dir) override;
    void sortAllChildren() override;
    void interceptTouchEvent(int handleState, Widget* sender, const KTPoint& touchPoint) override;
    std::string getDescription() const override;

    void setItemModel(Widget* model);
    void pushBackItem(Widget* item);
    KTArray* getItems() const { return m_items; }
    unsigned int getIndex(Widget* item) const;
    void setGravity(int gravity);
    void setItemsMargin(float margin);
    float getItemsMargin() const { return m_itemsMargin; }
    int getCurSelectedIndex() const { return m_curSelectedIndex; }
    void addEventListenerListView(kite::KTObject* target, SEL_ListViewEvent selector);

protected:
    void refreshView();
    void onSizeChanged() override;
    Widget* createCloneInstance() override;
    void copySpecialProperties(Widget* model) override;
    void copyClonedWidgetChildren(Widget* model) override;
    void remedyLayoutParameter(Widget* item);
    void updateInnerContainerSize();

    // Widget retained through setItemModel and released in the destructor; copySpecialProperties
    // passes it on to clones.
    Widget* m_model = nullptr;
    // Sets how items align across the scroll direction; only the three values that match the
    // current direction take effect.
    int m_gravity = LISTVIEW_GRAVITY_CENTER_HORIZONTAL;
    float m_itemsMargin = 0.0f;
    kite::KTObject* m_listViewEventListener = nullptr;
    SEL_ListViewEvent m_listViewEventSelector = nullptr;
    // Index of the last item touched, as found by getIndex.
    int m_curSelectedIndex = 0;
    // Starts true so that the first sortAllChildren lays out the items.
    bool m_refreshViewDirty = true;
    // Items in display order; retained in init and released in the destructor.
    KTArray* m_items = nullptr;
};

} // namespace kite::ui
