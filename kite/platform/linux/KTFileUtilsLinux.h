#pragma once

#include "kite/platform/KTFileUtils.h"

namespace kite {

// File look-up on Linux: relative names live in the resource folder (the
// bundle), per-user files in $XDG_DATA_HOME/skyrun/.
class KTFileUtilsLinux : public KTFileUtils {
public:
    KTFileUtilsLinux();
    ~KTFileUtilsLinux() override;

    // Folder the relative names are looked up in (the --resources option).
    // Defaults to the build tree's generated bundle, or the current directory
    // when there is none; an empty string goes back to that default.
    static void setResourceRoot(const std::string& folder);
    static const std::string& getResourceRoot();
    // Overrides the writable folder (the --data-dir option, tests); an empty
    // string goes back to the XDG default.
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

// Writes the bytes to a temporary file next to the path, then renames it over
// the path, so readers see the old or the new content, never a torn file.
bool ktWriteFileAtomically(const std::string& path, const std::string& content);

} // namespace kite
