/*
 * Resolves relative resource names to full paths and reads file bytes from disk or from a zip
 * archive through minizip. A name is first mapped through the optional lookup dictionary, then
 * tried under each search path and, inside each, under each resolution folder, in order. The first
 * candidate that the platform's isFileExist accepts wins and is cached under the name as
 * requested. setSearchPaths, setSearchResolutionsOrder and setFilenameLookupDictionary clear that
 * cache, while the add and remove methods leave it as it is. The shared instance comes from the
 * platform factory and is seeded by init.
 */
#include "kite/platform/KTFileUtils.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <new>
#include <sys/stat.h>
#include <typeinfo>

#include <minizip/unzip.h>

#include "kite/base/KTArray.h"
#include "kite/base/KTDictionary.h"
#include "kite/base/KTString.h"
#include "kite/platform/KTPlatform.h"

namespace kite {

// Created on the first sharedFileUtils call and deleted by purgeFileUtils; it is null before the
// first call and after a purge.
KTFileUtils* KTFileUtils::s_sharedFileUtils = nullptr;

namespace {
// One flag for the whole process rather than one per instance, so it keeps its value across
// purgeFileUtils; it starts true.
bool s_popupNotify = true;

// Directory and name are joined by plain concatenation, so folders need a trailing '/'. For
// example "hd" becomes "hd/", while "" stays "" and still means no folder.
std::string withTrailingSlash(std::string path) {
    if (!path.empty() && path.back() != '/')
        path += '/';
    return path;
}
} // namespace

KTFileUtils* KTFileUtils::sharedFileUtils() {
    if (!s_sharedFileUtils) {
        // init runs right after creation, so the default root and the empty resolution entry are
        // in place before any lookup.
        s_sharedFileUtils = ktNewPlatformFileUtils();
        s_sharedFileUtils->init();
    }
    return s_sharedFileUtils;
}

void KTFileUtils::purgeFileUtils() {
    // Resetting the pointer makes the next sharedFileUtils call build and init a fresh instance.
    delete s_sharedFileUtils;
    s_sharedFileUtils = nullptr;
}

KTFileUtils::KTFileUtils() : m_filenameLookupDict(nullptr) {}

KTFileUtils::~KTFileUtils() {
    // Balances the retain taken in setFilenameLookupDictionary.
    if (m_filenameLookupDict)
        m_filenameLookupDict->release();
}

long KTFileUtils::getClassTypeInfo() {
    // Computed once from the type name on the first call and reused after that.
    static const long id = static_cast<long>(ktTypeIdOf(typeid(KTFileUtils).name()));
    return id;
}

bool KTFileUtils::init() {
    // Pushes m_defaultResRootPath as it stands at this moment, which is empty unless a subclass
    // set it before calling, and one empty resolution folder, so every lookup tries at least root
    // plus name.
    m_searchPathArray.push_back(m_defaultResRootPath);
    m_searchResolutionsOrderArray.push_back("");
    return true;
}

void KTFileUtils::purgeCachedEntries() {
    m_fullPathCache.clear();
}

unsigned char* KTFileUtils::getFileData(const char* pszFileName, const char* pszMode,
                                        unsigned long* pSize) {
    // Zeroed first so that the caller sees a size of 0 on every failure path.
    if (pSize)
        *pSize = 0;
    if (!pszFileName || !pszMode)
        return nullptr;
    // Goes through readablePath, so a name the search did not resolve is refused instead of being
    // opened from the working directory.
    std::string fullPath = readablePath(pszFileName);
    // fopen succeeds on folders; only regular files are read.
    struct stat st;
    if (fullPath.empty() || stat(fullPath.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return nullptr;
    FILE* fp = fopen(fullPath.c_str(), pszMode);
    if (!fp)
        return nullptr;
    unsigned char* buffer = nullptr;
    long length = -1;
    // The size comes from seeking to the end. If a seek or ftell fails, length stays -1, the file
    // is closed and null is returned.
    if (fseek(fp, 0, SEEK_END) == 0)
        length = ftell(fp);
    if (length >= 0 && fseek(fp, 0, SEEK_SET) == 0) {
        buffer = new (std::nothrow) unsigned char[static_cast<size_t>(length)];
        if (buffer) {
            // *pSize is the count fread really returned, which can be below length on a short
            // read; the buffer is returned all the same.
            size_t read = fread(buffer, 1, static_cast<size_t>(length), fp);
            if (pSize)
                *pSize = read;
        }
    }
    fclose(fp);
    return buffer;
}

unsigned char* KTFileUtils::getFileDataFromZip(const char* pszZipFilePath, const char* pszFileName,
                                               unsigned long* pSize) {
    if (pSize)
        *pSize = 0;
    if (!pszZipFilePath || !pszFileName || !*pszZipFilePath)
        return nullptr;
    // The archive is opened on every call and closed before returning, so nothing stays open
    // between calls.
    unzFile zip = unzOpen(pszZipFilePath);
    if (!zip)
        return nullptr;

    unsigned char* buffer = nullptr;
    char entryName[260];
    unz_file_info info;
    // The third argument 1 makes the entry-name match case-sensitive.
    if (unzLocateFile(zip, pszFileName, 1) == UNZ_OK &&
        unzGetCurrentFileInfo(zip, &info, entryName, sizeof(entryName), nullptr, 0, nullptr, 0) ==
            UNZ_OK &&
        unzOpenCurrentFile(zip) == UNZ_OK) {
        unsigned long size = info.uncompressed_size;
        // A zero-size entry still gets a one-byte allocation, so a non-null buffer can report
        // success with size 0.
        buffer = new (std::nothrow) unsigned char[size > 0 ? size : 1];
        if (buffer) {
            // A short read or a checksum mismatch means a damaged archive.
            int read = size > 0 ? unzReadCurrentFile(zip, buffer, static_cast<unsigned>(size)) : 0;
            int closed = unzCloseCurrentFile(zip);
            // For example, an entry of 100 bytes that reads only 90 is freed and null is returned.
            if (read < 0 || static_cast<unsigned long>(read) != size || closed != UNZ_OK) {
                delete[] buffer;
                buffer = nullptr;
            } else if (pSize) {
                *pSize = size;
            }
        } else {
            // The entry was already opened, so it is closed here even though allocation failed.
            unzCloseCurrentFile(zip);
        }
    }
    unzClose(zip);
    return buffer;
}

std::string KTFileUtils::getNewFilename(const char* pszFileName) {
    std::string name = pszFileName ? pszFileName : "";
    // With no dictionary, or with no non-empty string under the exact name, the name comes back
    // unchanged; a null name gives an empty string.
    if (!m_filenameLookupDict)
        return name;
    KTString* replacement = dynamic_cast<KTString*>(m_filenameLookupDict->objectForKey(name));
    if (replacement && replacement->length() > 0)
        return replacement->getCString();
    return name;
}

std::string KTFileUtils::getPathForFilename(const std::string& filename,
                                            const std::string& resolutionDirectory,
                                            const std::string& searchPath) {
    std::string file = filename;
    std::string folder;
    // The directory part goes before the resolution folder. For example, "ui/btn.png" with
    // resolution "hd/" and search path "/res/" gives "/res/ui/hd/btn.png".
    size_t slash = filename.rfind('/');
    if (slash != std::string::npos) {
        folder = filename.substr(0, slash + 1);
        file = filename.substr(slash + 1);
    }
    return getFullPathForDirectoryAndFilename(searchPath + folder + resolutionDirectory, file);
}

std::string KTFileUtils::getFullPathForDirectoryAndFilename(const std::string& strDirectory,
                                                            const std::string& strFilename) {
    std::string path = strDirectory + strFilename;
    // An empty result tells fullPathForFilename to try the next search path and resolution pair.
    return isFileExist(path) ? path : "";
}

std::string KTFileUtils::readablePath(const char* pszFileName) {
    // A name the search did not resolve comes back as it was asked: opening that would read
    // from the working directory.
    std::string fullPath = fullPathForFilename(pszFileName);
    // An absolute result passes without an existence check here; getFileData's stat call rejects
    // it later if it is missing.
    if (!isAbsolutePath(fullPath) && !isFileExist(fullPath))
        return "";
    return fullPath;
}

std::string KTFileUtils::fullPathForFilename(const char* pszFileName) {
    if (!pszFileName)
        return "";
    std::string requested = pszFileName;
    // Absolute names skip the lookup dictionary, the search and the cache.
    if (isAbsolutePath(requested))
        return requested;
    // The cache key is the name as requested, before the dictionary maps it.
    auto cached = m_fullPathCache.find(requested);
    if (cached != m_fullPathCache.end())
        return cached->second;

    std::string name = getNewFilename(pszFileName);
    // Search paths form the outer loop, so a hit in the first search path under any resolution
    // beats every later search path.
    for (const auto& searchPath : m_searchPathArray) {
        for (const auto& resolution : m_searchResolutionsOrderArray) {
            std::string full = getPathForFilename(name, resolution, searchPath);
            if (!full.empty()) {
                m_fullPathCache[requested] = full;
                return full;
            }
        }
    }
    // Unresolved names are not cached, so each later call searches again.
    return requested;
}

const char* KTFileUtils::fullPathFromRelativeFile(const char* pszFilename,
                                                  const char* pszRelativeFile) {
    std::string relative = pszRelativeFile ? pszRelativeFile : "";
    size_t slash = relative.rfind('/');
    // Keeps the relative file's folder up to its last '/' and appends the mapped name without
    // checking that it exists. For example, "a/b.plist" and "c.png" give "a/c.png".
    std::string result = slash == std::string::npos ? std::string() : relative.substr(0, slash + 1);
    result += getNewFilename(pszFilename);
    return KTString::create(result)->getCString();
}

void KTFileUtils::setSearchResolutionsOrder(
    const std::vector<std::string>& searchResolutionsOrder) {
    bool hasEmpty = false;
    m_fullPathCache.clear();
    m_searchResolutionsOrderArray.clear();
    for (const auto& entry : searchResolutionsOrder) {
        if (entry.empty())
            hasEmpty = true;
        // Entries are normalised, so {"hd"} becomes {"hd/", ""}.
        m_searchResolutionsOrderArray.push_back(withTrailingSlash(entry));
    }
    // An empty entry is appended last unless one was given, so the unsuffixed folder is always
    // tried.
    if (!hasEmpty)
        m_searchResolutionsOrderArray.push_back("");
}

void KTFileUtils::addSearchResolutionsOrder(const char* order) {
    // Appended exactly as given, with no trailing slash added and the cache left as it is.
    m_searchResolutionsOrderArray.push_back(order ? order : "");
}

const std::vector<std::string>& KTFileUtils::getSearchResolutionsOrder() {
    return m_searchResolutionsOrderArray;
}

void KTFileUtils::setSearchPaths(const std::vector<std::string>& searchPaths) {
    bool hasDefaultRoot = false;
    m_fullPathCache.clear();
    m_searchPathArray.clear();
    for (const auto& entry : searchPaths) {
        // Relative entries go under the default root. With root "/app/", {"dlc"} becomes
        // {"/app/dlc/", "/app/"}.
        std::string path = isAbsolutePath(entry) ? entry : m_defaultResRootPath + entry;
        path = withTrailingSlash(path);
        if (path == m_defaultResRootPath)
            hasDefaultRoot = true;
        m_searchPathArray.push_back(path);
    }
    // The default root is added last unless an entry already equals it.
    if (!hasDefaultRoot)
        m_searchPathArray.push_back(m_defaultResRootPath);
}

void KTFileUtils::addSearchPath(const char* path) {
    std::string entry = path ? path : "";
    // Normalised like setSearchPaths, but appended without a duplicate check, so names already in
    // the cache keep their earlier paths.
    if (!isAbsolutePath(entry))
        entry = m_defaultResRootPath + entry;
    m_searchPathArray.push_back(withTrailingSlash(entry));
}

void KTFileUtils::removeSearchPath(const char* path) {
    std::string entry = path ? path : "";
    // Normalised the same way as addSearchPath so that the same argument matches; only the first
    // equal entry is removed.
    if (!isAbsolutePath(entry))
        entry = m_defaultResRootPath + entry;
    entry = withTrailingSlash(entry);
    for (auto it = m_searchPathArray.begin(); it != m_searchPathArray.end(); ++it) {
        if (*it == entry) {
            m_searchPathArray.erase(it);
            return;
        }
    }
}

const std::vector<std::string>& KTFileUtils::getSearchPaths() {
    return m_searchPathArray;
}

bool KTFileUtils::isAbsolutePath(const std::string& strPath) {
    // Only a leading '/' counts as absolute; the method is virtual so a platform can change this
    // rule.
    return !strPath.empty() && strPath[0] == '/';
}

void KTFileUtils::setPopupNotify(bool bNotify) {
    s_popupNotify = bNotify;
}

bool KTFileUtils::isPopupNotify() {
    return s_popupNotify;
}

void KTFileUtils::setFilenameLookupDictionary(KTDictionary* pFilenameLookupDict) {
    m_fullPathCache.clear();
    // The new dictionary is retained before the old one is released, so passing the current
    // dictionary again does not free it.
    if (pFilenameLookupDict)
        pFilenameLookupDict->retain();
    if (m_filenameLookupDict)
        m_filenameLookupDict->release();
    m_filenameLookupDict = pFilenameLookupDict;
}

void KTFileUtils::loadFilenameLookupDictionaryFromFile(const char* filename) {
    std::string fullPath = fullPathForFilename(filename);
    if (fullPath.empty())
        return;
    KTDictionary* dict = KTDictionary::createWithContentsOfFile(fullPath.c_str());
    if (!dict)
        return;
    // The file must hold metadata.version equal to 1 and a filenames dictionary; if any part is
    // missing or different, the current dictionary stays.
    KTDictionary* metadata = dynamic_cast<KTDictionary*>(dict->objectForKey("metadata"));
    if (!metadata)
        return;
    KTString* version = dynamic_cast<KTString*>(metadata->objectForKey("version"));
    if (!version || version->intValue() != 1)
        return;
    KTDictionary* filenames = dynamic_cast<KTDictionary*>(dict->objectForKey("filenames"));
    if (filenames)
        setFilenameLookupDictionary(filenames);
}

KTDictionary* KTFileUtils::createKTDictionaryWithContentsOfFile(const std::string&) {
    // The base class has no property-list support: null here, false from writeToFile and null for
    // arrays unless a subclass overrides these.
    return nullptr;
}

bool KTFileUtils::writeToFile(KTDictionary*, const std::string&) {
    return false;
}

KTArray* KTFileUtils::createKTArrayWithContentsOfFile(const std::string&) {
    return nullptr;
}

} // namespace kite
