/*
 * Resolves engine file paths on Linux against two roots held in function-local statics: a resource
 * root for relative names and a writable folder for per-user data. The application info set
 * through ktSetApplicationInfo feeds both. Until a root is set explicitly, the resource root
 * follows its bundle folder, and the writable folder defaults to a folder named after the
 * application under XDG_DATA_HOME or ~/.local/share. Lookups stat the joined path directly. Plist
 * dictionaries and arrays are read whole and handed to the XML plist converter, and writes go
 * through ktWriteFileAtomically, which fills a temporary sibling and renames it into place.
 */
#include "kite/platform/linux/KTFileUtilsLinux.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "kite/base/KTArray.h"
#include "kite/base/KTDictionary.h"
#include "kite/base/KTLog.h"
#include "kite/platform/linux/KTPlistXML.h"

namespace kite {

namespace {

// A function-local static is constructed on first use, so callers in other translation units never
// see it before initialisation.
KTApplicationInfo& applicationInfo() {
    static KTApplicationInfo info;
    return info;
}

// The application's bundle folder while it exists, else the current directory.
std::string defaultResourceRoot() {
    const std::string& bundle = applicationInfo().bundleFolder;
    struct stat st;
    // stat follows symbolic links, so a link to a folder is accepted as the bundle.
    if (!bundle.empty() && stat(bundle.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
        return bundle.back() == '/' ? bundle : bundle + "/";
    return "";
}

// The default root follows the application's bundle folder until a root is set.
bool s_resourceRootSet = false;

// This is the prefix for every relative lookup in isFileExist and
// getFullPathForDirectoryAndFilename, so when it is not empty it must end with '/'.
std::string& resourceRoot() {
    static std::string root;
    return root;
}

// Empty means no override, and getWritablePath then derives the folder from the environment.
std::string& writableOverride() {
    static std::string folder;
    return folder;
}

// For example, "data" becomes "data/", "data/" is unchanged, and "" stays "" so that an empty root
// is never turned into "/".
std::string slashed(std::string path) {
    if (!path.empty() && path.back() != '/')
        path += '/';
    return path;
}

// Roots are kept absolute: a relative one would be resolved again through the search paths
// and would change meaning with the working directory.
std::string absolute(const std::string& folder) {
    // Empty and already absolute names pass through untouched. If std::filesystem::absolute fails,
    // it reports through error and the relative name is kept.
    if (folder.empty() || folder[0] == '/')
        return folder;
    std::error_code error;
    std::filesystem::path full = std::filesystem::absolute(folder, error);
    return error ? folder : full.string();
}

// mkdir -p; true when the folder exists afterwards.
bool makeFolders(const std::string& folder) {
    std::string partial;
    size_t pos = 0;
    while (pos != std::string::npos) {
        // The search starts one past the previous slash. For "/home/u/app" the prefixes tried are
        // "/home", "/home/u" and then, once find returns npos, the whole path.
        pos = folder.find('/', pos + 1);
        partial = folder.substr(0, pos);
        // Mode 0700 (further reduced by umask) keeps new folders private to the user, and EEXIST
        // lets folders that already exist pass.
        if (!partial.empty() && mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    struct stat st;
    // mkdir also reports EEXIST when a plain file has that name, so only this final stat proves
    // that a directory exists.
    return stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Appends to out rather than replacing it, so callers pass an empty string. ferror tells a read
// error apart from a normal end of file.
bool readWhole(const std::string& path, std::string& out) {
    FILE* fp = fopen(path.c_str(), "rb");
    if (!fp)
        return false;
    char chunk[65536];
    size_t n;
    while ((n = fread(chunk, 1, sizeof(chunk), fp)) > 0)
        out.append(chunk, n);
    bool ok = !ferror(fp);
    fclose(fp);
    return ok;
}

} // namespace

KTFileUtilsLinux::KTFileUtilsLinux() = default;
KTFileUtilsLinux::~KTFileUtilsLinux() = default;

void ktSetApplicationInfo(const KTApplicationInfo& info) {
    applicationInfo() = info;
    // An explicitly set root survives later calls; only the bundle-derived default is recomputed
    // from the new info.
    if (!s_resourceRootSet)
        resourceRoot() = defaultResourceRoot();
}

const KTApplicationInfo& ktApplicationInfo() {
    return applicationInfo();
}

void ktSetResourceRoot(const std::string& folder) {
    KTFileUtilsLinux::setResourceRoot(folder);
}

const std::string& ktResourceRoot() {
    return resourceRoot();
}

void ktSetWritableRoot(const std::string& folder) {
    // An empty folder stays empty, which clears the override and restores the environment-derived
    // default.
    writableOverride() = slashed(absolute(folder));
}

KTFileUtils* ktNewPlatformFileUtils() {
    return new KTFileUtilsLinux();
}

void KTFileUtilsLinux::setResourceRoot(const std::string& folder) {
    // An empty folder clears the flag, so the root follows the bundle folder again on later
    // ktSetApplicationInfo calls.
    s_resourceRootSet = !folder.empty();
    resourceRoot() = folder.empty() ? defaultResourceRoot() : slashed(absolute(folder));
    // If a shared instance exists, its cached entries are purged so they are not reused after the
    // root changes.
    if (s_sharedFileUtils)
        s_sharedFileUtils->purgeCachedEntries();
}

const std::string& KTFileUtilsLinux::getResourceRoot() {
    return ktResourceRoot();
}

void KTFileUtilsLinux::setWritableRoot(const std::string& folder) {
    ktSetWritableRoot(folder);
}

std::string KTFileUtilsLinux::getWritablePath() {
    std::string folder = writableOverride();
    if (folder.empty()) {
        const char* xdg = getenv("XDG_DATA_HOME");
        // XDG_DATA_HOME is honoured only when it is absolute; a relative value falls through to
        // HOME.
        if (xdg && xdg[0] == '/') {
            folder = slashed(xdg) + applicationInfo().name + "/";
        } else {
            const char* home = getenv("HOME");
            // With XDG_DATA_HOME unset, HOME=/home/u and the name "game", this gives
            // "/home/u/.local/share/game/". A missing or empty HOME falls back to /tmp.
            folder = std::string(home && *home ? home : "/tmp") + "/.local/share/" +
                     applicationInfo().name + "/";
        }
    }
    // The trailing slash is removed before creating the folder. A failure is only logged, and the
    // path is still returned.
    if (!makeFolders(folder.substr(0, folder.size() - 1)))
        KTLog("cannot create the writable folder %s: %s", folder.c_str(), strerror(errno));
    return folder;
}

bool KTFileUtilsLinux::isAbsolutePath(const std::string& strPath) {
    return !strPath.empty() && strPath[0] == '/';
}

bool KTFileUtilsLinux::isFileExist(const std::string& strFilePath) {
    if (strFilePath.empty())
        return false;
    // With an empty resource root, a relative name is passed to stat as is and resolves against
    // the working directory.
    std::string path = isAbsolutePath(strFilePath) ? strFilePath : resourceRoot() + strFilePath;
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

std::string KTFileUtilsLinux::getFullPathForDirectoryAndFilename(const std::string& strDirectory,
                                                                 const std::string& strFilename) {
    // The directory is joined without adding a separator, so it is expected to end with '/'. An
    // empty result means the path was not found.
    std::string path = strDirectory + strFilename;
    if (!isAbsolutePath(strDirectory))
        path = resourceRoot() + path;
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? path : "";
}

KTDictionary* KTFileUtilsLinux::createKTDictionaryWithContentsOfFile(const std::string& filename) {
    std::string content;
    if (!readWhole(readablePath(filename.c_str()), content))
        return nullptr;
    // Null when the read fails, the XML does not parse, or the top value is not a dict.
    return ktPlistDictionaryFromXML(content.data(), content.size());
}

KTArray* KTFileUtilsLinux::createKTArrayWithContentsOfFile(const std::string& filename) {
    std::string content;
    KTArray* array = nullptr;
    if (readWhole(readablePath(filename.c_str()), content))
        array = ktPlistArrayFromXML(content.data(), content.size());
    // Unlike the dictionary reader, this never returns null: a read or parse failure yields a new
    // empty KTArray.
    return array ? array : new KTArray();
}

bool KTFileUtilsLinux::writeToFile(KTDictionary* dict, const std::string& fullPath) {
    if (!dict || fullPath.empty())
        return false;
    return ktWriteFileAtomically(fullPath, ktPlistXMLFromDictionary(dict));
}

bool ktWriteFileAtomically(const std::string& path, const std::string& content) {
    // mkstemp replaces the XXXXXX in place and creates the file beside the target, so the final
    // rename stays within one directory.
    std::string temp = path + ".tmp-XXXXXX";
    int fd = mkstemp(temp.data());
    if (fd < 0) {
        KTLog("cannot write %s: %s", path.c_str(), strerror(errno));
        return false;
    }
    size_t written = 0;
    while (written < content.size()) {
        ssize_t n = write(fd, content.data() + written, content.size() - written);
        // A write interrupted by a signal is retried. A zero or failed write ends the loop with
        // written short of the size, which fails the check below.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        written += static_cast<size_t>(n);
    }
    // mkstemp creates the file with mode 0600, hence fchmod. fsync puts the data on disk before
    // the rename makes it visible under the final name.
    bool ok = written == content.size() && fchmod(fd, 0644) == 0 && fsync(fd) == 0;
    // close runs even when an earlier step failed, so the descriptor is never leaked.
    ok = close(fd) == 0 && ok;
    if (ok && rename(temp.c_str(), path.c_str()) == 0)
        return true;
    KTLog("cannot write %s: %s", path.c_str(), strerror(errno));
    // Removes the temporary file after any failure, so a failed write leaves only the earlier
    // file, if any.
    unlink(temp.c_str());
    return false;
}

} // namespace kite
