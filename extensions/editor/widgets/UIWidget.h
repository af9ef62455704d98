/*
 * Declares the widget base class, its touch phases and layout enums, the listener selector type
 * and a static finder for widget trees. Widget overrides the node's child, visit and enter slots
 * so that widget children and render nodes are tracked apart. It also adds virtual hooks for
 * renderers, press looks, colour, flipping and cloning, which are empty in the base for subclasses
 * to fill. A listener is a member-function pointer on any KTObject, cast with toucheventselector
 * and called with the sending widget and one WidgetTouchEvent.
 */
#pragma once

#include <string>

#include "extensions/editor/widgets/UILayoutParameter.h"
#include "kite/nodes/KTNode.h"
#include "kite/shaders/KTTypes.h"

namespace kite {
class KTArray;
class KTDictionary;
class KTEvent;
class KTTouch;
} // namespace kite

namespace kite::ui {

// Phases passed to the listener and to interceptTouchEvent, in the order a touch normally runs.
enum WidgetTouchEvent {
    TOUCH_EVENT_BEGAN = 0,
    TOUCH_EVENT_MOVED,
    TOUCH_EVENT_ENDED,
    TOUCH_EVENT_CANCELED,
};

// Chooses whether the absolute or the percent value is the source when a widget is laid out
// against its parent.
enum SizeType { SIZE_ABSOLUTE = 0, SIZE_PERCENT };
enum PositionType { POSITION_ABSOLUTE = 0, POSITION_PERCENT };
// BRIGHT_NONE matches no look; setBright stores it so that the next style always applies.
enum BrightStyle { BRIGHT_NONE = -1, BRIGHT_NORMAL, BRIGHT_HIGHLIGHT };
enum WidgetType { WidgetTypeWidget = 0, WidgetTypeContainer };

// How a widget's image name is resolved: a file through the texture cache or a sprite-frame name.
enum TextureResourceType { UI_TEX_TYPE_LOCAL = 0, UI_TEX_TYPE_PLIST = 1 };

// A member-function pointer taking the sender and the phase; the macro casts a subclass member to
// this type so it can be stored.
typedef void (kite::KTObject::*SEL_TouchEvent)(kite::KTObject*, WidgetTouchEvent);
#define toucheventselector(_SELECTOR) static_cast<kite::ui::SEL_TouchEvent>(&_SELECTOR)

// Base of every control: a node with a logical size and position that may follow the parent in
// percent, a touch protocol fed by a touch group, press looks, a name and cloning. Widget
// children are kept apart from render nodes.
class Widget : public kite::KTNode {
public:
    Widget();
    ~Widget() override;

    static Widget* create();

    // Node slots
    bool init() override;
    void setPosition(const KTPoint& pos) override;
    using KTNode::setPosition;
    // Returns the logical size, the same value as getSize.
    const KTSize& getContentSize() const override;
    void addChild(KTNode* child) override;
    void addChild(KTNode* child, int zOrder) override;
    void addChild(KTNode* child, int zOrder, int tag) override;
    KTNode* getChildByTag(int tag) override;
    // Returns only widget children; render nodes are reached through getNodes.
    KTArray* getChildren() override;
    unsigned int getChildrenCount() const override;
    void removeFromParent() override;
    void removeFromParentAndCleanup(bool cleanup) override;
    void removeChild(KTNode* child) override;
    void removeChild(KTNode* child, bool cleanup) override;
    void removeChildByTag(int tag, bool cleanup) override;
    using KTNode::removeChildByTag;
    void removeAllChildren() override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    void sortAllChildren() override;
    void onEnter() override;
    void onExit() override;
    void visit() override;

    // Widget slots
    virtual void setEnabled(bool enabled);
    virtual void setTouchEnabled(bool enabled);
    virtual Widget* getChildByName(const char* name);
    // Render nodes join the node tree for drawing but stay out of widget walks such as enabling,
    // sizing and cloning.
    virtual void addNode(KTNode* node);
    virtual void addNode(KTNode* node, int zOrder);
    virtual void addNode(KTNode* node, int zOrder, int tag);
    virtual KTNode* getNodeByTag(int tag);
    virtual KTArray* getNodes();
    virtual void removeNode(KTNode* node);
    virtual void removeNodeByTag(int tag);
    virtual void removeAllNodes();
    virtual void setFlipX(bool flipX);
    virtual bool isFlipX() { return m_flippedX; }
    virtual void setFlipY(bool flipY);
    virtual bool isFlipY() { return m_flippedY; }
    virtual void setColor(const ktColor3B& color);
    virtual void setOpacity(unsigned char opacity);
    virtual void interceptTouchEvent(int event, Widget* sender, const KTPoint& touchPoint);
    // Sets the custom size, which becomes the logical size only while content adaptation is off.
    virtual void setSize(const KTSize& size);
    virtual void setSizePercent(const KTPoint& percent);
    virtual const KTSize& getSize() const;
    // Takes a point in world space; the widget converts it to its own space.
    virtual bool hitTest(const KTPoint& pt);
    virtual bool onTouchBegan(KTTouch* touch, KTEvent* event);
    virtual void onTouchMoved(KTTouch* touch, KTEvent* event);
    virtual void onTouchEnded(KTTouch* touch, KTEvent* event);
    virtual void onTouchCancelled(KTTouch* touch, KTEvent* event);
    // When true, the logical size follows the content size and the custom size is kept aside for
    // when it is turned off.
    virtual void ignoreContentAdaptWithSize(bool ignore);
    virtual KTNode* getVirtualRenderer();
    virtual std::string getDescription() const;

    // Plain accessors
    bool isEnabled() const { return m_enabled; }
    bool isBright() const { return m_bright; }
    bool isTouchEnabled() const { return m_touchEnabled; }
    bool isFocused() const { return m_focused; }
    int getBrightStyle() const { return m_brightStyle; }
    const char* getName() const { return m_name.c_str(); }
    // A null name is stored as an empty string, so getName never returns null.
    void setName(const char* name) { m_name = name ? name : ""; }
    int getActionTag() const { return m_actionTag; }
    void setActionTag(int tag) { m_actionTag = tag; }
    int getWidgetType() const { return m_widgetType; }
    int getSizeType() const { return m_sizeType; }
    void setSizeType(int type) { m_sizeType = type; }
    int getPositionType() const { return m_positionType; }
    void setPositionType(int type) { m_positionType = type; }
    const KTPoint& getSizePercent() const { return m_sizePercent; }
    const KTPoint& getPositionPercent() const { return m_positionPercent; }
    const KTSize& getCustomSize() const { return m_customSize; }
    bool isIgnoreContentAdaptWithSize() const { return m_ignoreSize; }
    const KTPoint& getTouchStartPos() const { return m_touchStartPos; }
    const KTPoint& getTouchMovePos() const { return m_touchMovePos; }
    const KTPoint& getTouchEndPos() const { return m_touchEndPos; }
    const ktColor3B& getColor() const { return m_color; }
    unsigned char getOpacity() const { return m_opacity; }
    bool isHitted() const { return m_hitted; }

    void setBright(bool bright);
    void setBrightStyle(int style);
    void setFocused(bool focused);
    void setPositionPercent(const KTPoint& percent);

    void addTouchEventListener(kite::KTObject* target, SEL_TouchEvent selector);

    void setLayoutParameter(LayoutParameter* parameter);
    LayoutParameter* getLayoutParameter(int type);

    float getLeftInParent();
    float getBottomInParent();
    float getRightInParent();
    float getTopInParent();

    // Null when the parent is absent or is not a widget.
    Widget* getWidgetParent();
    void updateSizeAndPosition();
    void updateSizeAndPosition(const KTSize& parentSize);
    bool isPointInClippingParents(const KTPoint& pt);
    bool isAffectedByClipping() const { return m_affectedByClipping; }

    // Returns a new widget of the model's dynamic type with its properties and widget children
    // copied.
    Widget* clone();

protected:
    // Called after any size change; the base re-lays out widget children, so an override that
    // skips it stops the cascade.
    virtual void onSizeChanged();
    virtual void initRenderer() {}
    virtual void onPressStateChangedToNormal() {}
    virtual void onPressStateChangedToPressed() {}
    virtual void onPressStateChangedToDisabled() {}
    virtual void updateTextureColor() {}
    virtual void updateTextureOpacity() {}
    virtual void updateTextureRGBA() {}
    virtual void updateFlippedX() {}
    virtual void updateFlippedY() {}
    // Subclasses return a fresh instance of their own type so that clone keeps the dynamic type.
    virtual Widget* createCloneInstance();
    // Hook for subclass fields, run from copyProperties between the size copies and the position
    // copies.
    virtual void copySpecialProperties(Widget* model) {}
    virtual void copyClonedWidgetChildren(Widget* model);

    void copyProperties(Widget* model);
    // The parent's size for percent values: a widget parent's logical size, else the node's.
    KTSize parentSizeForPercent();
    bool createWidgetContainers();

    void updateColorToRenderer(KTNode* renderer);
    void updateOpacityToRenderer(KTNode* renderer);
    void updateRGBAToRenderer(KTNode* renderer);
    void updateAnchorPoint();
    // Nine-slice images always follow the widget size: turning nine-slice on stops ignoring the
    // content size and keeps the old setting, which turning it off brings back.
    void switchIgnoreSizeForScale9(bool scale9, bool& prevIgnoreSize);

    void pushDownEvent();
    void moveEvent();
    void releaseUpEvent();
    void cancelUpEvent();

    // m_enabled gates both drawing and touches, while m_touchEnabled gates only touches and starts
    // false, so a new widget ignores touches until it is enabled.
    bool m_enabled = true;
    bool m_bright = true;
    bool m_touchEnabled = false;
    bool m_focused = false;
    // Stays BRIGHT_NONE until init applies the normal look.
    int m_brightStyle = BRIGHT_NONE;
    KTPoint m_touchStartPos;
    KTPoint m_touchMovePos;
    KTPoint m_touchEndPos;
    // Set together by addTouchEventListener; the target is not owned.
    kite::KTObject* m_touchEventListener = nullptr;
    SEL_TouchEvent m_touchEventSelector = nullptr;
    std::string m_name = "default";
    int m_widgetType = WidgetTypeWidget;
    int m_actionTag = 0;
    // m_size is the logical size used by hit tests and edges; m_customSize is the requested size,
    // kept while content adaptation overrides it.
    KTSize m_size;
    KTSize m_customSize;
    bool m_ignoreSize = false;
    bool m_affectedByClipping = false;
    int m_sizeType = SIZE_ABSOLUTE;
    // Fractions of the parent size, such as 0.5 for half, kept in step with the absolute values
    // while running.
    KTPoint m_sizePercent;
    int m_positionType = POSITION_ABSOLUTE;
    KTPoint m_positionPercent;
    // A copy of the node's reorder flag, taken in sortAllChildren.
    bool m_reorderWidgetChildDirty = true;
    // Set by onTouchBegan when the touch landed inside the widget and inside its clipping parents.
    bool m_hitted = false;
    // Created and retained in init, released in the destructor; the dictionary keys layout
    // parameters by layout type.
    KTArray* m_widgetChildren = nullptr;
    KTDictionary* m_layoutParameterDictionary = nullptr;
    KTArray* m_nodes = nullptr;
    ktColor3B m_color{255, 255, 255};
    unsigned char m_opacity = 255;
    bool m_flippedX = false;
    bool m_flippedY = false;
};

// Static tree searches that return the first match, or null when there is none.
class WidgetFinder {
public:
    static Widget* findWidgetByActionTag(Widget* root, int tag);
    static Widget* findWidgetByRelativeName(Widget* root, const char* name);
};

} // namespace kite::ui
