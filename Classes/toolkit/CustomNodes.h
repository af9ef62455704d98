#pragma once

#include <cstdarg>
#include <string>

#include "extensions/scrollview/KTScrollView.h"
#include "kite/menus/KTMenu.h"

namespace kite {
class KTArray;
class KTLabelAtlas;
class KTLabelTTF;
class KTLayerColor;
class KTMenuItem;
} // namespace kite

// A menu that never swallows touches, so a scroll view or layer behind it also gets them, and
// that drops a press once the finger travels more than 25 points.
class XMenu : public kite::KTMenu {
public:
    static XMenu* create(kite::KTMenuItem* item, ...) __attribute__((sentinel));
    static XMenu* createWithArray(kite::KTArray* items);
    static XMenu* createWithItems(kite::KTMenuItem* firstItem, va_list args);

    void registerWithTouchDispatcher() override;
    bool ktTouchBegan(kite::KTTouch* touch, kite::KTEvent* event) override;
    void ktTouchMoved(kite::KTTouch* touch, kite::KTEvent* event) override;
    void ktTouchEnded(kite::KTTouch* touch, kite::KTEvent* event) override;

private:
    kite::KTPoint touchBeganPoint;
};

// A fixed-width number: the digits right-aligned, the free places on the left filled with
// zeros from a second atlas.
class XLabelAltas : public kite::KTNode {
public:
    static XLabelAltas* create(unsigned int digitCount, const char* zeroFile, const char* digitFile,
                               const char* text, unsigned int itemWidth, unsigned int itemHeight,
                               unsigned int startChar);
    void setString(const char* text);

    kite::KTLabelAtlas* getDigitLabel() const { return digitLabel; }
    kite::KTLabelAtlas* getZeroLabel() const { return zeroLabel; }

private:
    bool init(unsigned int digitCount, const char* zeroFile, const char* digitFile,
              const char* text, unsigned int itemWidth, unsigned int itemHeight,
              unsigned int startChar);

    kite::KTLabelAtlas* digitLabel = nullptr;
    kite::KTLabelAtlas* zeroLabel = nullptr;
    unsigned int digitCount = 0;
};

// A centred, wrapped system-font label of the text at the size and wrap width a screen gives
// it; when that takes more height than the room holds, the wrap widens to the room's width, then
// the font shrinks a point at a time (to 11 at the least), so the text stays in its place.
kite::KTLabelTTF* createFittedLabel(const std::string& text, const char* font, float size,
                                    float width, const kite::KTSize& room);

// A clipped strip that runs a text wider than itself as a marquee; a text that fits is placed
// by its alignment (0 left, 1 centre, 2 right).
class XScrollTTF : public kite::extension::KTScrollView {
public:
    static XScrollTTF* create(kite::KTLabelTTF* content, float viewWidth, int alignment, int mode,
                              bool autoStart);

    void startScroll();
    void resetScroll();

    virtual kite::KTLabelTTF* getContent() const { return content; }
    virtual void setContent(kite::KTLabelTTF* value) { content = value; }
    virtual float getViewWidth() const { return viewWidth; }
    virtual void setViewWidth(float value) { viewWidth = value; }
    virtual int getAlignment() const { return alignment; }
    virtual void setAlignment(int value) { alignment = value; }
    virtual int getSpeed() const { return speed; }
    virtual void setSpeed(int value) { speed = value; }
    virtual float getStartDelay() const { return startDelay; }
    virtual void setStartDelay(float value) { startDelay = value; }
    virtual int getJumpDivisor() const { return jumpDivisor; }
    virtual void setJumpDivisor(int value) { jumpDivisor = value; }
    virtual float getEndDelay() const { return endDelay; }
    virtual void setEndDelay(float value) { endDelay = value; }
    virtual bool getAutoStart() const { return autoStart; }
    virtual void setAutoStart(bool value) { autoStart = value; }

private:
    XScrollTTF(kite::KTLabelTTF* content, float viewWidth, int alignment, bool autoStart);
    bool build();

    kite::KTLabelTTF* content;
    float viewWidth;
    int alignment;
    int speed = 8;
    float startDelay = 0.0f;
    int jumpDivisor = 1000000;
    float endDelay = 0.0f;
    bool autoStart;
    float contentHeight = 0.0f;
    float contentWidth = 0.0f;
    kite::KTLayerColor* container = nullptr;
};
