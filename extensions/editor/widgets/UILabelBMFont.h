#pragma once

#include "extensions/editor/widgets/UIWidget.h"

namespace kite {
class KTLabelBMFont;
} // namespace kite

namespace kite::ui {

// Text in a bitmap font; the text may be set before the font and shows once the font is set.
class LabelBMFont : public Widget {
public:
    static LabelBMFont* create();
    static kite::KTObject* createInstance();

    void setFntFile(const char* fileName);
    void setText(const char* value);
    const char* getStringValue() const { return m_stringValue.c_str(); }

    void setAnchorPoint(const KTPoint& pt) override;
    const KTSize& getContentSize() const override;
    KTNode* getVirtualRenderer() override;
    std::string getDescription() const override;

protected:
    void onSizeChanged() override;
    void initRenderer() override;
    void updateTextureColor() override;
    void updateTextureOpacity() override;
    void updateTextureRGBA() override;
    Widget* createCloneInstance() override;
    void copySpecialProperties(Widget* model) override;

    KTLabelBMFont* m_labelBMFontRenderer = nullptr;
    bool m_fntFileHasInit = false;
    std::string m_fntFileName;
    std::string m_stringValue;
};

} // namespace kite::ui
