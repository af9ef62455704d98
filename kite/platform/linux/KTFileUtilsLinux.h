#pragma once

#include "kite/platform/KTFileUtils.h"
#include "kite/platform/KTPlatform.h"

namespace kite {

// File look-up on Linux: relative names live in the resource folder (the
// bundle), per-user files in $XDG_DATA_HOME/<application name>/.
class KTFileUtilsLinux : public KTFileUtils {
public:
    KTFileUtilsLinux();
    ~KTFileUtilsLinux() override;

    // Same as ktSetResourceRoot, ktResourceRoot and ktSetWritableRoot.
    static void setResourceRoot(const std::string& folder);
    static const std::string& getResourceRoot();
    static void setWritableRoot(const std::string& folder);

    std::string getWritablePath() override;
    bool isFileExist(const std::string& strFilePath) override;
    bool isAbsolutePath(const std::string& strPath) override;
    std::string getFullPathForDirectoryAndFilename(const std::string& strDirectory,
                                                   const std::string& strFilename) override;
    KTDictionary* createKTDictionaryWithContentsOfFile(const std::string& filename) override;
    bool writeToFile(KTDictionary* dict, const std::string& fullPath) override;
    KTArray* createKTArrayWithContentsOfFile(const std::string& filename) override;
};

} // namespace kite
