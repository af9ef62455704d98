/*
 * Loads an image view's texture from the UI file's folder and then sets its nine-slice mode, with
 * size and cap insets read only when that mode is on. Colour options follow for every widget.
 */
#include "extensions/editor/reader/WidgetReader/ImageViewReader.h"

#include "extensions/editor/JsonDictHelper.h"
#include "extensions/editor/widgets/UIImageView.h"

namespace kite::extension {

using kite::ui::ImageView;

KT_WIDGET_READER_DEFINE(ImageViewReader)

void ImageViewReader::setPropsFromJsonDictionary(kite::ui::Widget* widget,
                                                 const rapidjson::Value& options) {
    WidgetReader::setPropsFromJsonDictionary(widget, options);
    if (auto* image = dynamic_cast<ImageView*>(widget)) {
        JsonDictHelper* json = JsonDictHelper::getInstance();
        loadTextureEntry(options, "fileNameData", fileFolder(),
                         [image](const char* name, int kind) { image->loadTexture(name, kind); });
        // An absent key disables nine-slice outright, without depending on getBoolValue's result
        // for a missing member.
        bool scale9 =
            json->hasMember(options, "scale9Enable") && json->getBoolValue(options, "scale9Enable");
        image->setScale9Enabled(scale9);
        if (scale9) {
            setScale9Size(image, options);
            image->setCapInsets(capInsets(options));
        }
    }
    setColorPropsFromJsonDictionary(widget, options);
}

} // namespace kite::extension
