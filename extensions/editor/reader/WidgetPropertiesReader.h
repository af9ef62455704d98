#pragma once

#include <rapidjson/document.h>

#include <string>

#include "kite/base/KTObject.h"

namespace kite::ui {
class Widget;
} // namespace kite::ui

namespace kite::extension {

class WidgetReaderProtocol;

// Builds the widget tree of one UI file format version. Made for one load and deleted after.
class WidgetPropertiesReader : public KTObject {
public:
    // The file-level read, the same in every version: sprite sheets, design size, the widget
    // tree, its size and the file's animations. Null when the file gives no widget.
    virtual kite::ui::Widget* createWidget(const rapidjson::Value& root, const std::string& folder,
                                           const char* fileName);
    // One widget entry and its children; null for an entry that makes no widget or lies
    // deeper than the depth limit.
    virtual kite::ui::Widget* createWidgetTree(const rapidjson::Value& entry);
    virtual void applyReaderProperties(WidgetReaderProtocol* reader, kite::ui::Widget* widget,
                                       const rapidjson::Value& options) = 0;
    virtual void applyCustomProperties(const std::string& className, kite::ui::Widget* widget,
                                       const rapidjson::Value& customProperty) = 0;

protected:
    // Entries deeper than this are skipped: no editor nests a screen so deep, and the readers
    // recurse once per level.
    static constexpr int kMaxTreeDepth = 64;

    // The entry itself, its options and its children, in each version's own way.
    virtual kite::ui::Widget* buildEntry(const rapidjson::Value& entry) = 0;

    std::string filePath;

private:
    int m_depth = 0;
};

} // namespace kite::extension
