#pragma once

#include <rapidjson/document.h>

#include "kite/base/KTObject.h"

namespace kite {
class KTArray;
class KTDictionary;
} // namespace kite

namespace kite::extension {

// Keeps the animations of every loaded UI file, by bare file name.
class ActionManager : public KTObject {
public:
    static ActionManager* getInstance();

    // Builds the file's animations and stores them, replacing those of an earlier load.
    void readFileActions(const char* fileName, const rapidjson::Value& section, KTObject* root);
    // The file's animations in file order; null for a file never read.
    KTArray* getFileActions(const char* fileName);

private:
    ActionManager();

    KTDictionary* actionDic = nullptr;
};

} // namespace kite::extension
