/*
 * Keeps a table of sprite frames by name, a second table that maps alias names to frame names, and
 * the set of plist names already loaded. addSpriteFramesWithFile reads a plist, finds its texture
 * and passes both to addSpriteFramesWithDictionary, which decodes each frame according to the
 * sheet's format. Lookups try the frame table first and then the alias table. The shared instance
 * is made on first use, initialised and registered as a director purge step; purging releases it,
 * and the next call builds a new one. Every frame and alias table must exist, so init has to run
 * before any other member.
 */
#include "kite/sprites/KTSpriteFrameCache.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "kite/base/KTArray.h"
#include "kite/base/KTDictionary.h"
#include "kite/base/KTLog.h"
#include "kite/base/KTMacros.h"
#include "kite/base/KTString.h"
#include "kite/director/KTDirector.h"
#include "kite/platform/KTFileUtils.h"
#include "kite/sprites/KTSpriteFrame.h"
#include "kite/textures/KTTexture2D.h"
#include "kite/textures/KTTextureCache.h"

namespace kite {

namespace {

// Created by sharedSpriteFrameCache and released again by purgeSharedSpriteFrameCache.
KTSpriteFrameCache* s_sharedSpriteFrameCache = nullptr;

// Text of an entry; a missing entry, or one that is not text, reads as "".
const char* text(KTDictionary* dict, const char* key) {
    auto* value = dynamic_cast<KTString*>(dict->objectForKey(key));
    return value ? value->getCString() : "";
}

// Parsed with atof, so a missing or non-numeric entry gives 0.
float floatOf(KTDictionary* dict, const char* key) {
    return static_cast<float>(atof(text(dict, key)));
}
// Parsed with atoi, so a missing entry gives 0; for example, a sheet without a "format" entry in
// its metadata reads as format 0.
int intOf(KTDictionary* dict, const char* key) {
    return atoi(text(dict, key));
}
bool boolOf(KTDictionary* dict, const char* key) {
    return KTString(text(dict, key)).boolValue();
}

// Reads a plist through the file utilities; null, with a log line, when it cannot be read.
KTDictionary* readSheet(const char* plist) {
    // A null or empty name is refused before any file access.
    if (!plist || !*plist)
        return nullptr;
    std::string path = KTFileUtils::sharedFileUtils()->fullPathForFilename(plist);
    // The dictionary is not autoreleased; every caller must release it, as the add and remove
    // functions do.
    KTDictionary* dict = KTDictionary::createWithContentsOfFileNoAutorelease(path.c_str());
    if (!dict)
        KTLog("sprite sheet %s could not be read", plist);
    return dict;
}

} // namespace

KTSpriteFrameCache::KTSpriteFrameCache() = default;

KTSpriteFrameCache::~KTSpriteFrameCache() {
    KT_SAFE_RELEASE(m_spriteFrames);
    KT_SAFE_RELEASE(m_spriteFramesAliases);
}

KTSpriteFrameCache* KTSpriteFrameCache::sharedSpriteFrameCache() {
    if (!s_sharedSpriteFrameCache) {
        s_sharedSpriteFrameCache = new KTSpriteFrameCache();
        s_sharedSpriteFrameCache->init();
        // Lets the director release the shared cache in its purge step.
        KTDirector::setPurgeStep(kKTPurgeSpriteFrameCache,
                                 &KTSpriteFrameCache::purgeSharedSpriteFrameCache);
    }
    return s_sharedSpriteFrameCache;
}

void KTSpriteFrameCache::purgeSharedSpriteFrameCache() {
    // Releases the cache and sets the pointer to null, so a later sharedSpriteFrameCache builds
    // and initialises a fresh one.
    KT_SAFE_RELEASE_NULL(s_sharedSpriteFrameCache);
}

bool KTSpriteFrameCache::init() {
    // The two tables are created here rather than in the constructor, so a cache built without
    // init has null tables.
    m_spriteFrames = new KTDictionary();
    m_spriteFramesAliases = new KTDictionary();
    m_loadedFileNames.clear();
    return true;
}

unsigned int KTSpriteFrameCache::frameCount() const {
    return m_spriteFrames->count();
}

void KTSpriteFrameCache::addSpriteFramesWithDictionary(KTDictionary* dictionary,
                                                       KTTexture2D* texture) {
    // Coordinates in the sheet are pixels, because each frame goes through the five-argument
    // initWithTexture.
    if (!dictionary)
        return;
    auto* metadata = dynamic_cast<KTDictionary*>(dictionary->objectForKey("metadata"));
    auto* frames = dynamic_cast<KTDictionary*>(dictionary->objectForKey("frames"));
    if (!frames)
        return;
    // A sheet with no metadata counts as format 0; only formats 0 to 3 are decoded.
    int format = metadata ? intOf(metadata, "format") : 0;
    if (format < 0 || format > 3) {
        KTLog("sprite sheet format %d is not supported; no frames added", format);
        return;
    }

    KTDictElement* element = nullptr;
    KTDICT_FOREACH(frames, element) {
        auto* frameDict = dynamic_cast<KTDictionary*>(element->getObject());
        const char* name = element->getStrKey();
        // A name that is already in the table keeps its first frame, and the newer entry is
        // skipped, aliases included.
        if (!frameDict || m_spriteFrames->objectForKey(name))
            continue;

        KTRect rect;
        bool rotated = false;
        KTPoint offset;
        KTSize sourceSize;
        // Format 0 uses separate numeric keys; negative original sizes are made positive, so an
        // originalWidth of -64 gives a width of 64.
        if (format == 0) {
            rect = KTRect(floatOf(frameDict, "x"), floatOf(frameDict, "y"),
                          floatOf(frameDict, "width"), floatOf(frameDict, "height"));
            offset = KTPoint(floatOf(frameDict, "offsetX"), floatOf(frameDict, "offsetY"));
            sourceSize = KTSize(static_cast<float>(std::abs(intOf(frameDict, "originalWidth"))),
                                static_cast<float>(std::abs(intOf(frameDict, "originalHeight"))));
        } else if (format == 1 || format == 2) {
            // Formats 1 and 2 read rect, offset and source size from strings; only format 2 reads
            // the rotated flag.
            rect = KTRectFromString(text(frameDict, "frame"));
            if (format == 2)
                rotated = boolOf(frameDict, "rotated");
            offset = KTPointFromString(text(frameDict, "offset"));
            sourceSize = KTSizeFromString(text(frameDict, "sourceSize"));
        } else {
            // Format 3 takes the position from textureRect but the size from spriteSize. For
            // example, textureRect {{4,8},{40,40}} with spriteSize {30,20} gives the rect (4, 8,
            // 30, 20).
            KTSize spriteSize = KTSizeFromString(text(frameDict, "spriteSize"));
            offset = KTPointFromString(text(frameDict, "spriteOffset"));
            sourceSize = KTSizeFromString(text(frameDict, "spriteSourceSize"));
            KTRect textureRect = KTRectFromString(text(frameDict, "textureRect"));
            rotated = boolOf(frameDict, "textureRotated");
            rect = KTRect(textureRect.origin.x, textureRect.origin.y, spriteSize.width,
                          spriteSize.height);

            auto* aliases = dynamic_cast<KTArray*>(frameDict->objectForKey("aliases"));
            if (aliases && aliases->count() > 0) {
                // Every alias entry points to this one string, the frame's real name; the
                // reference from new is dropped once all the alias entries are set.
                KTString* frameName = new KTString(name);
                KTObject* obj = nullptr;
                KTARRAY_FOREACH(aliases, obj) {
                    auto* alias = dynamic_cast<KTString*>(obj);
                    // Non-string items in the alias array are skipped.
                    if (alias)
                        m_spriteFramesAliases->setObject(frameName, alias->getCString());
                }
                frameName->release();
            }
        }

        KTSpriteFrame* frame = new KTSpriteFrame();
        frame->initWithTexture(texture, rect, rotated, offset, sourceSize);
        // The frame goes into the table and the local reference from new is released.
        m_spriteFrames->setObject(frame, name);
        frame->release();
    }
}

// Does not record the plist in m_loadedFileNames, so the same sheet can be added again by this
// route.
void KTSpriteFrameCache::addSpriteFramesWithFile(const char* plist, KTTexture2D* texture) {
    KTDictionary* dict = readSheet(plist);
    if (!dict)
        return;
    addSpriteFramesWithDictionary(dict, texture);
    dict->release();
}

void KTSpriteFrameCache::addSpriteFramesWithFile(const char* plist, const char* textureFileName) {
    // A null texture name adds nothing; a texture that fails to load is only logged.
    if (!textureFileName)
        return;
    KTTexture2D* texture = KTTextureCache::sharedTextureCache()->addImage(textureFileName);
    if (texture)
        addSpriteFramesWithFile(plist, texture);
    else
        KTLog("sprite sheet %s: texture %s could not be loaded", plist ? plist : "",
              textureFileName);
}

void KTSpriteFrameCache::addSpriteFramesWithFile(const char* plist) {
    // A plist already recorded returns at once, so each name is loaded only once until it is
    // removed.
    if (!plist || m_loadedFileNames.count(plist))
        return;
    KTDictionary* dict = readSheet(plist);
    if (!dict)
        return;

    std::string texturePath;
    if (auto* metadata = dynamic_cast<KTDictionary*>(dict->objectForKey("metadata")))
        texturePath = text(metadata, "textureFileName");

    // A texture name from the metadata is taken as relative to the plist's own location.
    if (!texturePath.empty()) {
        texturePath =
            KTFileUtils::sharedFileUtils()->fullPathFromRelativeFile(texturePath.c_str(), plist);
    } else {
        // The image beside the plist with the same base name; a name without an extension gets one.
        texturePath = plist;
        size_t dot = texturePath.find_last_of('.');
        size_t slash = texturePath.find_last_of('/');
        // The dot is dropped only when it belongs to the last path part. "ui/hud.plist" gives
        // "ui/hud.png", "sheet" gives "sheet.png", and "a.b/sheet" keeps its dot and gives
        // "a.b/sheet.png".
        if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
            texturePath.erase(dot);
        texturePath += ".png";
    }

    KTTexture2D* texture = KTTextureCache::sharedTextureCache()->addImage(texturePath.c_str());
    if (texture) {
        addSpriteFramesWithDictionary(dict, texture);
        // The name is recorded only after the texture loaded, so a failed attempt can be retried.
        m_loadedFileNames.insert(plist);
    } else {
        KTLog("sprite sheet %s: texture %s could not be loaded", plist, texturePath.c_str());
    }
    dict->release();
}

void KTSpriteFrameCache::addSpriteFrame(KTSpriteFrame* frame, const char* frameName) {
    // Stores under the given name whether or not that name is already in the table; a null frame
    // or name is ignored.
    if (frame && frameName)
        m_spriteFrames->setObject(frame, frameName);
}

// Also forgets the loaded plist names, so every sheet can be loaded again.
void KTSpriteFrameCache::removeSpriteFrames() {
    m_spriteFrames->removeAllObjects();
    m_spriteFramesAliases->removeAllObjects();
    m_loadedFileNames.clear();
}

void KTSpriteFrameCache::removeUnusedSpriteFrames() {
    KTDictElement* element = nullptr;
    KTDICT_FOREACH(m_spriteFrames, element) {
        // A retain count of exactly 1 means no holder other than this table has retained the
        // frame.
        if (element->getObject()->retainCount() == 1)
            m_spriteFrames->removeObjectForElement(element);
    }
}

void KTSpriteFrameCache::removeSpriteFrameByName(const char* name) {
    if (!name)
        return;
    // When the name is an alias, the frame it points to is removed together with that alias entry.
    auto* alias = dynamic_cast<KTString*>(m_spriteFramesAliases->objectForKey(name));
    if (alias) {
        std::string target = alias->getCString();
        m_spriteFrames->removeObjectForKey(target);
        m_spriteFramesAliases->removeObjectForKey(name);
    } else {
        m_spriteFrames->removeObjectForKey(name);
    }
}

// Reads the plist again to learn its frame names, then forgets the file so it can be loaded again.
void KTSpriteFrameCache::removeSpriteFramesFromFile(const char* plist) {
    KTDictionary* dict = readSheet(plist);
    if (!dict)
        return;
    removeSpriteFramesFromDictionary(dict);
    m_loadedFileNames.erase(plist);
    dict->release();
}

void KTSpriteFrameCache::removeSpriteFramesFromDictionary(KTDictionary* dictionary) {
    auto* frames =
        dictionary ? dynamic_cast<KTDictionary*>(dictionary->objectForKey("frames")) : nullptr;
    if (!frames)
        return;
    // Collects only the names that are present in the table, then removes them all in one call.
    KTArray* keys = KTArray::create();
    KTDictElement* element = nullptr;
    KTDICT_FOREACH(frames, element) {
        if (m_spriteFrames->objectForKey(element->getStrKey()))
            keys->addObject(KTString::create(element->getStrKey()));
    }
    m_spriteFrames->removeObjectsForKeys(keys);
}

void KTSpriteFrameCache::removeSpriteFramesFromTexture(KTTexture2D* texture) {
    KTDictElement* element = nullptr;
    KTDICT_FOREACH(m_spriteFrames, element) {
        auto* frame = static_cast<KTSpriteFrame*>(element->getObject());
        // For a frame made from a file name, getTexture asks the texture cache, which can load
        // that image.
        if (frame->getTexture() == texture)
            m_spriteFrames->removeObjectForElement(element);
    }
}

KTSpriteFrame* KTSpriteFrameCache::spriteFrameByName(const char* name) {
    if (!name)
        return nullptr;
    // A direct name always takes precedence over an alias of the same name.
    auto* frame = static_cast<KTSpriteFrame*>(m_spriteFrames->objectForKey(name));
    if (frame)
        return frame;
    auto* alias = dynamic_cast<KTString*>(m_spriteFramesAliases->objectForKey(name));
    if (!alias)
        return nullptr;
    return static_cast<KTSpriteFrame*>(m_spriteFrames->objectForKey(alias->getCString()));
}

} // namespace kite
