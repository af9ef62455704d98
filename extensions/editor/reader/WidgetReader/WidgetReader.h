#pragma once

#include <string>

#include "extensions/editor/reader/ObjectFactory.h"
#include "extensions/editor/reader/WidgetReaderProtocol.h"
#include "kite/base/KTGeometry.h"
#include "kite/base/KTObject.h"
#include "kite/shaders/KTTypes.h"

namespace kite::extension {

// The option reader every widget class shares: the common keys (size, position, names, tags,
// layout parameter) and the colour, anchor and flip keys that each reader applies last.
// Readers hold no state; each class has one instance, which the factory hands out.
class WidgetReader : public KTObject, public WidgetReaderProtocol {
public:
    static WidgetReader* getInstance();
    static KTObject* createInstance();

    void setPropsFromJsonDictionary(kite::ui::Widget* widget,
                                    const rapidjson::Value& options) override;
    virtual void setColorPropsFromJsonDictionary(kite::ui::Widget* widget,
                                                 const rapidjson::Value& options);

    // The common keys from "width" to "ZOrder" (files of both versions) and "ignoreSize".
    static void setBasicProps(kite::ui::Widget* widget, const rapidjson::Value& options);
    static void setIgnoreSize(kite::ui::Widget* widget, const rapidjson::Value& options);
    // "capInsetsX", "capInsetsY", "capInsetsWidth" and "capInsetsHeight" as a rectangle.
    static KTRect capInsets(const rapidjson::Value& options);
    // The size from "scale9Width" and "scale9Height", only when both are present.
    static void setScale9Size(kite::ui::Widget* widget, const rapidjson::Value& options);
    // A colour from three ints, each cut to its low byte.
    static ktColor3B lowBytes(int r, int g, int b);

protected:
    // The folder of the UI file being read, with its trailing "/".
    static const std::string& fileFolder();

    // The texture entry under key: a file in the UI file's folder (kind 0; null without a
    // path) or a sprite-frame name (kind 1), handed to load(name, kind). Other kinds load
    // nothing.
    template <class Load>
    static void loadTextureEntry(const rapidjson::Value& options, const char* key,
                                 const std::string& folder, Load load) {
        std::string file;
        int kind = 0;
        const char* name = textureEntry(options, key, folder, file, kind);
        if (kind == 0 || kind == 1)
            load(name, kind);
    }

    // "areaWidth" and "areaHeight" (only both together), "hAlignment" and "vAlignment" (each only
    // when present): the text area of labels and text fields.
    template <class TextWidget>
    static void setTextArea(TextWidget* widget, const rapidjson::Value& options) {
        if (hasKey(options, "areaWidth") && hasKey(options, "areaHeight"))
            widget->setTextAreaSize(
                KTSize(floatKey(options, "areaWidth"), floatKey(options, "areaHeight")));
        if (hasKey(options, "hAlignment"))
            widget->setTextHorizontalAlignment(intKey(options, "hAlignment"));
        if (hasKey(options, "vAlignment"))
            widget->setTextVerticalAlignment(intKey(options, "vAlignment"));
    }
    static bool hasKey(const rapidjson::Value& options, const char* key);
    static float floatKey(const rapidjson::Value& options, const char* key);
    static int intKey(const rapidjson::Value& options, const char* key);

    // The name of the entry's image and its kind; file holds the text a kind-0 name points to.
    static const char* textureEntry(const rapidjson::Value& options, const char* key,
                                    const std::string& folder, std::string& file, int& kind);
};

// Defines a reader class's instance, its factory creator and its registration under its name.
#define KT_WIDGET_READER_DEFINE(Class)                                                             \
    static ::kite::extension::ObjectFactory::TInfo s_##Class##Type(#Class,                         \
                                                                   &Class::createInstance);        \
    Class* Class::getInstance() {                                                                  \
        return ::kite::extension::widgetReaderInstance<Class>();                                   \
    }                                                                                              \
    ::kite::KTObject* Class::createInstance() {                                                    \
        return getInstance();                                                                      \
    }

// The one instance of a reader class, made on first use and never destroyed.
template <class R>
R* widgetReaderInstance() {
    static R* instance = new R();
    return instance;
}

} // namespace kite::extension
