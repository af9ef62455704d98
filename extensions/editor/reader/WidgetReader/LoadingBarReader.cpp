/*
 * Reads loading-bar options: the texture from the UI file's folder, the nine-slice flag, and cap
 * insets and width and height only when that flag is on. Direction and percent come last. Colour
 * options apply to every widget.
 */
#include "extensions/editor/reader/WidgetReader/LoadingBarReader.h"

#include "extensions/editor/JsonDictHelper.h"
#include "extensions/editor/widgets/UILoadingBar.h"

namespace kite::extension {

using kite::ui::LoadingBar;

KT_WIDGET_READER_DEFINE(LoadingBarReader)

void LoadingBarReader::setPropsFromJsonDictionary(kite::ui::Widget* widget,
                                                  const rapidjson::Value& options) {
    WidgetReader::setPropsFromJsonDictionary(widget, options);
    if (auto* bar = dynamic_cast<LoadingBar*>(widget)) {
        JsonDictHelper* json = JsonDictHelper::getInstance();
        const std::string& folder = fileFolder();
        loadTextureEntry(options, "textureData", folder,
                         [bar](const char* name, int kind) { bar->loadTexture(name, kind); });
        bool scale9 = json->getBoolValue(options, "scale9Enable");
        bar->setScale9Enabled(scale9);
        // Without nine-slice, the width and height keys are not read here.
        if (scale9) {
            bar->setCapInsets(capInsets(options));
            bar->setSize(KTSize(json->getFloatValue(options, "width"),
                                json->getFloatValue(options, "height")));
        }
        // The direction is set before the percent.
        bar->setDirection(json->getIntValue(options, "direction"));
        bar->setPercent(json->getIntValue(options, "percent"));
    }
    setColorPropsFromJsonDictionary(widget, options);
}

} // namespace kite::extension
