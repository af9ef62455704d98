/*
 * Declares the loading bar widget and its two fill directions.
 */
#pragma once

#include "extensions/editor/widgets/UIWidget.h"

namespace kite::ui {

// Left fills from the left end; Right fills from the right end, with a plain sprite mirrored.
enum LoadingBarType { LoadingBarTypeLeft = 0, LoadingBarTypeRight };

// A horizontal progress bar filling from the left or the right: a plain bar is cut by its
// texture rectangle, a nine-slice bar shortened through its preferred size.
class LoadingBar : public Widget {
public:
    static LoadingBar* create();
    static kite::KTObject* createInstance();

    void setDirection(int direction);
    int getDirection() const { return m_barType; }
    void loadTexture(const char* texture, int texType = UI_TEX_TYPE_LOCAL);
    void setPercent(int percent);
    int getPercent() const { return m_percent; }
    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return m_scale9Enabled; }
    void setCapInsets(const KTRect& capInsets);
    float getTotalLength() const { return m_totalLength; }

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
    Widget* createCloneInstance() override;
    void copySpecialProperties(Widget* model) override;
    void barRendererScaleChangedWithSize();
    void setScale9Scale();
    void applyDirectionLook();

    int m_barType = LoadingBarTypeLeft;
    // Fill in whole percent from 0 to 100; a new bar starts full.
    int m_percent = 100;
    // Full length the percent is measured against; setPercent ignores calls while it is zero or
    // less.
    float m_totalLength = 0.0f;
    KTNode* m_barRenderer = nullptr;
    int m_renderBarTexType = UI_TEX_TYPE_LOCAL;
    // Unscaled size of the loaded texture, which is also what getContentSize returns.
    KTSize m_barRendererTextureSize;
    bool m_scale9Enabled = false;
    // Size mode to restore when scale9 is switched off.
    bool m_prevIgnoreSize = true;
    KTRect m_capInsets;
    // Texture name reloaded into a new renderer when scale9 is toggled.
    std::string m_textureFile;
};

} // namespace kite::ui
