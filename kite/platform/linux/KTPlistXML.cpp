/*
 * Converts between XML property lists and the engine's KTDictionary, KTArray and KTString objects
 * using tinyxml2. Reading parses the buffer, locates the top value and walks it recursively. Dicts
 * and arrays become containers; string, true/false, integer and real all become KTString text, and
 * other kinds are dropped. Writing prints the plist header and recurses the other way, emitting
 * only strings, dictionaries and arrays, so every scalar read in comes back out as a string. Each
 * value created while reading is released right after it is added to its container.
 */
#include "kite/platform/linux/KTPlistXML.h"

#include <charconv>
#include <cstdlib>
#include <cstring>

#include <tinyxml2.h>

#include "kite/base/KTArray.h"
#include "kite/base/KTDictionary.h"
#include "kite/base/KTMacros.h"
#include "kite/base/KTString.h"

using namespace tinyxml2;

namespace kite {

namespace {

const char* textOf(const XMLElement* element) {
    // GetText is null for an empty element or one whose first child is not text, and that becomes
    // "".
    const char* text = element->GetText();
    return text ? text : "";
}

// Scalar element -> its text as the engine keeps it; false for kinds that are
// left out (date, data, unknown) and for containers.
bool scalarText(const XMLElement* element, std::string& out) {
    const char* name = element->Name();
    if (strcmp(name, "string") == 0) {
        out = textOf(element);
        return true;
    }
    if (strcmp(name, "true") == 0) {
        out = "1";
        return true;
    }
    if (strcmp(name, "false") == 0) {
        out = "0";
        return true;
    }
    if (strcmp(name, "integer") == 0) {
        // strtoll normalises the text: "042" becomes "42", and non-numeric text becomes "0".
        out = std::to_string(strtoll(textOf(element), nullptr, 10));
        return true;
    }
    if (strcmp(name, "real") == 0) {
        double value = strtod(textOf(element), nullptr);
        char buffer[64];
        // to_chars gives the shortest text that round-trips, independent of locale, so "1.50" is
        // kept as "1.5".
        auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
        out.assign(buffer, result.ptr);
        return true;
    }
    return false;
}

KTDictionary* dictionaryFrom(const XMLElement* element);
KTArray* arrayFrom(const XMLElement* element);

// A converted value owned by the caller, or null when the kind is left out.
KTObject* valueFrom(const XMLElement* element) {
    // Recursion depth follows the nesting depth of the document.
    if (strcmp(element->Name(), "dict") == 0)
        return dictionaryFrom(element);
    if (strcmp(element->Name(), "array") == 0)
        return arrayFrom(element);
    std::string text;
    if (scalarText(element, text))
        return new KTString(text);
    return nullptr;
}

KTDictionary* dictionaryFrom(const XMLElement* element) {
    KTDictionary* dict = new KTDictionary();
    const XMLElement* child = element->FirstChildElement();
    while (child) {
        // Elements found where a key is expected are skipped.
        if (strcmp(child->Name(), "key") != 0) {
            child = child->NextSiblingElement();
            continue;
        }
        std::string key = textOf(child);
        const XMLElement* valueElement = child->NextSiblingElement();
        if (!valueElement)
            break;
        // When a key is followed by another key, the first key is dropped and scanning restarts at
        // the second.
        if (strcmp(valueElement->Name(), "key") == 0) {
            child = valueElement;
            continue;
        }
        // A value of a dropped kind loses its key as well.
        if (KTObject* value = valueFrom(valueElement)) {
            dict->setObject(value, key);
            value->release();
        }
        child = valueElement->NextSiblingElement();
    }
    return dict;
}

KTArray* arrayFrom(const XMLElement* element) {
    KTArray* array = new KTArray();
    for (const XMLElement* child = element->FirstChildElement(); child;
         child = child->NextSiblingElement()) {
        if (KTObject* value = valueFrom(child)) {
            array->addObject(value);
            value->release();
        }
    }
    return array;
}

// The top value element: the first element inside <plist>, or the root itself.
const XMLElement* topValue(XMLDocument& doc, const char* data, size_t length) {
    // The length is passed to Parse, so the buffer need not be null-terminated.
    if (!data || length == 0 || doc.Parse(data, length) != XML_SUCCESS)
        return nullptr;
    const XMLElement* root = doc.RootElement();
    // With a <plist> wrapper its first child is used; any other root is taken as the value itself.
    if (root && strcmp(root->Name(), "plist") == 0)
        root = root->FirstChildElement();
    return root;
}

void writeValue(XMLPrinter& printer, KTObject* value);

void writeDictionary(XMLPrinter& printer, KTDictionary* dict) {
    printer.OpenElement("dict");
    KTDictElement* element = nullptr;
    KTDICT_FOREACH(dict, element) {
        KTObject* value = element->getObject();
        // Values other than string, dict and array are skipped together with their keys, matching
        // what writeValue can print.
        if (!value || !(dynamic_cast<KTString*>(value) || dynamic_cast<KTDictionary*>(value) ||
                        dynamic_cast<KTArray*>(value)))
            continue;
        printer.OpenElement("key");
        printer.PushText(element->getStrKey());
        printer.CloseElement();
        writeValue(printer, value);
    }
    printer.CloseElement();
}

void writeArray(XMLPrinter& printer, KTArray* array) {
    printer.OpenElement("array");
    KTObject* item = nullptr;
    KTARRAY_FOREACH(array, item) {
        // writeValue prints nothing for other kinds, so such items vanish from the array.
        writeValue(printer, item);
    }
    printer.CloseElement();
}

void writeValue(XMLPrinter& printer, KTObject* value) {
    if (KTString* string = dynamic_cast<KTString*>(value)) {
        printer.OpenElement("string");
        printer.PushText(string->getCString());
        printer.CloseElement();
    } else if (KTDictionary* dict = dynamic_cast<KTDictionary*>(value)) {
        writeDictionary(printer, dict);
    } else if (KTArray* array = dynamic_cast<KTArray*>(value)) {
        writeArray(printer, array);
    }
}

} // namespace

KTDictionary* ktPlistDictionaryFromXML(const char* data, size_t length) {
    // The first argument turns entity processing on, so "&amp;" reads back as "&".
    // PRESERVE_WHITESPACE keeps string text exactly as written.
    XMLDocument doc(true, PRESERVE_WHITESPACE);
    const XMLElement* top = topValue(doc, data, length);
    if (!top || strcmp(top->Name(), "dict") != 0)
        return nullptr;
    return dictionaryFrom(top);
}

KTArray* ktPlistArrayFromXML(const char* data, size_t length) {
    XMLDocument doc(true, PRESERVE_WHITESPACE);
    const XMLElement* top = topValue(doc, data, length);
    if (!top || strcmp(top->Name(), "array") != 0)
        return nullptr;
    return arrayFrom(top);
}

std::string ktPlistXMLFromDictionary(KTDictionary* dict) {
    XMLPrinter printer;
    printer.PushDeclaration("xml version=\"1.0\" encoding=\"UTF-8\"");
    printer.PushUnknown("DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\"");
    printer.OpenElement("plist");
    printer.PushAttribute("version", "1.0");
    // A null dictionary still writes an empty <dict/> inside the plist.
    if (dict)
        writeDictionary(printer, dict);
    else {
        printer.OpenElement("dict");
        printer.CloseElement();
    }
    printer.CloseElement();
    // CStrSize includes the terminating null, which is dropped here.
    return std::string(printer.CStr(), printer.CStrSize() > 0 ? printer.CStrSize() - 1 : 0);
}

} // namespace kite
