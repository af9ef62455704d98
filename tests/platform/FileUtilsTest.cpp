/*
 * Tests the Linux file-utility layer: the order of search paths and resolutions, bundle lookup and
 * its cache, the filename lookup dictionary, whole-file reads from disk and from zip archives,
 * reading and writing property lists, and how the writable and resource roots are chosen. Most
 * tests use the shared file-utils instance, which the FilesTest fixture points at a fresh sandbox
 * bundle and data folder. The first test builds its own RecordingFileUtils instead, so it can see
 * the order in which directories are tried without touching the disk. Zip archives are built with
 * minizip, and some are then patched byte by byte. Tests that change the working directory or
 * XDG_DATA_HOME set them back before they end.
 */
#include "FilesTestSupport.h"

#include <cstring>
#include <vector>

#include <minizip/zip.h>

#include "kite/base/KTArray.h"
#include "kite/base/KTDictionary.h"
#include "kite/base/KTInteger.h"
#include "kite/base/KTString.h"

using namespace kite;
using filestest::FilesTest;
namespace fs = std::filesystem;

namespace {

// Records every directory tried and finds nothing.
class RecordingFileUtils : public KTFileUtilsLinux {
public:
    // Every directory passed in, in call order; it is cleared between lookups.
    std::vector<std::string> tried;
    // Returning an empty string means not found, so each lookup walks the whole search and ends at
    // its fallback.
    std::string getFullPathForDirectoryAndFilename(const std::string& dir,
                                                   const std::string& file) override {
        tried.push_back(dir);
        return "";
    }
};

// Reads a value as text. A missing key or a non-string value gives the marker <missing>, so a
// failed expectation still prints something readable.
std::string stringAt(KTDictionary* dict, const char* key) {
    KTString* value = dynamic_cast<KTString*>(dict->objectForKey(key));
    return value ? value->getCString() : "<missing>";
}

} // namespace

TEST_F(FilesTest, SearchPathsAndResolutionsAreTriedInOrder) {
    RecordingFileUtils utils;
    utils.init();
    // Stored search paths gain a trailing slash, and an empty entry is kept at the end.
    // Resolutions gain a slash unless they are empty.
    utils.setSearchPaths({"a", "b"});
    utils.setSearchResolutionsOrder({"hd", ""});
    EXPECT_EQ(utils.getSearchPaths(), (std::vector<std::string>{"a/", "b/", ""}));
    EXPECT_EQ(utils.getSearchResolutionsOrder(), (std::vector<std::string>{"hd/", ""}));

    // Nothing is found, so the name comes back unchanged. The tried list shows each search path
    // with each resolution in order, then the empty path with each resolution.
    EXPECT_EQ(utils.fullPathForFilename("x.png"), "x.png");
    EXPECT_EQ(utils.tried, (std::vector<std::string>{"a/hd/", "a/", "b/hd/", "b/", "hd/", ""}));

    utils.tried.clear();
    // A folder in the name goes between the search path and the resolution: a/ plus ui/ plus hd/
    // gives a/ui/hd/.
    utils.fullPathForFilename("ui/x.png");
    EXPECT_EQ(utils.tried, (std::vector<std::string>{"a/ui/hd/", "a/ui/", "b/ui/hd/", "b/ui/",
                                                     "ui/hd/", "ui/"}));

    // An empty resolution is appended when it is missing, and added resolutions go after it.
    utils.setSearchResolutionsOrder({"hd"});
    EXPECT_EQ(utils.getSearchResolutionsOrder(), (std::vector<std::string>{"hd/", ""}));
    utils.addSearchResolutionsOrder("sd");
    EXPECT_EQ(utils.getSearchResolutionsOrder().back(), "sd");

    // Removal matches the stored form, slash included. An unknown path is ignored, and the empty
    // entry keeps its place before c/.
    utils.addSearchPath("c");
    EXPECT_EQ(utils.getSearchPaths().back(), "c/");
    utils.removeSearchPath("a/");
    utils.removeSearchPath("missing");
    EXPECT_EQ(utils.getSearchPaths(), (std::vector<std::string>{"b/", "", "c/"}));
}

TEST_F(FilesTest, ResolvesInTheBundleAndCachesOnlyWhatItFinds) {
    // There are two copies, one at the bundle root and one under hd/. The first lookup finds the
    // root copy and caches it.
    writeFile(bundle() + "images/a.png", "x");
    writeFile(bundle() + "hd/images/a.png", "x");
    EXPECT_EQ(files()->fullPathForFilename("images/a.png"), bundle() + "images/a.png");

    // A search path in front wins, but only after the cache is emptied.
    files()->addSearchPath("hd");
    // Replacing the search paths empties the cache, so the hd copy is found and cached in its
    // place.
    files()->setSearchPaths({"hd"});
    EXPECT_EQ(files()->fullPathForFilename("images/a.png"), bundle() + "hd/images/a.png");
    fs::remove(bundle() + "hd/images/a.png");
    // The file is gone, but the cached path is still returned until purgeCachedEntries.
    EXPECT_EQ(files()->fullPathForFilename("images/a.png"), bundle() + "hd/images/a.png"); // cached
    files()->purgeCachedEntries();
    EXPECT_EQ(files()->fullPathForFilename("images/a.png"), bundle() + "images/a.png");

    // Absolute names come back unchanged, existing or not.
    EXPECT_EQ(files()->fullPathForFilename("/no/such/file.png"), "/no/such/file.png");

    // A name found nowhere comes back unchanged and is not cached.
    EXPECT_EQ(files()->fullPathForFilename("late.png"), "late.png");
    // The earlier miss was not cached, so the file written afterwards is found.
    writeFile(bundle() + "late.png", "x");
    EXPECT_EQ(files()->fullPathForFilename("late.png"), bundle() + "late.png");
}

TEST_F(FilesTest, LookupDictionaryRenamesRequests) {
    writeFile(bundle() + "b.png", "x");
    KTDictionary* lookup = KTDictionary::create();
    // a.png is renamed to b.png. c.png maps to an empty string, which the test expects to leave
    // the name as it was.
    lookup->setObject(KTString::create("b.png"), "a.png");
    lookup->setObject(KTString::create(""), "c.png");
    files()->setFilenameLookupDictionary(lookup);
    EXPECT_EQ(files()->fullPathForFilename("a.png"), bundle() + "b.png");
    EXPECT_EQ(files()->fullPathForFilename("c.png"), "c.png");
    // fullPathFromRelativeFile applies the rename and places the result in the relative file's
    // folder: a.png beside fonts/title.fnt gives fonts/b.png. When the relative file has no
    // folder, the name stands alone.
    EXPECT_STREQ(files()->fullPathFromRelativeFile("a.png", "fonts/title.fnt"), "fonts/b.png");
    EXPECT_STREQ(files()->fullPathFromRelativeFile("x.png", "title.fnt"), "x.png");
    files()->setFilenameLookupDictionary(nullptr);

    // One template serves for two lookup files that differ only in the metadata version number.
    const char* format = R"(<?xml version="1.0"?><plist version="1.0"><dict>
        <key>metadata</key><dict><key>version</key><integer>%d</integer></dict>
        <key>filenames</key><dict><key>a.png</key><string>b.png</string></dict></dict></plist>)";
    char text[512];
    snprintf(text, sizeof(text), format, 2);
    writeFile(bundle() + "lookup2.plist", text);
    // A version 2 file leaves a.png unrenamed; a version 1 file is used.
    files()->loadFilenameLookupDictionaryFromFile("lookup2.plist");
    EXPECT_EQ(files()->fullPathForFilename("a.png"), "a.png");
    snprintf(text, sizeof(text), format, 1);
    writeFile(bundle() + "lookup1.plist", text);
    files()->loadFilenameLookupDictionaryFromFile("lookup1.plist");
    EXPECT_EQ(files()->fullPathForFilename("a.png"), bundle() + "b.png");
}

TEST_F(FilesTest, GetFileDataReadsWholeFiles) {
    // The content includes a NUL and a 0xff byte, so the read must be binary and exact in length.
    writeFile(bundle() + "data/blob.bin", std::string("a\0b\xff", 4));
    writeFile(bundle() + "empty.txt", "");
    fs::create_directories(bundle() + "folder");

    // The size starts at 99 so the checks can see that the call wrote it. The caller frees the
    // returned buffer with delete[].
    unsigned long size = 99;
    unsigned char* bytes = files()->getFileData("data/blob.bin", "rb", &size);
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(size, 4u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes), size), std::string("a\0b\xff", 4));
    delete[] bytes;

    size = 99;
    // An empty file gives a buffer that is not null, with size 0.
    bytes = files()->getFileData("empty.txt", "rb", &size);
    EXPECT_NE(bytes, nullptr);
    EXPECT_EQ(size, 0u);
    delete[] bytes;

    // A missing file and a directory both give null and size 0.
    for (const char* bad : {"missing.bin", "folder"}) {
        size = 99;
        EXPECT_EQ(files()->getFileData(bad, "rb", &size), nullptr) << bad;
        EXPECT_EQ(size, 0u);
    }
}

namespace {

// Builds a zip with minizip, one entry per pair. Method 8 is deflate at level 6; method 0 stores
// the bytes unchanged.
void writeZip(const std::string& path,
              const std::vector<std::pair<std::string, std::string>>& entries, int method) {
    zipFile zip = zipOpen(path.c_str(), APPEND_STATUS_CREATE);
    ASSERT_NE(zip, nullptr);
    for (const auto& [name, content] : entries) {
        // The info is zeroed, so no timestamps or attributes are recorded.
        zip_fileinfo info = {};
        ASSERT_EQ(zipOpenNewFileInZip(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                      method, method ? 6 : 0),
                  ZIP_OK);
        zipWriteInFileInZip(zip, content.data(), static_cast<unsigned>(content.size()));
        zipCloseFileInZip(zip);
    }
    zipClose(zip, nullptr);
}

// Writes the value little-endian, the byte order of ZIP header fields.
void patchU32(std::string& bytes, size_t offset, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[offset + i] = static_cast<char>((value >> (8 * i)) & 0xff);
}

} // namespace

TEST_F(FilesTest, ZipEntriesAreReadWholeOrNotAtAll) {
    std::string zipPath = data() + "pack.zip";
    // 5000 identical bytes, so the deflated entry is far shorter than its uncompressed size.
    std::string big(5000, 'k');
    writeZip(zipPath, {{"dir/Level.txt", "level one"}, {"big.txt", big}}, 8);

    unsigned long size = 0;
    unsigned char* bytes = files()->getFileDataFromZip(zipPath.c_str(), "dir/Level.txt", &size);
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes), size), "level one");
    delete[] bytes;
    bytes = files()->getFileDataFromZip(zipPath.c_str(), "big.txt", &size);
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes), size), big);
    delete[] bytes;

    // Case-sensitive names, missing entries and bad arguments give null and size 0.
    for (auto [zipName, entry] :
         std::vector<std::pair<const char*, const char*>>{{zipPath.c_str(), "dir/level.txt"},
                                                          {zipPath.c_str(), "nope"},
                                                          {"", "big.txt"},
                                                          {nullptr, "big.txt"},
                                                          {zipPath.c_str(), nullptr},
                                                          {"/no/such.zip", "big.txt"}}) {
        // 7 is a sentinel: each failure must reset the size to 0.
        size = 7;
        EXPECT_EQ(files()->getFileDataFromZip(zipName, entry, &size), nullptr);
        EXPECT_EQ(size, 0u);
    }

    // Damaged compressed data: inflate fails or the checksum does not match.
    std::string archive = readFile(zipPath);
    // The name is 7 bytes long, so at + 7 is the first byte after it; the 12 bytes from there are
    // flipped.
    size_t at = archive.find("big.txt"); // local header name; the data follows it
    ASSERT_NE(at, std::string::npos);
    std::string damaged = archive;
    for (size_t i = at + 7; i < at + 7 + 12; ++i)
        damaged[i] = static_cast<char>(damaged[i] ^ 0x5a);
    writeFile(data() + "damaged.zip", damaged);
    size = 7;
    EXPECT_EQ(files()->getFileDataFromZip((data() + "damaged.zip").c_str(), "big.txt", &size),
              nullptr);
    EXPECT_EQ(size, 0u);
}

TEST_F(FilesTest, ZipEntryShorterThanItsDeclaredSizeIsAFailure) {
    std::string zipPath = data() + "short.zip";
    writeZip(zipPath, {{"a.txt", "0123456789"}}, 0);
    std::string archive = readFile(zipPath);
    // Claim 20 uncompressed bytes in both headers; the stored data holds 10.
    ASSERT_EQ(archive.compare(0, 4, "PK\x03\x04"), 0);
    // In the ZIP format, offset 22 of the local header and offset 24 of the central directory
    // record are the uncompressed-size fields. The compressed size stays at 10.
    patchU32(archive, 22, 20);
    size_t central = archive.find("PK\x01\x02");
    ASSERT_NE(central, std::string::npos);
    patchU32(archive, central + 24, 20);
    writeFile(zipPath, archive);

    unsigned long size = 7;
    EXPECT_EQ(files()->getFileDataFromZip(zipPath.c_str(), "a.txt", &size), nullptr);
    EXPECT_EQ(size, 0u);
}

TEST_F(FilesTest, PropertyListsBecomeContainersOfStrings) {
    // Scalars of every kind become KTString: integers and reals as written, true and false as 1
    // and 0. Dates and data are left out.
    writeFile(bundle() + "p.plist", R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0"><dict>
  <key>name</key><string>Sky &amp; Run</string>
  <key>count</key><integer>3</integer>
  <key>on</key><true/>
  <key>off</key><false/>
  <key>ratio</key><real>0.5</real>
  <key>when</key><date>2013-01-01T00:00:00Z</date>
  <key>blob</key><data>AAEC</data>
  <key>empty</key><string/>
  <key>frames</key><dict><key>a.png</key><dict><key>rotated</key><false/></dict></dict>
  <key>list</key><array><string>x</string><integer>-7</integer><date>2013-01-01T00:00:00Z</date><array/></array>
</dict></plist>)");
    KTDictionary* dict = files()->createKTDictionaryWithContentsOfFile("p.plist");
    ASSERT_NE(dict, nullptr);
    // The create call hands back one reference, which the test releases below.
    EXPECT_EQ(dict->retainCount(), 1u);
    EXPECT_EQ(stringAt(dict, "name"), "Sky & Run");
    EXPECT_EQ(stringAt(dict, "count"), "3");
    EXPECT_EQ(stringAt(dict, "on"), "1");
    EXPECT_EQ(stringAt(dict, "off"), "0");
    EXPECT_EQ(stringAt(dict, "ratio"), "0.5");
    EXPECT_EQ(stringAt(dict, "empty"), "");
    EXPECT_EQ(dict->objectForKey("when"), nullptr);
    EXPECT_EQ(dict->objectForKey("blob"), nullptr);
    KTDictionary* frames = dynamic_cast<KTDictionary*>(dict->objectForKey("frames"));
    ASSERT_NE(frames, nullptr);
    KTDictionary* frame = dynamic_cast<KTDictionary*>(frames->objectForKey("a.png"));
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(stringAt(frame, "rotated"), "0");
    KTArray* list = dynamic_cast<KTArray*>(dict->objectForKey("list"));
    ASSERT_NE(list, nullptr);
    // The list keeps 3 of its 4 items because the date is dropped, so -7 sits at index 1 and the
    // empty array at index 2.
    ASSERT_EQ(list->count(), 3u);
    EXPECT_STREQ(static_cast<KTString*>(list->objectAtIndex(1))->getCString(), "-7");
    EXPECT_NE(dynamic_cast<KTArray*>(list->objectAtIndex(2)), nullptr);
    dict->release();

    // An array root with a nested dict; both items count.
    writeFile(bundle() + "a.plist", "<plist><array><string>1</string><dict/></array></plist>");
    KTArray* array = files()->createKTArrayWithContentsOfFile("a.plist");
    ASSERT_NE(array, nullptr);
    EXPECT_EQ(array->count(), 2u);
    array->release();

    // Missing, broken and mismatched files.
    writeFile(bundle() + "broken.plist", "<plist><dict><key>a</key><string>x</dict>");
    // A missing file, unclosed tags and an array root all give null from the dictionary reader.
    for (const char* name : {"missing.plist", "broken.plist", "a.plist"})
        EXPECT_EQ(files()->createKTDictionaryWithContentsOfFile(name), nullptr) << name;
    // The array reader instead returns an empty array for a missing file, and that array must
    // still be released.
    KTArray* none = files()->createKTArrayWithContentsOfFile("missing.plist");
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->count(), 0u);
    none->release();
    EXPECT_NE(KTDictionary::createWithContentsOfFile("p.plist"), nullptr);
}

TEST_F(FilesTest, WriteToFileRoundTripsAndReportsFailure) {
    KTDictionary* dict = KTDictionary::create();
    // The text holds markup characters, so the round trip checks escaping.
    dict->setObject(KTString::create("<1 & 2>"), "text");
    dict->setObject(KTInteger::create(5), "number");
    KTDictionary* inner = KTDictionary::create();
    inner->setObject(KTString::create("v"), "k");
    dict->setObject(inner, "inner");
    KTArray* list = KTArray::create();
    list->addObject(KTString::create("first"));
    list->addObject(KTInteger::create(2));
    list->addObject(KTString::create("second"));
    dict->setObject(list, "list");

    std::string path = data() + "out.plist";
    ASSERT_TRUE(files()->writeToFile(dict, path));
    KTDictionary* back = files()->createKTDictionaryWithContentsOfFile(path);
    ASSERT_NE(back, nullptr);
    // Integers are not written: the number key is missing on reading back, and the list keeps only
    // its two strings, so three keys remain.
    EXPECT_EQ(back->count(), 3u);
    EXPECT_EQ(stringAt(back, "text"), "<1 & 2>");
    EXPECT_EQ(back->objectForKey("number"), nullptr);
    EXPECT_EQ(stringAt(static_cast<KTDictionary*>(back->objectForKey("inner")), "k"), "v");
    KTArray* listBack = static_cast<KTArray*>(back->objectForKey("list"));
    ASSERT_EQ(listBack->count(), 2u);
    EXPECT_STREQ(static_cast<KTString*>(listBack->objectAtIndex(1))->getCString(), "second");
    back->release();

    // Writing fails for a folder that does not exist and for a null dictionary, and out.plist from
    // above stays the only entry in data().
    EXPECT_FALSE(files()->writeToFile(dict, data() + "no/such/folder/out.plist"));
    EXPECT_FALSE(files()->writeToFile(nullptr, path));
    // No temporary files are left behind.
    int entries = 0;
    for ([[maybe_unused]] auto& entry : fs::directory_iterator(data()))
        ++entries;
    EXPECT_EQ(entries, 1);
}

TEST_F(FilesTest, WritablePathFollowsOverrideThenXDG) {
    EXPECT_EQ(files()->getWritablePath(), data());

    // With the override emptied, the path comes from XDG_DATA_HOME plus skyrun/, and that folder
    // is created.
    KTFileUtilsLinux::setWritableRoot("");
    std::string xdg = m_root + "/xdg";
    const char* old = getenv("XDG_DATA_HOME");
    std::string saved = old ? old : "";
    setenv("XDG_DATA_HOME", xdg.c_str(), 1);
    EXPECT_EQ(files()->getWritablePath(), xdg + "/skyrun/");
    EXPECT_TRUE(fs::is_directory(xdg + "/skyrun"));
    // The caller's XDG_DATA_HOME is put back, or removed if it was not set.
    if (old)
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
}

TEST_F(FilesTest, DefaultResourceRootIsTheGeneratedBundle) {
    const char* generated = getenv("SKYRUN_BUNDLE_DIR");
    if (!generated || !fs::is_directory(generated))
        GTEST_SKIP() << "no generated bundle";
    // An empty root falls back to SKYRUN_BUNDLE_DIR with a trailing slash.
    KTFileUtilsLinux::setResourceRoot("");
    EXPECT_EQ(KTFileUtilsLinux::getResourceRoot(), std::string(generated) + "/");
}

TEST_F(FilesTest, RelativeRootsAreTakenFromTheWorkingDirectoryOnce) {
    // Given relative, both roots keep meaning the same folders when the working directory changes.
    writeFile(m_root + "/rel-res/images/a.png", "png");
    fs::path before = fs::current_path();
    // Both roots are set while the working directory is m_root, and then the directory is changed
    // back. The stored roots are expected to be absolute paths under m_root.
    fs::current_path(m_root);
    KTFileUtilsLinux::setResourceRoot("rel-res");
    KTFileUtilsLinux::setWritableRoot("rel-data");
    fs::current_path(before);

    EXPECT_EQ(KTFileUtilsLinux::getResourceRoot(), m_root + "/rel-res/");
    EXPECT_EQ(files()->fullPathForFilename("images/a.png"), m_root + "/rel-res/images/a.png");
    unsigned long size = 0;
    unsigned char* bytes = files()->getFileData("images/a.png", "rb", &size);
    EXPECT_EQ(size, 3u);
    delete[] bytes;
    EXPECT_EQ(files()->getWritablePath(), m_root + "/rel-data/");
}

TEST_F(FilesTest, NamesMissingFromTheBundleAreNotReadFromTheWorkingDirectory) {
    // A stray file beside the process, under a name the bundle lacks.
    fs::create_directories(m_root + "/cwd");
    writeFile(m_root + "/cwd/stray.txt", "stray");
    writeFile(m_root + "/cwd/stray.plist",
              "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>a</key><string>b</string>"
              "</dict></plist>");
    writeFile(m_root + "/cwd/stray-list.plist",
              "<?xml version=\"1.0\"?><plist version=\"1.0\"><array><string>a</string></array>"
              "</plist>");
    fs::path before = fs::current_path();
    fs::current_path(m_root + "/cwd");

    // The test runs from inside cwd/, where the stray files sit. The bundle has none of these
    // names, so no reader may find them.
    EXPECT_FALSE(files()->isFileExist("stray.txt"));
    unsigned long size = 99;
    unsigned char* bytes = files()->getFileData("stray.txt", "rb", &size);
    EXPECT_EQ(bytes, nullptr);
    EXPECT_EQ(size, 0u);
    delete[] bytes;
    EXPECT_EQ(KTString::createWithContentsOfFile("stray.txt"), nullptr);
    EXPECT_EQ(KTDictionary::createWithContentsOfFile("stray.plist"), nullptr);
    KTArray* array = files()->createKTArrayWithContentsOfFile("stray-list.plist");
    // The array reader gives an empty array here too, rather than null.
    EXPECT_EQ(array->count(), 0u);
    array->release();

    // The original working directory is restored for later tests.
    fs::current_path(before);
}
