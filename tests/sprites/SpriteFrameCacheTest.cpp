/*
 * Tests how the sprite frame cache turns plist sheets into frames. It covers the keys of each
 * metadata format, rejection of unknown formats and malformed files, finding the page texture
 * beside the plist or by the metadata name, reading a sheet only once, retrying after a missing
 * texture, keeping the first frame of a repeated name, aliases, and content-scale conversion. The
 * fixture gets the shared cache in SetUp and writes PNGs and plists under path() before each load.
 * frames() wraps a frames-dictionary body into a plist, with optional format metadata.
 */
#include <gtest/gtest.h>

#include "SpritesTestSupport.h"

#include "kite/base/KTGeometry.h"
#include "kite/sprites/KTSpriteFrame.h"
#include "kite/sprites/KTSpriteFrameCache.h"

using namespace kite;
using spritestest::plist;
using spritestest::RGBA;
using spritestest::writePNG;
using spritestest::writeText;

namespace {

class SpriteFrameCacheTest : public spritestest::SpritesGLTest {
protected:
    // The base SetUp runs first so the GL context and director exist before the cache is fetched.
    void SetUp() override {
        SpritesGLTest::SetUp();
        cache = KTSpriteFrameCache::sharedSpriteFrameCache();
    }
    void image(const std::string& name, int w = 64, int h = 64) {
        // Creates parent folders so that names such as "ui/art.png" can be written.
        std::filesystem::create_directories(std::filesystem::path(path(name)).parent_path());
        // The colour does not matter; only the width and height are checked later.
        ASSERT_TRUE(writePNG(path(name), w, h, [](int, int) { return RGBA{255, 0, 0, 255}; }));
    }
    KTSpriteFrameCache* cache = nullptr;
};

// A negative format leaves the metadata out entirely, which tests the default reading as format 0.
std::string frames(const std::string& body, int format) {
    std::string meta = format < 0 ? ""
                                  : "<key>metadata</key><dict><key>format</key><integer>" +
                                        std::to_string(format) + "</integer></dict>";
    return plist("<key>frames</key><dict>" + body + "</dict>" + meta);
}

// One sheet entry together with the frame values expected after loading it.
struct FormatCase {
    const char* name;
    int format; // -1: no metadata at all
    std::string frame;
    KTRect rect;
    bool rotated;
    KTPoint offset;
    KTSize original;
};

} // namespace

TEST_F(SpriteFrameCacheTest, EachFormatBuildsItsFrame) {
    // In the format 0 case the negative original width -40 is expected back as 40. In the format 3
    // case the rect takes its origin (2, 4) from textureRect but its size (10, 20) from
    // spriteSize, not textureRect's 99 x 99.
    const FormatCase cases[] = {
        {"format 0, negative original width", 0,
         "<key>x</key><real>3</real><key>y</key><real>4</real><key>width</key><real>10</real>"
         "<key>height</key><real>12</real><key>offsetX</key><real>1.5</real><key>offsetY</"
         "key><real>-2</real>"
         "<key>originalWidth</key><integer>-40</integer><key>originalHeight</key><integer>20</"
         "integer>",
         KTRect(3, 4, 10, 12), false, KTPoint(1.5f, -2), KTSize(40, 20)},
        {"no metadata reads as format 0", -1,
         "<key>x</key><real>1</real><key>y</key><real>2</real><key>width</key><real>5</real>"
         "<key>height</key><real>6</real>",
         KTRect(1, 2, 5, 6), false, KTPoint(0, 0), KTSize(0, 0)},
        {"format 1", 1,
         "<key>frame</key><string>{{2,3},{16,8}}</string><key>offset</key><string>{1,-1}</string>"
         "<key>sourceSize</key><string>{20,10}</string>",
         KTRect(2, 3, 16, 8), false, KTPoint(1, -1), KTSize(20, 10)},
        {"format 2 rotated", 2,
         "<key>frame</key><string>{{0,0},{16,8}}</string><key>offset</key><string>{0,0}</string>"
         "<key>rotated</key><true/><key>sourceSize</key><string>{16,8}</string>",
         KTRect(0, 0, 16, 8), true, KTPoint(0, 0), KTSize(16, 8)},
        {"format 3 takes the size from spriteSize", 3,
         "<key>spriteSize</key><string>{10,20}</string><key>spriteOffset</key><string>{2,1}</"
         "string>"
         "<key>spriteSourceSize</key><string>{12,24}</string><key>textureRect</key>"
         "<string>{{2,4},{99,99}}</string><key>textureRotated</key><false/>"
         "<key>aliases</key><array><string>alias_a</string><string>alias_b</string></array>",
         KTRect(2, 4, 10, 20), false, KTPoint(2, 1), KTSize(12, 24)},
    };
    // n names the file before it is incremented and the frame after, so case one writes
    // sheet0.plist holding f1.png, and the fifth (format 3) case yields f5.png, which the alias
    // checks use.
    int n = 0;
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string name = "sheet" + std::to_string(n++) + ".plist";
        writeText(path(name),
                  frames("<key>f" + std::to_string(n) + ".png</key><dict>" + c.frame + "</dict>",
                         c.format));
        // A null texture lets frames be built without loading any page image.
        cache->addSpriteFramesWithFile(name.c_str(), static_cast<KTTexture2D*>(nullptr));
        KTSpriteFrame* frame = cache->spriteFrameByName(("f" + std::to_string(n) + ".png").c_str());
        ASSERT_NE(frame, nullptr);
        EXPECT_TRUE(frame->getRect().equals(c.rect));
        // At content scale 1 the rect in pixels equals the rect in points.
        EXPECT_TRUE(frame->getRectInPixels().equals(c.rect));
        EXPECT_EQ(frame->isRotated(), c.rotated);
        EXPECT_TRUE(frame->getOffset().equals(c.offset));
        EXPECT_TRUE(frame->getOriginalSize().equals(c.original));
    }
    // Format 3 aliases lead to the frame.
    EXPECT_EQ(cache->spriteFrameByName("alias_a"), cache->spriteFrameByName("f5.png"));
    EXPECT_EQ(cache->spriteFrameByName("alias_b"), cache->spriteFrameByName("f5.png"));
    // An unknown name gives null.
    EXPECT_EQ(cache->spriteFrameByName("nothing"), nullptr);
}

TEST_F(SpriteFrameCacheTest, UnknownFormatAndBrokenFilesAddNothing) {
    // Format 7 is not a known format, so the sheet adds no frames.
    writeText(
        path("future.plist"),
        frames("<key>a.png</key><dict><key>frame</key><string>{{0,0},{1,1}}</string></dict>", 7));
    cache->addSpriteFramesWithFile("future.plist", static_cast<KTTexture2D*>(nullptr));
    EXPECT_EQ(cache->frameCount(), 0u);

    // The XML is cut off mid-key; broken.png exists so that the failure comes from parsing and not
    // from a missing texture.
    writeText(path("broken.plist"), "<plist><dict><key>frames</key><dict><key>a");
    image("broken.png");
    cache->addSpriteFramesWithFile("broken.plist");
    // Loading and removing a file that does not exist both leave the cache unchanged.
    cache->addSpriteFramesWithFile("missing.plist");
    cache->removeSpriteFramesFromFile("missing.plist");
    // "frames" that is not a dictionary, and a frame entry that is not a dictionary.
    writeText(path("odd.plist"), plist("<key>frames</key><string>x</string>"));
    cache->addSpriteFramesWithFile("odd.plist", static_cast<KTTexture2D*>(nullptr));
    writeText(path("odd2.plist"), frames("<key>a.png</key><string>x</string>", 2));
    cache->addSpriteFramesWithFile("odd2.plist", static_cast<KTTexture2D*>(nullptr));
    // None of the five loads above added a frame.
    EXPECT_EQ(cache->frameCount(), 0u);
    // A sheet that failed to parse is not marked as loaded.
    EXPECT_FALSE(cache->isFileLoaded("broken.plist"));
}

TEST_F(SpriteFrameCacheTest, OneArgumentLoadFindsTheTextureAndReadsASheetOnce) {
    const std::string frame = "<dict><key>frame</key><string>{{0,0},{8,8}}</string>"
                              "<key>offset</key><string>{0,0}</string><key>sourceSize</key>"
                              "<string>{8,8}</string></dict>";
    // Beside the plist with its base name.
    writeText(path("icons.plist"), frames("<key>icon.png</key>" + frame, 1));
    // The width of 32 identifies this page when it is checked below.
    image("icons.png", 32, 16);
    cache->addSpriteFramesWithFile("icons.plist");
    ASSERT_NE(cache->spriteFrameByName("icon.png"), nullptr);
    KTTexture2D* icons = cache->spriteFrameByName("icon.png")->getTexture();
    ASSERT_NE(icons, nullptr);
    EXPECT_EQ(icons->getPixelsWide(), 32u);
    EXPECT_TRUE(cache->isFileLoaded("icons.plist"));

    // Read once: a removed frame does not come back from a second load.
    cache->removeSpriteFrameByName("icon.png");
    // The file is already marked as loaded, so it is not read again and the removed frame stays
    // gone.
    cache->addSpriteFramesWithFile("icons.plist");
    EXPECT_EQ(cache->spriteFrameByName("icon.png"), nullptr);

    // Named by the metadata, relative to the plist's folder.
    writeText(path("ui/sheet.plist"),
              plist("<key>frames</key><dict><key>button.png</key>" + frame +
                    "</dict><key>metadata</key><dict><key>format</key><integer>1</integer>"
                    "<key>textureFileName</key><string>art.png</string></dict>"));
    // A width of 16 tells this page apart from icons.png.
    image("ui/art.png", 16, 16);
    cache->addSpriteFramesWithFile("ui/sheet.plist");
    ASSERT_NE(cache->spriteFrameByName("button.png"), nullptr);
    EXPECT_EQ(cache->spriteFrameByName("button.png")->getTexture()->getPixelsWide(), 16u);
}

TEST_F(SpriteFrameCacheTest, SheetsInOtherFoldersNamingOnePageShareItsTexture) {
    // Two sheets lay their frames on one page beside a third folder; each names it from its own
    // folder, and a sprite of the page file itself draws from the same texture.
    image("art/page.png", 32, 32);
    // Builds a format 1 sheet with one 8 x 8 frame whose textureFileName is the given relative
    // page path.
    auto sheet = [](const char* frame, const char* page) {
        return plist(std::string("<key>frames</key><dict><key>") + frame +
                     "</key><dict><key>frame</key><string>{{0,0},{8,8}}</string>"
                     "<key>offset</key><string>{0,0}</string><key>sourceSize</key>"
                     "<string>{8,8}</string></dict></dict><key>metadata</key><dict><key>format"
                     "</key><integer>1</integer><key>textureFileName</key><string>" +
                     page + "</string></dict>");
    };
    // Both relative paths, taken from their own plist's folder, lead to art/page.png.
    writeText(path("ui/a.plist"), sheet("a.png", "../art/page.png"));
    writeText(path("ui/deep/b.plist"), sheet("b.png", "../../art/page.png"));
    cache->addSpriteFramesWithFile("ui/a.plist");
    cache->addSpriteFramesWithFile("ui/deep/b.plist");
    ASSERT_NE(cache->spriteFrameByName("a.png"), nullptr);
    ASSERT_NE(cache->spriteFrameByName("b.png"), nullptr);
    // Asking the texture cache for the page by its own path must return the same object both
    // sheets resolved to.
    KTTexture2D* page = KTTextureCache::sharedTextureCache()->addImage("art/page.png");
    EXPECT_EQ(cache->spriteFrameByName("a.png")->getTexture(), page);
    EXPECT_EQ(cache->spriteFrameByName("b.png")->getTexture(), page);
}

TEST_F(SpriteFrameCacheTest, MissingTextureAddsNothingAndALaterLoadRetries) {
    writeText(
        path("late.plist"),
        frames("<key>late.png</key><dict><key>frame</key><string>{{0,0},{4,4}}</string></dict>",
               1));
    // late.png does not exist yet, so nothing is added and the file is not marked as loaded.
    cache->addSpriteFramesWithFile("late.plist");
    EXPECT_EQ(cache->spriteFrameByName("late.png"), nullptr);
    EXPECT_FALSE(cache->isFileLoaded("late.plist"));
    // Naming a texture file that does not exist also adds nothing.
    cache->addSpriteFramesWithFile("late.plist", "nowhere.png");
    EXPECT_EQ(cache->spriteFrameByName("late.png"), nullptr);

    // Once the page exists, the same call succeeds; this shows that the failed loads were not
    // recorded as loaded.
    image("late.png");
    cache->addSpriteFramesWithFile("late.plist");
    EXPECT_NE(cache->spriteFrameByName("late.png"), nullptr);
}

TEST_F(SpriteFrameCacheTest, FirstSheetKeepsAFrameNameAndRemovalLeavesAliasesDangling) {
    // a.plist (format 3) defines coin.png with the alias money; b.plist (format 1) defines
    // coin.png again plus gem.png.
    writeText(path("a.plist"),
              frames("<key>coin.png</key><dict><key>spriteSize</key><string>{4,4}</string>"
                     "<key>textureRect</key><string>{{1,1},{4,4}}</string>"
                     "<key>aliases</key><array><string>money</string></array></dict>",
                     3));
    writeText(
        path("b.plist"),
        frames("<key>coin.png</key><dict><key>frame</key><string>{{9,9},{2,2}}</string></dict>"
               "<key>gem.png</key><dict><key>frame</key><string>{{0,0},{2,2}}</string></dict>",
               1));
    image("a.png");
    image("b.png");
    cache->addSpriteFramesWithFile("a.plist");
    cache->addSpriteFramesWithFile("b.plist");
    ASSERT_NE(cache->spriteFrameByName("coin.png"), nullptr);
    // The rect (1, 1, 4, 4) comes from a.plist, not b.plist's (9, 9, 2, 2), so the first sheet
    // loaded keeps the name.
    EXPECT_TRUE(cache->spriteFrameByName("coin.png")->getRect().equals(KTRect(1, 1, 4, 4)));
    EXPECT_NE(cache->spriteFrameByName("gem.png"), nullptr);

    // A frame kept by someone outlives the removal of its sheet.
    KTSpriteFrame* kept = cache->spriteFrameByName("coin.png");
    // The extra retain keeps the frame alive after the cache drops it.
    kept->retain();
    cache->removeSpriteFramesFromFile("a.plist");
    EXPECT_EQ(cache->spriteFrameByName("coin.png"), nullptr);
    // With its frame removed, the alias lookup finds nothing.
    EXPECT_EQ(cache->spriteFrameByName("money"), nullptr);
    // Frames from b.plist are not touched by removing a.plist.
    EXPECT_NE(cache->spriteFrameByName("gem.png"), nullptr);
    // Since a.plist is no longer marked as loaded, loading it below reads the file again.
    EXPECT_FALSE(cache->isFileLoaded("a.plist"));
    EXPECT_TRUE(kept->getRect().equals(KTRect(1, 1, 4, 4)));
    kept->release();

    // Loading it again brings the frame and, through the remaining alias, its other name back.
    cache->addSpriteFramesWithFile("a.plist");
    EXPECT_NE(cache->spriteFrameByName("money"), nullptr);
}

TEST_F(SpriteFrameCacheTest, FramesKeepPointsAndPixelsApartByTheContentScale) {
    // At scale 2, values given in pixels are halved into points and values given in points are
    // doubled into pixels.
    director->setContentScaleFactor(2.0f);
    // This overload takes pixels: the 100 x 50 rect becomes 50 x 25 points, the offset (4, -2)
    // becomes (2, -1), and the original size 120 x 60 becomes 60 x 30.
    KTSpriteFrame* frame = KTSpriteFrame::createWithTexture(nullptr, KTRect(0, 0, 100, 50), true,
                                                            KTPoint(4, -2), KTSize(120, 60));
    EXPECT_TRUE(frame->getRect().equals(KTRect(0, 0, 50, 25)));
    EXPECT_TRUE(frame->getOffset().equals(KTPoint(2, -1)));
    EXPECT_TRUE(frame->getOriginalSize().equals(KTSize(60, 30)));
    // This overload takes points: the rect (1, 2, 10, 20) becomes (2, 4, 20, 40) in pixels, and
    // the original size follows the rect size, giving 20 x 40.
    KTSpriteFrame* fromPoints = KTSpriteFrame::createWithTexture(nullptr, KTRect(1, 2, 10, 20));
    EXPECT_TRUE(fromPoints->getRectInPixels().equals(KTRect(2, 4, 20, 40)));
    EXPECT_TRUE(fromPoints->getOriginalSizeInPixels().equals(KTSize(20, 40)));

    KTSpriteFrame* copy = static_cast<KTSpriteFrame*>(frame->copy());
    EXPECT_TRUE(copy->getRectInPixels().equals(frame->getRectInPixels()));
    EXPECT_TRUE(copy->isRotated());
    // copy returns an object the caller already holds once, so it is released explicitly.
    EXPECT_EQ(copy->retainCount(), 1u);
    copy->release();
    // Restores scale 1 so later tests see points equal to pixels.
    director->setContentScaleFactor(1.0f);
}

TEST_F(SpriteFrameCacheTest, FrameFromAFileNameLoadsItsTextureThroughTheCache) {
    image("lazy.png", 8, 8);
    // A frame created from a file name loads its texture only when getTexture is first called.
    KTSpriteFrame* frame =
        KTSpriteFrame::create("lazy.png", KTRect(0, 0, 8, 8), false, KTPointZero, KTSize(8, 8));
    unsigned int before = KTTextureCache::sharedTextureCache()->count();
    KTTexture2D* first = frame->getTexture();
    ASSERT_NE(first, nullptr);
    // The first getTexture adds exactly one cache entry; the second call returns the same texture.
    EXPECT_EQ(KTTextureCache::sharedTextureCache()->count(), before + 1);
    EXPECT_EQ(frame->getTexture(), first);
    // An empty file name gives no texture.
    EXPECT_EQ(KTSpriteFrame::create("", KTRectZero, false, KTPointZero, KTSizeZero)->getTexture(),
              nullptr);
}

// Every sheet of the generated bundle loads with its texture, and its frames sit inside it.
TEST_F(SpriteFrameCacheTest, BundleSheetsLoadWithTheirPages) {
    // Skipped unless the environment variable names a folder that contains images/Plist.
    const char* bundle = std::getenv("SKYRUN_BUNDLE_DIR");
    if (!bundle || !std::filesystem::is_directory(std::string(bundle) + "/images/Plist"))
        GTEST_SKIP() << "no generated bundle";
    // With the resource root at the bundle, the relative sheet names below resolve inside it.
    KTFileUtilsLinux::setResourceRoot(std::string(bundle) + "/");
    int sheets = 0;
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(std::string(bundle) + "/images/Plist")) {
        if (entry.path().extension() != ".plist")
            continue;
        // Sheet names are relative to the bundle root, to match the resource root set above.
        std::string name = std::filesystem::relative(entry.path(), bundle).string();
        SCOPED_TRACE(name);
        unsigned int before = cache->frameCount();
        cache->addSpriteFramesWithFile(name.c_str());
        EXPECT_TRUE(cache->isFileLoaded(name.c_str()));
        // Each sheet must add at least one new frame.
        EXPECT_GT(cache->frameCount(), before);
        ++sheets;
    }
    EXPECT_GT(sheets, 5);
    KTSpriteFrame* frame = cache->spriteFrameByName("sheyingshi_001.png");
    ASSERT_NE(frame, nullptr);
    KTTexture2D* page = frame->getTexture();
    ASSERT_NE(page, nullptr);
    const KTRect& r = frame->getRectInPixels();
    // A rotated frame lies on the page with its width and height swapped, so the bounds check
    // swaps them back.
    float w = frame->isRotated() ? r.size.height : r.size.width;
    float h = frame->isRotated() ? r.size.width : r.size.height;
    EXPECT_LE(r.origin.x + w, page->getPixelsWide());
    EXPECT_LE(r.origin.y + h, page->getPixelsHigh());
}
