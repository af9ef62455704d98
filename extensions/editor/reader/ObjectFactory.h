#pragma once

#include <map>
#include <string>

namespace kite {
class KTObject;
} // namespace kite

namespace kite::extension {

class WidgetReaderProtocol;

// Maps class names read from UI files and component records to their creators. Every class
// registers once through a static TInfo record, before the first file is read.
class ObjectFactory {
public:
    using Instance = kite::KTObject* (*)();

    struct TInfo {
        TInfo() = default;
        // Registers the class with the factory.
        TInfo(const std::string& type, Instance ins);
        TInfo(const TInfo& other) = default;
        TInfo& operator=(const TInfo& other) = default;
        ~TInfo();

        std::string className;
        Instance createFunc = nullptr;
    };

    virtual ~ObjectFactory() = default;

    static ObjectFactory* getInstance();

    // The first registration of a name wins.
    void registerType(const TInfo& t);
    // "Panel", "TextArea" and "TextButton" stand for "Layout", "Label" and "Button".
    kite::KTObject* createGUI(std::string name);
    WidgetReaderProtocol* createWidgetReaderProtocol(const std::string& name);

private:
    ObjectFactory() = default;
    kite::KTObject* createObject(const std::string& name);

    std::map<std::string, TInfo> m_typeMap;
};

} // namespace kite::extension
