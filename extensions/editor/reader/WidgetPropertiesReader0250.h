#pragma once

#include "extensions/editor/reader/WidgetPropertiesReader.h"

namespace kite::extension {

// Widget trees of older UI files (no version, or below 250): a fixed table of class names and
// one setter per class that reads every option itself. Images are files beside the UI file or,
// with "useMergedTexture", sprite-frame names.
class WidgetPropertiesReader0250 : public WidgetPropertiesReader {
public:
    void applyReaderProperties(WidgetReaderProtocol* reader, kite::ui::Widget* widget,
                               const rapidjson::Value& options) override;
    void applyCustomProperties(const std::string& className, kite::ui::Widget* widget,
                               const rapidjson::Value& customProperty) override;

    virtual void setCommonProperties(kite::ui::Widget* widget, const rapidjson::Value& options);
    virtual void setColorProperties(kite::ui::Widget* widget, const rapidjson::Value& options);
    virtual void setButtonProperties(kite::ui::Widget* widget, const rapidjson::Value& options);
    virtual void setCheckBoxProperties(kite::ui::Widget* widget, const rapidjson::Value& options);
    virtual void setImageViewProperties(kite::ui::Widget* widget, const rapidjson::Value& options);
    virtual void setLabelProperties(kite::ui::Widget* widget, const rapidjson::Value& options);
    virtual void setLabelAtlasProperties(kite::ui::Widget* widget, const rapidjson::Value& options);
    virtual void setLabelBMFontProperties(kite::ui::Widget* widget,
                                          const rapidjson::Value& options);
    virtual void setLoadingBarProperties(kite::ui::Widget* widget, const rapidjson::Value& options);
    virtual void setSliderProperties(kite::ui::Widget* widget, const rapidjson::Value& options);
    virtual void setTextFieldProperties(kite::ui::Widget* widget, const rapidjson::Value& options);
    virtual void setLayoutProperties(kite::ui::Widget* widget, const rapidjson::Value& options);
    virtual void setScrollViewProperties(kite::ui::Widget* widget, const rapidjson::Value& options);

private:
    kite::ui::Widget* buildEntry(const rapidjson::Value& entry) override;
    // An image option: the text as a sprite-frame name when the options use the merged
    // texture, else the file beside the UI file (null for an absent or empty text).
    const char* imageName(const rapidjson::Value& options, const char* key, std::string& file);
    // The resource kind the options' images are of.
    static int imageKind(const rapidjson::Value& options);
};

} // namespace kite::extension
