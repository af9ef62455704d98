#pragma once

#include <set>
#include <string>

#include "kite/base/KTObject.h"

namespace kite {

class KTDictionary;
class KTSpriteFrame;
class KTTexture2D;

// Process-wide table of sprite frames by name, filled from sprite-sheet property lists
// (formats 0 to 3, with aliases). The first sheet to define a frame name keeps it.
class KTSpriteFrameCache : public KTObject {
public:
    KTSpriteFrameCache();
    ~KTSpriteFrameCache() override;

    static KTSpriteFrameCache* sharedSpriteFrameCache();
    static void purgeSharedSpriteFrameCache();

    bool init();

    // Loads a sheet once; its texture is named by the plist or sits beside it as <name>.png.
    void addSpriteFramesWithFile(const char* plist);
    void addSpriteFramesWithFile(const char* plist, const char* textureFileName);
    void addSpriteFramesWithFile(const char* plist, KTTexture2D* texture);
    void addSpriteFramesWithDictionary(KTDictionary* dictionary, KTTexture2D* texture);
    void addSpriteFrame(KTSpriteFrame* frame, const char* frameName);

    void removeSpriteFrames();
    void removeUnusedSpriteFrames();
    void removeSpriteFrameByName(const char* name);
    void removeSpriteFramesFromFile(const char* plist);
    void removeSpriteFramesFromDictionary(KTDictionary* dictionary);
    void removeSpriteFramesFromTexture(KTTexture2D* texture);

    // The frame of that name, else the frame an alias of that name points to, else null.
    KTSpriteFrame* spriteFrameByName(const char* name);

    bool isFileLoaded(const char* plist) const {
        return plist && m_loadedFileNames.count(plist) > 0;
    }
    unsigned int frameCount() const;

private:
    KTDictionary* m_spriteFrames = nullptr;
    KTDictionary* m_spriteFramesAliases = nullptr;
    std::set<std::string> m_loadedFileNames;
};

} // namespace kite
