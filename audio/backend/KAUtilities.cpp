/*
 * Asks the shared file utilities for a full path and checks that the file exists before using it;
 * absolute and empty names never reach the lookup.
 */
#include "audio/backend/KAUtilities.h"

#include "kite/platform/KTFileUtils.h"

namespace KiteAudio {

std::string KAUtilities::fullPathFromRelativePath(const std::string& name) {
    if (name.empty() || name[0] == '/')
        return name;
    std::string path = kite::KTFileUtils::sharedFileUtils()->fullPathForFilename(name.c_str());
    if (path.empty() || !kite::KTFileUtils::sharedFileUtils()->isFileExist(path))
        return name;
    return path;
}

} // namespace KiteAudio
