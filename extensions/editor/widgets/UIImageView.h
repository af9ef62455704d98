/*
 * Declares the image widget. It keeps its nine-slice flag, cap insets, file name and texture kind
 * as members, so the image can be rebuilt when the mode switches or the widget is cloned.
 */
#pragma once

#include "extensions/editor/widgets/UIWidget.h"

namespace kite::ui {

// One image, plain or nine-slice stretched to the widget size.
class ImageView : public Widget {
public:
    static ImageView* create();
    static kite::KTObject* createInstance();

    void loadTexture(const char* fileName, int texType = UI_TEX_TYPE_LOCAL);
    void setScale9Enabled(bool able);
    bool isScale9Enabled() const { return m_scale9Enabled; }
    void setCapInsets(const KTRect& capInsets);

    void setAnchorPoint(const KTPoint& pt) override;
    const KTSize& getContentSize() const override;
    void ignoreContentAdaptWithSize(bool ignore) override;
    KTNode* getVirtualRenderer() override;
    std::string getDescription() const override;

protected:
    void onSizeChanged() override;
    void initRenderer() override;
    void updateTextureColor() override;
    void updateTextureOpacity() override;
    void updateTextureRGBA() override;
    void updateFlippedX() override;
    void updateFlippedY() override;
    Widget* createCloneInstance() override;
    void copySpecialProperties(Widget* model) override;
    void imageTextureScaleChangedWithSize();

    bool m_scale9Enabled = false;
    // The last value that ignoreContentAdaptWithSize accepted, replayed when the nine-slice mode
    // changes.
    bool m_prevIgnoreSize = true;
    KTRect m_capInsets;
    KTNode* m_imageRenderer = nullptr;
    std::string m_textureFile;
    int m_imageTexType = UI_TEX_TYPE_LOCAL;
    // The renderer's content size taken right after loading, and the value getContentSize returns.
    KTSize m_imageTextureSize;
};

} // namespace kite::ui
