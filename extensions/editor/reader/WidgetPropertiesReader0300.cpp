/*
 * Builds widget trees from the entries of UI files of this version. buildEntry reads an entry's
 * class name and has the object factory make the widget. It applies the options through the reader
 * named after the class, with aliases mapped first. A class with no reader of its own is read by
 * the reader of the nearest built-in class it derives from, and its custom properties then go to a
 * parse callback held in the GUIReader's maps. Children are built recursively through
 * createWidgetTree and attached as pages, list items or plain children.
 */
#include "extensions/editor/reader/WidgetPropertiesReader0300.h"

#include <cstdio>
#include <cstring>

#include "extensions/editor/JsonDictHelper.h"
#include "extensions/editor/reader/GUIReader.h"
#include "extensions/editor/reader/ObjectFactory.h"
#include "extensions/editor/reader/WidgetReaderProtocol.h"
#include "extensions/editor/widgets/UIButton.h"
#include "extensions/editor/widgets/UICheckBox.h"
#include "extensions/editor/widgets/UIImageView.h"
#include "extensions/editor/widgets/UILabel.h"
#include "extensions/editor/widgets/UILabelAtlas.h"
#include "extensions/editor/widgets/UILabelBMFont.h"
#include "extensions/editor/widgets/UIListView.h"
#include "extensions/editor/widgets/UILoadingBar.h"
#include "extensions/editor/widgets/UIPageView.h"
#include "extensions/editor/widgets/UIScrollView.h"
#include "extensions/editor/widgets/UISlider.h"
#include "extensions/editor/widgets/UITextField.h"

namespace kite::extension {

using namespace kite::ui;

namespace {

// The reader of a custom widget: that of the most specific built-in class it derives from.
const char* customReaderName(Widget* widget) {
    // The casts are tried in order and the first match wins, so a class listed here must stay
    // above any listed class it derives from; a widget matching none gets the plain
    // "WidgetReader".
    if (dynamic_cast<ListView*>(widget))
        return "ListViewReader";
    if (dynamic_cast<PageView*>(widget))
        return "PageViewReader";
    if (dynamic_cast<ScrollView*>(widget))
        return "ScrollViewReader";
    if (dynamic_cast<Layout*>(widget))
        return "LayoutReader";
    if (dynamic_cast<Button*>(widget))
        return "ButtonReader";
    if (dynamic_cast<CheckBox*>(widget))
        return "CheckBoxReader";
    if (dynamic_cast<ImageView*>(widget))
        return "ImageViewReader";
    if (dynamic_cast<LabelAtlas*>(widget))
        return "LabelAtlasReader";
    if (dynamic_cast<LabelBMFont*>(widget))
        return "LabelBMFontReader";
    if (dynamic_cast<Label*>(widget))
        return "LabelReader";
    if (dynamic_cast<LoadingBar*>(widget))
        return "LoadingBarReader";
    if (dynamic_cast<Slider*>(widget))
        return "SliderReader";
    if (dynamic_cast<TextField*>(widget))
        return "TextFieldReader";
    return "WidgetReader";
}

// The class whose reader reads an entry: the factory's aliases, then the name itself.
std::string readerClassName(const std::string& className) {
    // Only these three names are remapped, so "TextButton" is read by "ButtonReader" and "Panel"
    // by "LayoutReader"; any other name, custom ones included, passes through unchanged.
    if (className == "Panel")
        return "Layout";
    if (className == "TextArea")
        return "Label";
    if (className == "TextButton")
        return "Button";
    return className;
}

} // namespace

// Returns null for an entry without a class name or with a class the factory cannot make as a
// widget; the parent's loop skips such children, so one bad entry drops only its own subtree.
Widget* WidgetPropertiesReader0300::buildEntry(const rapidjson::Value& entry) {
    JsonDictHelper* json = JsonDictHelper::getInstance();
    const char* className = json->getStringValue(entry, "classname");
    if (!className) {
        printf("Widget entry without a classname: skipped!\n");
        return nullptr;
    }
    const rapidjson::Value& options = json->getSubValue(entry, "options");
    ObjectFactory* factory = ObjectFactory::getInstance();
    // A name that makes something other than a widget (a reader, a component) is no class here.
    auto* widget = dynamic_cast<Widget*>(factory->createGUI(className));
    if (!widget) {
        printf("Unknown widget class[%s]: entry skipped!\n", className);
        return nullptr;
    }

    // For a custom class such as "MyPanel" with no "MyPanelReader" registered, this lookup fails
    // and the else branch runs.
    if (WidgetReaderProtocol* reader =
            factory->createWidgetReaderProtocol(readerClassName(className) + "Reader")) {
        applyReaderProperties(reader, widget, options);
    } else {
        // If no base reader is registered either, the widget gets no option reading at all, only
        // its custom properties.
        if (WidgetReaderProtocol* base =
                factory->createWidgetReaderProtocol(customReaderName(widget)))
            applyReaderProperties(base, widget, options);
        // An absent text is an empty document.
        rapidjson::Document custom;
        const char* text = json->getStringValue(options, "customProperty", "");
        JsonDictHelper::parse(custom, text, std::strlen(text));
        // The callback is reached even when the text was empty, so a registered callback must
        // accept an empty document.
        applyCustomProperties(className, widget, custom);
    }

    int count = json->getArrayCount(entry, "children");
    // Both casts are made once, before the loop; at most one of the two branches below is used for
    // every child of this entry.
    auto* pageView = dynamic_cast<PageView*>(widget);
    auto* listView = dynamic_cast<ListView*>(widget);
    for (int i = 0; i < count; ++i) {
        // Recursion goes through createWidgetTree, so each child is built by the same path as this
        // entry.
        Widget* child = createWidgetTree(json->getSubValue(entry, "children", i));
        if (!child)
            continue;
        if (pageView)
            pageView->addPage(child); // containers only
        else if (listView)
            listView->pushBackItem(child);
        else
            widget->addChild(child);
    }
    return widget;
}

// The override point between a reader and the widget; the reader's setter does all the work.
void WidgetPropertiesReader0300::applyReaderProperties(WidgetReaderProtocol* reader, Widget* widget,
                                                       const rapidjson::Value& options) {
    reader->setPropsFromJsonDictionary(widget, options);
}

// Both the target object and the member-function callback must be registered under the exact class
// name from the file; the aliases above do not apply here.
void WidgetPropertiesReader0300::applyCustomProperties(const std::string& className, Widget* widget,
                                                       const rapidjson::Value& customProperty) {
    GUIReader* reader = GUIReader::getInstance();
    std::map<std::string, KTObject*> objects = reader->getParseObjectMap();
    std::map<std::string, SEL_ParseEvent> callBacks = reader->getParseCallBackMap();
    auto object = objects.find(className);
    auto callBack = callBacks.find(className);
    // A missing or null object or callback means the custom properties are silently ignored.
    if (object == objects.end() || !object->second || callBack == callBacks.end() ||
        !callBack->second)
        return;
    (object->second->*callBack->second)(className, widget, customProperty);
}

} // namespace kite::extension
