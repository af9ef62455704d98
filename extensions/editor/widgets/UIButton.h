/*
 * Declares a push-button widget built from three StateImage slots, one for each press state, plus
 * a title label. Each slot keeps a record of where its image came from (file name, texture kind
 * and cap insets) next to its renderer and its measured size and scale. The public loaders and
 * cap-inset setters each act on one state. The loadState, fitState and setStateCapInsets helpers
 * work on whichever slot they are handed. The renderer getters return the slot nodes themselves,
 * which are null until a renderer is made.
 */
#pragma once

#include "extensions/editor/widgets/UIWidget.h"

namespace kite {
class KTLabelTTF;
} // namespace kite

namespace kite::ui {

// A push button: normal, pressed and disabled images (plain or nine-slice) under a title, with
// an optional zoom while pressed.
class Button : public Widget {
public:
    Button() = default;
    ~Button() override = default;

    static Button* create();
    // Returns the new button as a KTObject*, the shape that the other widgets in this folder
    // register with ObjectFactory under their type name.
    static kite::KTObject* createInstance();

    bool init() override;
    void setAnchorPoint(const KTPoint& pt) override;
    const KTSize& getContentSize() const override;
    void ignoreContentAdaptWithSize(bool ignore) override;
    KTNode* getVirtualRenderer() override;
    std::string getDescription() const override;

    virtual void setScale9Enabled(bool able);
    bool isScale9Enabled() const { return m_scale9Enabled; }

    void loadTextures(const char* normal, const char* selected, const char* disabled,
                      int texType = UI_TEX_TYPE_LOCAL);
    void loadTextureNormal(const char* normal, int texType = UI_TEX_TYPE_LOCAL);
    void loadTexturePressed(const char* selected, int texType = UI_TEX_TYPE_LOCAL);
    void loadTextureDisabled(const char* disabled, int texType = UI_TEX_TYPE_LOCAL);
    void setCapInsets(const KTRect& capInsets);
    void setCapInsetsNormal(const KTRect& capInsets);
    void setCapInsetsPressed(const KTRect& capInsets);
    void setCapInsetsDisabled(const KTRect& capInsets);
    void setPressedActionEnabled(bool enabled) { m_pressedActionEnabled = enabled; }

    void setTitleText(const std::string& text);
    const char* getTitleText() const;
    void setTitleColor(const ktColor3B& color);
    const ktColor3B& getTitleColor() const { return m_titleColor; }
    void setTitleFontSize(float size);
    float getTitleFontSize() const;
    void setTitleFontName(const char* fontName);
    const char* getTitleFontName() const;

    KTNode* getNormalRenderer() const { return m_normal.renderer; }
    KTNode* getPressedRenderer() const { return m_pressed.renderer; }
    KTNode* getDisabledRenderer() const { return m_disabled.renderer; }
    KTLabelTTF* getTitleRenderer() const { return m_titleRenderer; }

protected:
    void onSizeChanged() override;
    void initRenderer() override;
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;
    void onPressStateChangedToDisabled() override;
    void updateTextureColor() override;
    void updateTextureOpacity() override;
    void updateTextureRGBA() override;
    void updateFlippedX() override;
    void updateFlippedY() override;
    Widget* createCloneInstance() override;
    void copySpecialProperties(Widget* model) override;

    // The three state images share one loader and one fit; each has its own slot.
    struct StateImage {
        // Null until a renderer exists for this state, and the getters hand it out as it is.
        KTNode* renderer = nullptr;
        std::string fileName;
        KTRect capInsets;
        int texType = UI_TEX_TYPE_LOCAL;
        KTSize textureSize;
        // Both scale factors start at 1, the identity, until a fit changes them.
        float scaleX = 1.0f;
        float scaleY = 1.0f;
        bool loaded = false;
    };
    void loadState(StateImage& state, const char* name, int texType);
    void fitState(StateImage& state, bool normal, bool keepsScale);
    void setStateCapInsets(StateImage& state, const KTRect& capInsets);

    StateImage m_normal;
    StateImage m_pressed;
    StateImage m_disabled;
    // The title's colour is also held in m_titleColor, so getTitleColor can answer without asking
    // the label.
    KTLabelTTF* m_titleRenderer = nullptr;
    bool m_prevIgnoreSize = true;
    bool m_scale9Enabled = false;
    bool m_pressedActionEnabled = false;
    // Title colour starts as white, 255 on every channel.
    ktColor3B m_titleColor{255, 255, 255};
};

} // namespace kite::ui
