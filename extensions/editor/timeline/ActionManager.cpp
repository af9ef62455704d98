/*
 * Loads and caches the animations of UI files. readFileActions builds one ActionObject for each
 * entry of the section's actionlist array, binds it to root, and stores the resulting array in a
 * dictionary held by the singleton. The key is the file's bare name, and getFileActions looks the
 * array up by that same key.
 */
#include "extensions/editor/timeline/ActionManager.h"

#include <string>

#include "extensions/editor/JsonDictHelper.h"
#include "extensions/editor/timeline/ActionObject.h"
#include "kite/base/KTArray.h"
#include "kite/base/KTDictionary.h"

namespace kite::extension {

namespace {

// Drops everything up to and including the last '/', so "ui/main.json" and "main.json" share one
// key. A name with no slash is returned whole.
std::string bareName(const char* fileName) {
    std::string path = fileName ? fileName : "";
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

ActionManager* ActionManager::getInstance() {
    // Created on the first call and never deleted, so the cached animations live for the rest of
    // the program.
    static ActionManager* instance = new ActionManager();
    return instance;
}

ActionManager::ActionManager() {
    actionDic = KTDictionary::create();
    // Retained here and never released, because the singleton keeps the dictionary for its whole
    // life.
    actionDic->retain();
}

void ActionManager::readFileActions(const char* fileName, const rapidjson::Value& section,
                                    KTObject* root) {
    JsonDictHelper* json = JsonDictHelper::getInstance();
    KTArray* actions = KTArray::create();
    int count = json->getArrayCount(section, "actionlist");
    for (int i = 0; i < count; ++i) {
        auto* object = new ActionObject();
        object->autorelease();
        object->initWithDictionary(json->getSubValue(section, "actionlist", i), root);
        actions->addObject(object);
    }
    // Reading the same bare name again replaces the stored array.
    actionDic->setObject(actions, bareName(fileName));
}

KTArray* ActionManager::getFileActions(const char* fileName) {
    return static_cast<KTArray*>(actionDic->objectForKey(bareName(fileName)));
}

} // namespace kite::extension
