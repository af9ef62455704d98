/*
 * Shares one texture per image file through a lazily created singleton, using a dictionary keyed
 * by full paths. addImage normalises the name and looks it up; on a miss it picks a loader from
 * the extensions found in the path. PVR and ETC loads go through addCompressedImage, which keys by
 * the path as given. addImage passes it the normalised full path, so those keys match too. Lookups
 * and removals normalise a name the same way, and cut it to the dictionary's key length.
 */
#include "kite/textures/KTTextureCache.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "kite/base/KTDictionary.h"
#include "kite/base/KTMacros.h"
#include "kite/platform/KTFileUtils.h"
#include "kite/platform/KTImage.h"
#include "kite/textures/KTTexture2D.h"

namespace kite {

namespace {
KTTextureCache* g_sharedTextureCache = nullptr;

// The full path of a name in its lexically normal form: a file named through other folders (a
// sheet's page named from the sheet's folder, "../page.png") is the one texture of that file.
std::string fullPathOf(const char* name) {
    const std::string full = KTFileUtils::sharedFileUtils()->fullPathForFilename(name);
    // An unresolved name stays empty, which the callers treat as not found. generic_string uses
    // '/' separators, so equal files give equal keys.
    return full.empty() ? full : std::filesystem::path(full).lexically_normal().generic_string();
}

// The dictionary keeps the last 256 characters of a key; look paths up in that form too, so a
// long path still finds its one shared texture.
std::string storedKey(const std::string& path) {
    const size_t kept = KTDictElement::MAX_KEY_LEN;
    // With a 256-character limit, a 300-character path is looked up by its last 256 characters.
    return path.size() > kept ? path.substr(path.size() - kept) : path;
}
} // namespace

KTTextureCache::KTTextureCache() : m_textures(new KTDictionary()) {}

KTTextureCache::~KTTextureCache() {
    if (m_textures)
        m_textures->release();
}

KTTextureCache* KTTextureCache::sharedTextureCache() {
    if (!g_sharedTextureCache)
        g_sharedTextureCache = new KTTextureCache();
    return g_sharedTextureCache;
}

void KTTextureCache::purgeSharedTextureCache() {
    // The next sharedTextureCache call creates a fresh, empty cache.
    if (g_sharedTextureCache)
        g_sharedTextureCache->release();
    g_sharedTextureCache = nullptr;
}

KTTexture2D* KTTextureCache::addImage(const char* path) {
    if (!path)
        return nullptr;
    const std::string fullPath = fullPathOf(path);
    if (fullPath.empty())
        return nullptr;
    KTTexture2D* texture = static_cast<KTTexture2D*>(m_textures->objectForKey(storedKey(fullPath)));
    if (texture)
        return texture;

    // The kind is read from anywhere in the lower-cased path.
    std::string lower = fullPath;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    auto has = [&lower](const char* text) { return lower.find(text) != std::string::npos; };
    // ".pvr" is tested first, so "a.pvr.png" loads as PVR.
    if (has(".pvr"))
        return addPVRImage(fullPath.c_str());
    if (has(".pkm"))
        return addETCImage(fullPath.c_str());

    // Any other extension leaves the format unknown, and the image loader receives that value.
    KTImage::EImageFormat format = KTImage::kFmtUnKnown;
    if (has(".png"))
        format = KTImage::kFmtPng;
    else if (has(".jpg") || has(".jpeg"))
        format = KTImage::kFmtJpg;
    else if (has(".tif"))
        format = KTImage::kFmtTiff;
    else if (has(".webp"))
        format = KTImage::kFmtWebp;

    KTImage* image = new KTImage();
    if (image->initWithImageFile(fullPath.c_str(), format)) {
        texture = new KTTexture2D();
        if (texture->initWithImage(image)) {
            m_textures->setObject(texture, fullPath);
            // The dictionary now holds the only reference to the returned texture.
            texture->release();
        } else {
            texture->release();
            texture = nullptr;
        }
    }
    // The decoded image is released whether or not a texture was made.
    image->release();
    return texture;
}

KTTexture2D* KTTextureCache::addPVRImage(const char* path) {
    return addCompressedImage(path, &KTTexture2D::initWithPVRFile);
}

KTTexture2D* KTTextureCache::addETCImage(const char* path) {
    return addCompressedImage(path, &KTTexture2D::initWithETCFile);
}

KTTexture2D* KTTextureCache::addCompressedImage(const char* path,
                                                bool (KTTexture2D::*load)(const char*)) {
    if (!path)
        return nullptr;
    // Cached under the path as given; loaded from its full path.
    std::string key = path;
    KTTexture2D* texture = static_cast<KTTexture2D*>(m_textures->objectForKey(storedKey(key)));
    if (texture)
        return texture;
    std::string fullPath = KTFileUtils::sharedFileUtils()->fullPathForFilename(path);
    texture = new KTTexture2D();
    if ((texture->*load)(fullPath.c_str())) {
        m_textures->setObject(texture, key);
        // The dictionary's retain keeps the texture; autorelease balances the reference from new.
        texture->autorelease();
        return texture;
    }
    texture->release();
    return nullptr;
}

KTTexture2D* KTTextureCache::addUIImage(KTImage* image, const char* key) {
    if (!image)
        return nullptr;
    std::string fullPath;
    if (key) {
        fullPath = fullPathOf(key);
        // A cached texture under the key is returned, and the image is not uploaded again.
        if (KTTexture2D* cached =
                static_cast<KTTexture2D*>(m_textures->objectForKey(storedKey(fullPath))))
            return cached;
    }
    KTTexture2D* texture = new KTTexture2D();
    texture->initWithImage(image);
    // Without a key, the reference from new goes to the caller and nothing is cached.
    if (key) {
        m_textures->setObject(texture, fullPath);
        texture->autorelease();
    }
    return texture;
}

void KTTextureCache::removeTextureForKey(const char* textureKeyName) {
    if (!textureKeyName)
        return;
    m_textures->removeObjectForKey(storedKey(fullPathOf(textureKeyName)));
}

KTTexture2D* KTTextureCache::textureForKey(const char* key) {
    if (!key)
        return nullptr;
    return static_cast<KTTexture2D*>(m_textures->objectForKey(storedKey(fullPathOf(key))));
}

void KTTextureCache::removeUnusedTextures() {
    std::vector<std::string> unused;
    KTDictElement* element = nullptr;
    // A retain count of 1 means only the dictionary holds the texture. Keys are collected first
    // and removed after the walk, so the dictionary is not changed while KTDICT_FOREACH iterates
    // it.
    KTDICT_FOREACH(m_textures, element) {
        if (element->getObject()->retainCount() == 1)
            unused.push_back(element->getStrKey());
    }
    for (const auto& key : unused)
        m_textures->removeObjectForKey(key);
}

void KTTextureCache::removeAllTextures() {
    m_textures->removeAllObjects();
}

unsigned int KTTextureCache::count() const {
    return m_textures->count();
}

} // namespace kite
