#pragma once

#include "kite/menus/KTMenuItem.h"

namespace kite {

// Tag of the zoom a label item runs while selected.
constexpr int kKTZoomActionTag = static_cast<int>(0xC0C05002u);

// A menu item showing a label (any node with colour) that zooms while selected and greys
// out while disabled.
class KTMenuItemLabel : public KTMenuItem {
public:
    KTMenuItemLabel();
    ~KTMenuItemLabel() override;

    static KTMenuItemLabel* create(KTNode* label, KTObject* target, SEL_MenuHandler selector);
    static KTMenuItemLabel* create(KTNode* label);
    bool initWithLabel(KTNode* label, KTObject* target, SEL_MenuHandler selector);

    virtual const ktColor3B& getDisabledColor() { return m_disabledColor; }
    virtual void setDisabledColor(const ktColor3B& color) { m_disabledColor = color; }
    virtual KTNode* getLabel() { return m_label; }
    virtual void setLabel(KTNode* label);

    void activate() override;
    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

protected:
    ktColor3B m_disabledColor{126, 126, 126};
    KTNode* m_label = nullptr;
    ktColor3B m_colorBackup{255, 255, 255};
    float m_originalScale = 1.0f;
};

} // namespace kite
