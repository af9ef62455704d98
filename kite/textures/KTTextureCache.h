#pragma once

#include "kite/base/KTObject.h"

namespace kite {

class KTDictionary;
class KTImage;
class KTTexture2D;

// Loads each image file into a texture once and shares it, keyed by its full path in lexically
// normal form (so "a/b/../c.png" and "a/c.png" are one texture).
class KTTextureCache : public KTObject {
public:
    KTTextureCache();
    ~KTTextureCache() override;

    static KTTextureCache* sharedTextureCache();
    static void purgeSharedTextureCache();

    // The cached or newly loaded texture for a file name, or null.
    KTTexture2D* addImage(const char* fileimage);
    // A texture from a decoded image: cached (and autoreleased) under the
    // key's full path, or, without a key, new and owned by the caller.
    KTTexture2D* addUIImage(KTImage* image, const char* key);
    KTTexture2D* addImage(KTImage* image, const char* key) { return addUIImage(image, key); }
    KTTexture2D* addPVRImage(const char* path);
    KTTexture2D* addETCImage(const char* path);

    void removeTextureForKey(const char* textureKeyName);
    KTTexture2D* textureForKey(const char* key);
    // Drops every texture nobody else retains.
    void removeUnusedTextures();
    void removeAllTextures();
    unsigned int count() const;

private:
    // The PVR and ETC paths: load with the given initialiser, cache under the path as given.
    KTTexture2D* addCompressedImage(const char* path, bool (KTTexture2D::*load)(const char*));

    KTDictionary* m_textures;
};

} // namespace kite
