/*
 * Declares the container widget's layout, background colour and clipping kinds, and the Layout
 * class. Its fields hold the background settings, the clipping state and the dirty flags that
 * defer placement and clipping-rectangle work until they are needed.
 */
#pragma once

#include "extensions/editor/widgets/UIWidget.h"

namespace kite {
class KTDrawNode;
class KTLayerColor;
class KTLayerGradient;
} // namespace kite

namespace kite::ui {

// Absolute placement leaves children where they were put. The linear kinds stack widget children
// by their linear parameters, and relative places them against the parent or a named sibling.
enum LayoutType {
    LAYOUT_ABSOLUTE = 0,
    LAYOUT_LINEAR_VERTICAL,
    LAYOUT_LINEAR_HORIZONTAL,
    LAYOUT_RELATIVE,
};

// Solid uses a colour layer and gradient a gradient layer; none has neither.
enum LayoutBackGroundColorType {
    LAYOUT_COLOR_NONE = 0,
    LAYOUT_COLOR_SOLID,
    LAYOUT_COLOR_GRADIENT,
};

// Stencil is the default. Scissor clips to the screen rectangle computed in getClippingRect.
enum LayoutClippingType { LAYOUT_CLIPPING_STENCIL = 0, LAYOUT_CLIPPING_SCISSOR };

// The container widget ("Panel"): an optional background image and colour, clipping of its
// children by stencil or scissor, and linear or relative placement of its widget children,
// done lazily before the next draw.
class Layout : public Widget {
public:
    Layout();
    ~Layout() override;

    static Layout* create();
    static kite::KTObject* createInstance();

    bool init() override;
    void addChild(KTNode* child) override;
    void addChild(KTNode* child, int zOrder) override;
    void addChild(KTNode* child, int zOrder, int tag) override;
    void removeChild(KTNode* child) override;
    void removeChild(KTNode* child, bool cleanup) override;
    void removeAllChildren() override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    void sortAllChildren() override;
    void onEnter() override;
    void onExit() override;
    void visit() override;
    bool hitTest(const KTPoint& pt) override;
    std::string getDescription() const override;

    virtual void setClippingEnabled(bool able);
    virtual bool isClippingEnabled() { return m_clippingEnabled; }
    virtual void setLayoutType(int type);
    virtual int getLayoutType() const { return m_layoutType; }
    virtual void doLayout();

    void setClippingType(int type);
    int getClippingType() const { return m_clippingType; }

    void setBackGroundImage(const char* fileName, int texType = UI_TEX_TYPE_LOCAL);
    void setBackGroundImageScale9Enabled(bool able);
    void setBackGroundImageCapInsets(const KTRect& capInsets);
    void setBackGroundColorType(int type);
    void setBackGroundColor(const ktColor3B& color);
    void setBackGroundColor(const ktColor3B& startColor, const ktColor3B& endColor);
    void setBackGroundColorOpacity(unsigned char opacity);
    void setBackGroundColorVector(const KTPoint& vector);
    void removeBackGroundImage();

    KTNode* getBackGroundImage() const { return m_backGroundImage; }
    KTLayerColor* getColorRender() const { return m_colorRender; }
    KTLayerGradient* getGradientRender() const { return m_gradientRender; }
    KTDrawNode* getClippingStencil() const { return m_clippingStencil; }
    bool isBackGroundImageScale9Enabled() const { return m_backGroundScale9Enabled; }
    int getBackGroundColorType() const { return m_colorType; }
    const KTRect& getClippingRect();

protected:
    void onSizeChanged() override;
    Widget* createCloneInstance() override;
    void copySpecialProperties(Widget* model) override;

    void supplyTheLayoutParameterLackToChild(Widget* child);
    void addBackGroundImage();
    void setStencilClippingSize();
    void stencilClippingVisit();
    void scissorClippingVisit();
    void doLinearVertical();
    void doLinearHorizontal();
    void doRelative();

    bool m_clippingEnabled = false;
    bool m_backGroundScale9Enabled = false;
    // Either a sprite or a nine-slice sprite, according to m_backGroundScale9Enabled when the node
    // was created; the static casts in the source file rely on that match.
    KTNode* m_backGroundImage = nullptr;
    std::string m_backGroundImageFileName;
    KTRect m_backGroundImageCapInsets;
    int m_colorType = LAYOUT_COLOR_NONE;
    int m_bgImageTexType = UI_TEX_TYPE_LOCAL;
    KTLayerColor* m_colorRender = nullptr;
    KTLayerGradient* m_gradientRender = nullptr;
    ktColor3B m_backGroundColor{255, 255, 255};
    ktColor3B m_backGroundStartColor{255, 255, 255};
    ktColor3B m_backGroundEndColor{255, 255, 255};
    // The gradient direction; the default points along negative y.
    KTPoint m_alongVector{0.0f, -1.0f};
    unsigned char m_backGroundOpacity = 255;
    int m_layoutType = LAYOUT_ABSOLUTE;
    int m_clippingType = LAYOUT_CLIPPING_STENCIL;
    // Exists only while stencil clipping is on. It is retained by this layout and is not one of
    // its children.
    KTDrawNode* m_clippingStencil = nullptr;
    // True when this layout turns the scissor test on and off itself, and false when a
    // scissor-clipping ancestor already has it on.
    bool m_handleScissor = false;
    KTRect m_clippingRect;
    // The nearest clipping-enabled Layout ancestor found by getClippingRect, whose rectangle
    // bounds this one; it is not owned.
    Layout* m_clippingParent = nullptr;
    // Set by child, type and size changes, and cleared by doLayout.
    bool m_doLayoutDirty = true;
    // Cleared by getClippingRect, and set again by onEnter and onSizeChanged.
    bool m_clippingRectDirty = true;
};

} // namespace kite::ui
