#pragma once

#include <map>
#include <string>
#include <vector>

#include "kite/support/TypeInfo.h"

namespace kite {

class KTDictionary;
class KTArray;

// Turns resource names into full paths, reads files (plain or inside zip
// archives) and converts property lists. One shared instance per process.
class KTFileUtils : public TypeInfo {
public:
    static KTFileUtils* sharedFileUtils();
    static void purgeFileUtils();

    virtual long getClassTypeInfo();
    virtual ~KTFileUtils();

    virtual void purgeCachedEntries();

    // new[]-allocated bytes (caller delete[]s them), or null; *pSize is the
    // number of bytes read.
    virtual unsigned char* getFileData(const char* pszFileName, const char* pszMode,
                                       unsigned long* pSize);
    virtual unsigned char* getFileDataFromZip(const char* pszZipFilePath, const char* pszFileName,
                                              unsigned long* pSize);

    virtual std::string fullPathForFilename(const char* pszFileName);
    virtual void loadFilenameLookupDictionaryFromFile(const char* filename);
    virtual void setFilenameLookupDictionary(KTDictionary* pFilenameLookupDict);
    // Text of an autoreleased string: valid until the pool drains.
    virtual const char* fullPathFromRelativeFile(const char* pszFilename,
                                                 const char* pszRelativeFile);

    virtual void setSearchResolutionsOrder(const std::vector<std::string>& searchResolutionsOrder);
    virtual void addSearchResolutionsOrder(const char* order);
    virtual const std::vector<std::string>& getSearchResolutionsOrder();
    virtual void setSearchPaths(const std::vector<std::string>& searchPaths);
    virtual void addSearchPath(const char* path);
    virtual void removeSearchPath(const char* path);
    virtual const std::vector<std::string>& getSearchPaths();

    virtual std::string getWritablePath() = 0;
    virtual bool isFileExist(const std::string& strFilePath) = 0;
    virtual bool isAbsolutePath(const std::string& strPath);

    virtual void setPopupNotify(bool bNotify);
    virtual bool isPopupNotify();

    virtual bool init();
    virtual std::string getNewFilename(const char* pszFileName);
    virtual std::string getPathForFilename(const std::string& filename,
                                           const std::string& resolutionDirectory,
                                           const std::string& searchPath);
    virtual std::string getFullPathForDirectoryAndFilename(const std::string& strDirectory,
                                                           const std::string& strFilename);

    // Property lists. The dictionary and array come back owned by the caller
    // (reference count 1); the array is empty when the file cannot be read.
    virtual KTDictionary* createKTDictionaryWithContentsOfFile(const std::string& filename);
    // True only when the whole file was written.
    virtual bool writeToFile(KTDictionary* dict, const std::string& fullPath);
    virtual KTArray* createKTArrayWithContentsOfFile(const std::string& filename);

protected:
    KTFileUtils();
    // The full path of a name to read, or empty when the search did not resolve it.
    std::string readablePath(const char* pszFileName);

    KTDictionary* m_filenameLookupDict;
    std::vector<std::string> m_searchResolutionsOrderArray;
    std::vector<std::string> m_searchPathArray;
    std::string m_defaultResRootPath;
    std::map<std::string, std::string> m_fullPathCache;

    static KTFileUtils* s_sharedFileUtils;
};

} // namespace kite
