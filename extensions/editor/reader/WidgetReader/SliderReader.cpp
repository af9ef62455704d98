/*
 * Builds a slider from its options. The common widget keys come first. Then, only for real
 * sliders, come the nine-slice flag, the track, the three ball images, the percent and the
 * progress image. The colour keys shared by all readers come last.
 */
#include "extensions/editor/reader/WidgetReader/SliderReader.h"

#include "extensions/editor/JsonDictHelper.h"
#include "extensions/editor/widgets/UISlider.h"

namespace kite::extension {

using kite::ui::Slider;

KT_WIDGET_READER_DEFINE(SliderReader)

void SliderReader::setPropsFromJsonDictionary(kite::ui::Widget* widget,
                                              const rapidjson::Value& options) {
    WidgetReader::setPropsFromJsonDictionary(widget, options);
    if (auto* slider = dynamic_cast<Slider*>(widget)) {
        JsonDictHelper* json = JsonDictHelper::getInstance();
        const std::string& folder = fileFolder();
        // The flag goes on before any image loads, and below it decides whether the track is
        // stretched to the length.
        bool scale9 = json->getBoolValue(options, "scale9Enable");
        slider->setScale9Enabled(scale9);
        // Presence is tested on "barFileName", but the image itself comes from the
        // "barFileNameData" entry. Without the first key, neither the track image nor its resize
        // is applied.
        bool hasBar = json->hasMember(options, "barFileName");
        float length = json->getFloatValue(options, "length");
        if (hasBar) {
            loadTextureEntry(
                options, "barFileNameData", folder,
                [slider](const char* name, int kind) { slider->loadBarTexture(name, kind); });
            // A nine-slice track stretches to the length at the height its image gave it.
            if (scale9)
                slider->setSize(KTSize(length, slider->getContentSize().height));
        }
        // Each ball state loads from its own entry. An entry whose kind is neither 0 nor 1 leaves
        // that state's image as it was.
        loadTextureEntry(options, "ballNormalData", folder, [slider](const char* name, int kind) {
            slider->loadBallTextureNormal(name, kind);
        });
        loadTextureEntry(options, "ballPressedData", folder, [slider](const char* name, int kind) {
            slider->loadBallTexturePressed(name, kind);
        });
        loadTextureEntry(options, "ballDisabledData", folder, [slider](const char* name, int kind) {
            slider->loadBallTextureDisabled(name, kind);
        });
        slider->setPercent(json->getIntValue(options, "percent"));
        loadTextureEntry(options, "progressBarData", folder, [slider](const char* name, int kind) {
            slider->loadProgressBarTexture(name, kind);
        });
    }
    setColorPropsFromJsonDictionary(widget, options);
}

} // namespace kite::extension
