/*
 * Declares the slider widget and its event type. It also declares the member-function pointer a
 * listener registers with and a macro that casts a member function to it.
 */
#pragma once

#include "extensions/editor/widgets/UIWidget.h"

namespace kite {
class KTSprite;
} // namespace kite

namespace kite::ui {

// The only event sent; percentChangedEvent passes it on every touch-driven change.
enum SliderEventType { SLIDER_PERCENTCHANGED = 0 };

// Called on the listener object with the slider and the event type.
typedef void (kite::KTObject::*SEL_SlidPercentChangedEvent)(kite::KTObject*, SliderEventType);
// Converts a pointer to a member of a KTObject subclass into SEL_SlidPercentChangedEvent for
// addEventListenerSlider.
#define sliderpercentchangedselector(_SELECTOR)                                                    \
    static_cast<kite::ui::SEL_SlidPercentChangedEvent>(&_SELECTOR)

// A horizontal slider: a track, a progress image up to the percent and a ball that follows
// touches; the listener hears every change made by a touch.
class Slider : public Widget {
public:
    static Slider* create();
    static kite::KTObject* createInstance();

    bool init() override;

    void loadBarTexture(const char* fileName, int texType = UI_TEX_TYPE_LOCAL);
    void loadProgressBarTexture(const char* fileName, int texType = UI_TEX_TYPE_LOCAL);
    void loadBallTextures(const char* normal, const char* pressed, const char* disabled,
                          int texType = UI_TEX_TYPE_LOCAL);
    void loadBallTextureNormal(const char* normal, int texType = UI_TEX_TYPE_LOCAL);
    void loadBallTexturePressed(const char* pressed, int texType = UI_TEX_TYPE_LOCAL);
    void loadBallTextureDisabled(const char* disabled, int texType = UI_TEX_TYPE_LOCAL);
    void setScale9Enabled(bool able);
    bool isScale9Enabled() const { return m_scale9Enabled; }
    void setCapInsetsBar(const KTRect& capInsets);
    void setCapInsetsProgressBar(const KTRect& capInsets);
    void setPercent(int percent);
    int getPercent() const { return m_percent; }
    // Returns a percent from a local x, unclamped, so it can fall outside 0..100.
    float getPercentAtPosition(float px);
    void addEventListenerSlider(kite::KTObject* target, SEL_SlidPercentChangedEvent selector);

    bool onTouchBegan(KTTouch* touch, KTEvent* event) override;
    void onTouchMoved(KTTouch* touch, KTEvent* event) override;
    void onTouchEnded(KTTouch* touch, KTEvent* event) override;
    void onTouchCancelled(KTTouch* touch, KTEvent* event) override;
    const KTSize& getContentSize() const override;
    void ignoreContentAdaptWithSize(bool ignore) override;
    KTNode* getVirtualRenderer() override;
    std::string getDescription() const override;

    // The ball container node; its x is the ball's position on the track.
    KTNode* getBallNode() const { return m_slidBallRenderer; }
    KTNode* getProgressBarRenderer() const { return m_progressBarRenderer; }
    float getBarLength() const { return m_barLength; }

protected:
    void onSizeChanged() override;
    void initRenderer() override;
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;
    void onPressStateChangedToDisabled() override;
    void updateTextureColor() override;
    void updateTextureOpacity() override;
    void updateTextureRGBA() override;
    Widget* createCloneInstance() override;
    void copySpecialProperties(Widget* model) override;

    // Recompute the scale and m_barLength after a texture or size change; both normally end with
    // setPercent.
    void barRendererScaleChangedWithSize();
    void progressBarRendererScaleChangedWithSize();
    void loadBall(KTSprite* ball, std::string& fileName, int& kind, const char* name, int texType);
    void showBall(KTSprite* visible);
    void percentChangedEvent();

    KTNode* m_barRenderer = nullptr;
    KTNode* m_progressBarRenderer = nullptr;
    // Progress image size used by setPercent: the natural texture size, or the stretched size
    // under scale9.
    KTSize m_progressBarTextureSize;
    KTSprite* m_slidBallNormalRenderer = nullptr;
    KTSprite* m_slidBallPressedRenderer = nullptr;
    KTSprite* m_slidBallDisabledRenderer = nullptr;
    KTNode* m_slidBallRenderer = nullptr;
    // Track width in local units; the ball spans -m_barLength/2 to +m_barLength/2.
    float m_barLength = 0.0f;
    // Kept in 0..100 by setPercent.
    int m_percent = 0;
    bool m_scale9Enabled = false;
    // The last accepted ignore-size choice, handed to switchIgnoreSizeForScale9 when scale9
    // changes.
    bool m_prevIgnoreSize = true;
    // Source names of the last successful loads, reused for reloads and clones.
    std::string m_textureFile;
    std::string m_progressBarTextureFile;
    std::string m_slidBallNormalTextureFile;
    std::string m_slidBallPressedTextureFile;
    std::string m_slidBallDisabledTextureFile;
    // Cap insets are kept even while scale9 is off.
    KTRect m_capInsetsBarRenderer;
    KTRect m_capInsetsProgressBarRenderer;
    kite::KTObject* m_sliderEventListener = nullptr;
    SEL_SlidPercentChangedEvent m_sliderEventSelector = nullptr;
    // Texture types paired with the stored names.
    int m_barTexType = UI_TEX_TYPE_LOCAL;
    int m_progressBarTexType = UI_TEX_TYPE_LOCAL;
    int m_ballNTexType = UI_TEX_TYPE_LOCAL;
    int m_ballPTexType = UI_TEX_TYPE_LOCAL;
    int m_ballDTexType = UI_TEX_TYPE_LOCAL;
};

} // namespace kite::ui
