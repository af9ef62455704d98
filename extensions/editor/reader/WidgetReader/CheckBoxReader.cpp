/*
 * Loads the five check-box state images. A table pairs each option key with a CheckBox
 * member-function pointer, and each pair goes through loadTextureEntry with the UI file's folder.
 * Generic widget options come first and colour options last; widgets that are not check boxes get
 * only those two.
 */
#include "extensions/editor/reader/WidgetReader/CheckBoxReader.h"

#include "extensions/editor/widgets/UICheckBox.h"

namespace kite::extension {

using kite::ui::CheckBox;

KT_WIDGET_READER_DEFINE(CheckBoxReader)

void CheckBoxReader::setPropsFromJsonDictionary(kite::ui::Widget* widget,
                                                const rapidjson::Value& options) {
    WidgetReader::setPropsFromJsonDictionary(widget, options);
    if (auto* box = dynamic_cast<CheckBox*>(widget)) {
        const std::string& folder = fileFolder();
        using Load = void (CheckBox::*)(const char*, int);
        // Adding a state image takes one row here: its key and the CheckBox loader with the (name,
        // kind) signature.
        const struct {
            const char* key;
            Load load;
        } images[] = {
            {"backGroundBoxData", &CheckBox::loadTextureBackGround},
            {"backGroundBoxSelectedData", &CheckBox::loadTextureBackGroundSelected},
            {"frontCrossData", &CheckBox::loadTextureFrontCross},
            {"backGroundBoxDisabledData", &CheckBox::loadTextureBackGroundDisabled},
            {"frontCrossDisabledData", &CheckBox::loadTextureFrontCrossDisabled},
        };
        for (const auto& image : images)
            loadTextureEntry(options, image.key, folder, [box, &image](const char* name, int kind) {
                (box->*image.load)(name, kind);
            });
    }
    setColorPropsFromJsonDictionary(widget, options);
}

} // namespace kite::extension
