#pragma once

#include <rapidjson/document.h>

#include <map>
#include <string>

#include "extensions/editor/reader/ObjectFactory.h"
#include "kite/base/KTGeometry.h"
#include "kite/base/KTObject.h"

namespace kite {
class KTDictionary;
} // namespace kite

namespace kite::ui {
class Widget;
} // namespace kite::ui

namespace kite::extension {

// Called with the class name, the widget and the parsed "customProperty" text of a custom
// widget in a UI file.
typedef void (KTObject::*SEL_ParseEvent)(const std::string& className, KTObject* widget,
                                         const rapidjson::Value& customProperty);
#define parseselector(_SELECTOR) static_cast<kite::extension::SEL_ParseEvent>(&_SELECTOR)

// Turns an editor-exported UI file into a widget tree: reads and parses the file, loads the
// sprite sheets it names, records its design size and hands the widget entries to the reader
// of its format version. Failures are printed to standard output and give null.
class GUIReader : public KTObject {
public:
    ~GUIReader() override;

    static GUIReader* getInstance();

    // The root widget (autoreleased), or null when the file cannot be read or gives no widget.
    kite::ui::Widget* createWidgetFromFile(const char* fileName);
    // 1000, 100, 10 and 1 times the four dot-separated numbers of a version text; 0 for a text
    // shorter than seven characters.
    int getVersionNumber(const char* version);
    void setFileDesignSize(const char* fileName, const KTSize& size);
    // The design sizes recorded so far, as "{w,h}" texts keyed by file name.
    KTDictionary* getFileDesignSizes() const { return fileDesignSizes; }
    // The folder of the file being (or last) loaded, with its trailing "/".
    const std::string& getFilePath() const { return filePath; }

    // Registers a custom widget class by name, and the object and callback that read its
    // "customProperty" text (the object is retained).
    void registerTypeAndCallBack(const std::string& className, ObjectFactory::Instance creator,
                                 KTObject* object, SEL_ParseEvent callBack);
    std::map<std::string, KTObject*> getParseObjectMap() const { return parseObjectMap; }
    std::map<std::string, SEL_ParseEvent> getParseCallBackMap() const { return parseCallBackMap; }

private:
    GUIReader();

    std::string filePath;
    KTDictionary* fileDesignSizes = nullptr;
    std::map<std::string, SEL_ParseEvent> parseCallBackMap;
    std::map<std::string, KTObject*> parseObjectMap;
};

} // namespace kite::extension
