/*
 * Declares the atlas label in two parts: a thin KTLabelAtlas subclass that does the drawing, and
 * the Widget that owns it and remembers its settings.
 */
#pragma once

#include "extensions/editor/widgets/UIWidget.h"
#include "kite/labels/KTLabelAtlas.h"

namespace kite::ui {

// The character-map node of the atlas label: draws nothing until its map is set.
class UICCLabelAtlas : public kite::KTLabelAtlas {
public:
    static UICCLabelAtlas* create();
    // Forwards to initWithString. startCharMap is the character code of the first glyph in the map
    // image.
    void setProperty(const std::string& string, const std::string& charMapFile,
                     unsigned int itemWidth, unsigned int itemHeight, unsigned int startCharMap);
    void draw() override;
    void updateDisplayedOpacity(unsigned char parentOpacity) override;
};

// A string drawn from a character-map image (digits for counters and scores).
class LabelAtlas : public Widget {
public:
    static LabelAtlas* create();
    static kite::KTObject* createInstance();

    // The item sizes are ints here and are cast to unsigned for the renderer. Only the first
    // character of startCharMap is used.
    void setProperty(const std::string& stringValue, const std::string& charMapFile, int itemWidth,
                     int itemHeight, const std::string& startCharMap);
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

    // Created in initRenderer and null before that.
    UICCLabelAtlas* m_laberAtlasRenderer = nullptr;
    std::string m_stringValue;
    std::string m_charMapFileName;
    int m_itemWidth = 0;
    int m_itemHeight = 0;
    std::string m_startCharMap;
};

} // namespace kite::ui
