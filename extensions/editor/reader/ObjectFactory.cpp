#include "extensions/editor/reader/ObjectFactory.h"

#include "extensions/editor/reader/WidgetReaderProtocol.h"
#include "kite/base/KTObject.h"

namespace kite::extension {

ObjectFactory::TInfo::TInfo(const std::string& type, Instance ins)
    : className(type), createFunc(ins) {
    ObjectFactory::getInstance()->registerType(*this);
}

ObjectFactory::TInfo::~TInfo() {
    className.clear();
    createFunc = nullptr;
}

ObjectFactory* ObjectFactory::getInstance() {
    // Lives to the end of the process: registration records may run before and after it.
    static ObjectFactory* instance = new ObjectFactory();
    return instance;
}

void ObjectFactory::registerType(const TInfo& t) {
    m_typeMap.emplace(t.className, t);
}

kite::KTObject* ObjectFactory::createObject(const std::string& name) {
    // Subscripting on purpose: an unknown name keeps an empty entry, which later registrations
    // of that name do not replace.
    TInfo& info = m_typeMap[name];
    return info.createFunc ? info.createFunc() : nullptr;
}

kite::KTObject* ObjectFactory::createGUI(std::string name) {
    if (name == "Panel")
        name = "Layout";
    else if (name == "TextArea")
        name = "Label";
    else if (name == "TextButton")
        name = "Button";
    return createObject(name);
}

WidgetReaderProtocol* ObjectFactory::createWidgetReaderProtocol(const std::string& name) {
    return dynamic_cast<WidgetReaderProtocol*>(createObject(name));
}

} // namespace kite::extension
