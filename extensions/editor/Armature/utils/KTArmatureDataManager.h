/*
 * Declares the armature data registry and the per-config record of what each file loaded.
 */
#pragma once

#include <map>
#include <string>
#include <vector>

#include "kite/base/KTObject.h"

namespace kite {
class KTDictionary;
} // namespace kite

namespace kite::extension {

class KTAnimationData;
class KTArmatureData;
class KTTextureData;

// What one armature file brought in, so that it can be forgotten again.
struct KTRelativeData {
    // Sprite-sheet plist paths whose frames are removed from the shared frame cache along with the
    // config.
    std::vector<std::string> plistFiles;
    // Names of the armature records from one config. The animation and texture lists below work
    // the same way, and removeArmatureFileInfo removes each name again.
    std::vector<std::string> armatures;
    std::vector<std::string> animations;
    std::vector<std::string> textures;
};

// Process-wide registry of armature, animation and texture-frame records by name.
class KTArmatureDataManager : public KTObject {
public:
    // Lazily created singleton; null when init fails.
    static KTArmatureDataManager* sharedArmatureDataManager();
    // Tests start from a clean registry; the game never calls it.
    static void purge();

    KTArmatureDataManager() = default;
    ~KTArmatureDataManager() override;
    // Replaces all three dictionaries with new empty ones.
    virtual bool init();

    // Loads the config without auto-loading sheets, then adds the given plist and image.
    void addArmatureFileInfo(const char* imagePath, const char* plistPath, const char* configPath);
    // Loads the config together with the sprite sheets named by its config_file_path entries.
    void addArmatureFileInfo(const char* configPath);
    virtual void removeArmatureFileInfo(const char* configPath);
    void addSpriteFrameFromFile(const char* plistPath, const char* imagePath,
                                const char* configPath = "");
    // Read by the reader helper while a config is being decoded.
    bool isAutoLoadSpriteFile() const { return m_autoLoadSpriteFile; }

    void addArmatureData(const char* name, KTArmatureData* data, const char* configPath = "");
    KTArmatureData* getArmatureData(const char* name);
    void removeArmatureData(const char* name);
    void addAnimationData(const char* name, KTAnimationData* data, const char* configPath = "");
    KTAnimationData* getAnimationData(const char* name);
    void removeAnimationData(const char* name);
    void addTextureData(const char* name, KTTextureData* data, const char* configPath = "");
    KTTextureData* getTextureData(const char* name);
    void removeTextureData(const char* name);

    // Creates an empty entry for an unknown path.
    KTRelativeData* getRelativeData(const char* configPath);
    void addRelativeData(const char* configPath);

    KTDictionary* getArmatureDatas() { return m_armatureDatas; }
    KTDictionary* getAnimationDatas() { return m_animationDatas; }
    KTDictionary* getTextureDatas() { return m_textureDatas; }

private:
    KTDictionary* m_armatureDatas = nullptr;
    KTDictionary* m_animationDatas = nullptr;
    KTDictionary* m_textureDatas = nullptr;
    bool m_autoLoadSpriteFile = false;
    std::map<std::string, KTRelativeData> m_relativeDatas;
};

} // namespace kite::extension
