/*
 * Declares the label widget. The text itself lives only in its KTLabelTTF, while the font name and
 * size are mirrored in members for the getters and for cloning.
 */
#pragma once

#include "extensions/editor/widgets/UIWidget.h"

namespace kite {
class KTLabelTTF;
} // namespace kite

namespace kite::ui {

// Text in a system font, fitted to the widget size; it may grow while pressed.
class Label : public Widget {
public:
    static Label* create();
    static kite::KTObject* createInstance();

    void setText(const std::string& text);
    const char* getStringValue();
    void setFontSize(int size);
    void setFontName(const std::string& name);
    void setTextAreaSize(const KTSize& size);
    void setTextHorizontalAlignment(int alignment);
    void setTextVerticalAlignment(int alignment);
    // Only stores the flag; the press hooks read it.
    void setTouchScaleChangeEnabled(bool enabled) { m_touchScaleChangeEnabled = enabled; }
    bool isTouchScaleChangeEnabled() const { return m_touchScaleChangeEnabled; }
    const std::string& getFontName() const { return m_fontName; }
    int getFontSize() const { return m_fontSize; }

    bool init() override;
    void setAnchorPoint(const KTPoint& pt) override;
    const KTSize& getContentSize() const override;
    KTNode* getVirtualRenderer() override;
    std::string getDescription() const override;

protected:
    void onSizeChanged() override;
    void initRenderer() override;
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;
    void updateTextureColor() override;
    void updateTextureOpacity() override;
    void updateTextureRGBA() override;
    void updateFlippedX() override;
    void updateFlippedY() override;
    Widget* createCloneInstance() override;
    void copySpecialProperties(Widget* model) override;
    void labelScaleChangedWithSize();

    bool m_touchScaleChangeEnabled = false;
    // The scale that fits the text to the widget. The fit records it, and it is reapplied when a
    // press ends.
    float m_normalScaleValueX = 1.0f;
    float m_normalScaleValueY = 1.0f;
    // The default font name, which reaches the renderer only once setFontName is called.
    std::string m_fontName = "Thonburi";
    int m_fontSize = 10;
    // Added to both normal scales while pressed.
    float m_onSelectedScaleOffset = 0.5f;
    KTLabelTTF* m_labelRenderer = nullptr;
};

} // namespace kite::ui
