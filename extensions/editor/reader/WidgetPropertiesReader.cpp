/*
 * Holds the load steps shared by every format version. createWidget handles the file-level keys
 * and hands the tree to createWidgetTree, which counts nesting in m_depth around each subclass's
 * buildEntry. buildEntry calls createWidgetTree for each child, so every level passes through the
 * depth check.
 */
#include "extensions/editor/reader/WidgetPropertiesReader.h"

#include <cstdio>

#include "extensions/editor/JsonDictHelper.h"
#include "extensions/editor/reader/GUIReader.h"
#include "extensions/editor/timeline/ActionManager.h"
#include "extensions/editor/widgets/UIWidget.h"
#include "kite/director/KTDirector.h"
#include "kite/sprites/KTSpriteFrameCache.h"

namespace kite::extension {

kite::ui::Widget* WidgetPropertiesReader::createWidget(const rapidjson::Value& root,
                                                       const std::string& folder,
                                                       const char* fileName) {
    // Kept for the subclasses, which prefix local image and font names with it.
    filePath = folder;
    JsonDictHelper* json = JsonDictHelper::getInstance();
    int sheets = json->getArrayCount(root, "textures");
    for (int i = 0; i < sheets; ++i) {
        // Sheet names are relative to the file's folder; entries that are not strings are skipped.
        if (const char* sheet = json->getStringFromArray(root, "textures", i))
            KTSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(
                (folder + sheet).c_str());
    }

    float width = json->getFloatValue(root, "designWidth");
    float height = json->getFloatValue(root, "designHeight");
    GUIReader* reader = GUIReader::getInstance();
    // A missing key reads as 0, so a file without a design size records the window size instead.
    if (width <= 0 || height <= 0) {
        printf("Read design size error!\n");
        reader->setFileDesignSize(fileName, KTDirector::sharedDirector()->getWinSize());
    } else {
        reader->setFileDesignSize(fileName, KTSize(width, height));
    }

    const rapidjson::Value& tree = json->getSubValue(root, "widgetTree");
    if (!tree.IsObject()) {
        printf("UI file[%s] has no widget tree!\n", fileName);
        return nullptr;
    }
    kite::ui::Widget* widget = createWidgetTree(tree);
    if (!widget) {
        printf("UI file[%s] gives no root widget!\n", fileName);
        return nullptr;
    }
    // Only the file's own values size a root without a size; the window size stays a record.
    if (widget->getContentSize().equals(KTSizeZero))
        widget->setSize(KTSize(width, height));
    ActionManager::getInstance()->readFileActions(fileName, json->getSubValue(root, "animation"),
                                                  widget);
    return widget;
}

kite::ui::Widget* WidgetPropertiesReader::createWidgetTree(const rapidjson::Value& entry) {
    // The count rises before buildEntry and falls after it, so it equals the current nesting. At
    // 64 levels the entry and all its children are left out.
    if (m_depth >= kMaxTreeDepth) {
        printf("Widget tree deeper than %d levels: entry skipped!\n", kMaxTreeDepth);
        return nullptr;
    }
    ++m_depth;
    kite::ui::Widget* widget = buildEntry(entry);
    --m_depth;
    return widget;
}

} // namespace kite::extension
