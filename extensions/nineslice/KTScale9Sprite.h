#pragma once

#include "kite/base/KTGeometry.h"
#include "kite/nodes/KTNodeRGBA.h"

namespace kite {
class KTSprite;
class KTSpriteBatchNode;
class KTSpriteFrame;
} // namespace kite

namespace kite::extension {

// An image stretched to any size while its borders keep their width: cap insets cut it into
// nine slices, drawn through one batch node. Corners keep their size, edges stretch one way and
// the centre both ways.
class KTScale9Sprite : public KTNodeRGBA {
public:
    KTScale9Sprite();
    ~KTScale9Sprite() override;

    // Empty until an image comes through setSpriteFrame or an initialiser.
    static KTScale9Sprite* create();
    static KTScale9Sprite* create(const KTRect& capInsets, const char* file);

    bool init() override;
    void setContentSize(const KTSize& size) override;
    void visit() override;
    unsigned char getOpacity() override;
    void setOpacity(unsigned char opacity) override;
    void updateDisplayedOpacity(unsigned char parentOpacity) override;
    const ktColor3B& getColor() override;
    void setColor(const ktColor3B& color) override;
    void updateDisplayedColor(const ktColor3B& parentColor) override;
    void setOpacityModifyRGB(bool value) override;
    bool isOpacityModifyRGB() override;

    virtual KTSize getOriginalSize() { return m_originalSize; }
    virtual KTSize getPreferredSize() { return m_preferredSize; }
    virtual void setPreferredSize(KTSize size);
    virtual KTRect getCapInsets() { return m_capInsets; }
    virtual void setCapInsets(KTRect capInsets);
    virtual float getInsetLeft() { return m_insetLeft; }
    virtual void setInsetLeft(float value);
    virtual float getInsetTop() { return m_insetTop; }
    virtual void setInsetTop(float value);
    virtual float getInsetRight() { return m_insetRight; }
    virtual void setInsetRight(float value);
    virtual float getInsetBottom() { return m_insetBottom; }
    virtual void setInsetBottom(float value);

    virtual bool initWithBatchNode(KTSpriteBatchNode* batchnode, KTRect rect, bool rotated,
                                   KTRect capInsets);
    virtual bool initWithBatchNode(KTSpriteBatchNode* batchnode, KTRect rect, KTRect capInsets);
    virtual bool initWithFile(const char* file, KTRect rect, KTRect capInsets);
    virtual bool initWithFile(const char* file, KTRect rect);
    virtual bool initWithFile(KTRect capInsets, const char* file);
    virtual bool initWithFile(const char* file);
    virtual bool initWithSpriteFrame(KTSpriteFrame* spriteFrame, KTRect capInsets);
    virtual bool initWithSpriteFrame(KTSpriteFrame* spriteFrame);
    virtual bool initWithSpriteFrameName(const char* spriteFrameName, KTRect capInsets);
    virtual bool initWithSpriteFrameName(const char* spriteFrameName);
    virtual bool updateWithBatchNode(KTSpriteBatchNode* batchnode, KTRect rect, bool rotated,
                                     KTRect capInsets);
    virtual void setSpriteFrame(KTSpriteFrame* spriteFrame);

    // The centre region the slices were cut with (insets kept inside the image).
    const KTRect& getCapInsetsInternal() const { return m_capInsetsInternal; }
    KTSpriteBatchNode* getBatchNode() const { return m_scale9Image; }
    // Slices by their tag (0 centre, 1 top, 2 left, 3 right, 4 bottom, 5 top right, 6 top left,
    // 7 bottom right, 8 bottom left); null before an image is set.
    KTSprite* getSlice(int tag) const;

protected:
    void updateCapInset();
    void updatePositions();

    KTSize m_originalSize;
    KTSize m_preferredSize;
    KTRect m_capInsets;
    float m_insetLeft = 0.0f;
    float m_insetTop = 0.0f;
    float m_insetRight = 0.0f;
    float m_insetBottom = 0.0f;
    bool m_spritesGenerated = false;
    KTRect m_spriteRect;
    bool m_spriteFrameRotated = false;
    KTRect m_capInsetsInternal;
    bool m_positionsAreDirty = false;
    KTSpriteBatchNode* m_scale9Image = nullptr;
    KTSprite* m_topLeft = nullptr;
    KTSprite* m_top = nullptr;
    KTSprite* m_topRight = nullptr;
    KTSprite* m_left = nullptr;
    KTSprite* m_centre = nullptr;
    KTSprite* m_right = nullptr;
    KTSprite* m_bottomLeft = nullptr;
    KTSprite* m_bottom = nullptr;
    KTSprite* m_bottomRight = nullptr;
    bool m_opacityModifyRGB = false;
    unsigned char m_opacity = 255;
    ktColor3B m_color{255, 255, 255};
};

} // namespace kite::extension
