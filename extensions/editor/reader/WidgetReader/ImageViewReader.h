#pragma once

#include "extensions/editor/reader/WidgetReader/WidgetReader.h"

namespace kite::extension {

// Options of image views: image and nine-slice size and insets.
class ImageViewReader : public WidgetReader {
public:
    static ImageViewReader* getInstance();
    static KTObject* createInstance();

    void setPropsFromJsonDictionary(kite::ui::Widget* widget,
                                    const rapidjson::Value& options) override;
};

} // namespace kite::extension
