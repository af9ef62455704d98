#pragma once

#include "extensions/editor/reader/WidgetReader/WidgetReader.h"

namespace kite::ui {
class Layout;
} // namespace kite::ui

namespace kite::extension {

// Options of layouts ("Layout", "Panel"): size, clipping, background colours and image, layout
// type.
class LayoutReader : public WidgetReader {
public:
    static LayoutReader* getInstance();
    static KTObject* createInstance();

    void setPropsFromJsonDictionary(kite::ui::Widget* widget,
                                    const rapidjson::Value& options) override;

    // The background colour keys shared with the older file version: colour vector, colour
    // type, solid and gradient colours and their opacity.
    static void setBackGroundColors(kite::ui::Layout* layout, const rapidjson::Value& options);
};

} // namespace kite::extension
