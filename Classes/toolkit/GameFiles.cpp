/*
 * Thin wrappers over the engine's shared file utilities. readAll returns the engine's buffer and
 * writes the size only when a read succeeds.
 */
#include "Classes/toolkit/GameFiles.h"

#include "kite/platform/KTFileUtils.h"

namespace GameFiles {

bool exists(const std::string& path) {
    return kite::KTFileUtils::sharedFileUtils()->isFileExist(path);
}

unsigned char* readAll(const std::string& path, const char* mode, unsigned long* size) {
    // An empty path returns null without reaching the file utilities, and the size is left
    // untouched.
    if (path.empty()) {
        return nullptr;
    }
    unsigned long got = 0;
    unsigned char* data =
        kite::KTFileUtils::sharedFileUtils()->getFileData(path.c_str(), mode, &got);
    // The caller's size is written only on success and only when a size pointer is given.
    if (data && size) {
        *size = got;
    }
    return data;
}

std::string writablePath() {
    return kite::KTFileUtils::sharedFileUtils()->getWritablePath();
}

void setPopupNotify(bool notify) {
    kite::KTFileUtils::sharedFileUtils()->setPopupNotify(notify);
}

} // namespace GameFiles
