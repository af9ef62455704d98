/*
 * Process-wide registry of armature, animation and texture records keyed by name. m_relativeDatas
 * keeps per-config bookkeeping, so everything one config brought in, both records and sprite-sheet
 * frames, can be removed together. Loading goes through the data reader helper, which calls back
 * into the add methods with the config path. m_autoLoadSpriteFile tells the helper whether to load
 * the sheets the file lists.
 */
#include "extensions/editor/Armature/utils/KTArmatureDataManager.h"

#include "extensions/editor/Armature/datas/KTDatas.h"
#include "extensions/editor/Armature/utils/KTArmatureSheetLoader.h"
#include "extensions/editor/Armature/utils/KTDataReaderHelper.h"
#include "kite/base/KTDictionary.h"
#include "kite/base/KTMacros.h"
#include "kite/sprites/KTSpriteFrameCache.h"

namespace kite::extension {

namespace {
KTArmatureDataManager* s_sharedManager = nullptr;

// Treats a null C string as empty, so map keys and string construction never see null.
const char* orEmpty(const char* s) {
    return s ? s : "";
}

std::string recordKey(const char* name) {
    return ktRecordKey(orEmpty(name));
}
} // namespace

KTArmatureDataManager* KTArmatureDataManager::sharedArmatureDataManager() {
    // Created on first use. If init fails, the instance is deleted and null is returned.
    if (!s_sharedManager) {
        s_sharedManager = new KTArmatureDataManager();
        if (!s_sharedManager->init())
            KT_SAFE_DELETE(s_sharedManager);
    }
    return s_sharedManager;
}

void KTArmatureDataManager::purge() {
    // Also drops the reader helper, so its list of already loaded config files starts empty again.
    KT_SAFE_RELEASE_NULL(s_sharedManager);
    KTDataReaderHelper::purge();
}

KTArmatureDataManager::~KTArmatureDataManager() {
    KT_SAFE_RELEASE(m_armatureDatas);
    KT_SAFE_RELEASE(m_animationDatas);
    KT_SAFE_RELEASE(m_textureDatas);
}

bool KTArmatureDataManager::init() {
    KT_SAFE_RELEASE(m_armatureDatas);
    KT_SAFE_RELEASE(m_animationDatas);
    KT_SAFE_RELEASE(m_textureDatas);
    m_armatureDatas = KTDictionary::create();
    m_armatureDatas->retain();
    m_animationDatas = KTDictionary::create();
    m_animationDatas->retain();
    m_textureDatas = KTDictionary::create();
    m_textureDatas->retain();
    return true;
}

void KTArmatureDataManager::addArmatureFileInfo(const char* imagePath, const char* plistPath,
                                                const char* configPath) {
    addRelativeData(configPath);
    // The flag is set before reading because the reader checks it to decide whether to load the
    // sheets the file lists. Here the sheet is given explicitly and is added afterwards.
    m_autoLoadSpriteFile = false;
    KTDataReaderHelper::sharedDataReaderHelper()->addDataFromFile(configPath);
    addSpriteFrameFromFile(plistPath, imagePath, configPath);
}

void KTArmatureDataManager::addArmatureFileInfo(const char* configPath) {
    addRelativeData(configPath);
    m_autoLoadSpriteFile = true;
    KTDataReaderHelper::sharedDataReaderHelper()->addDataFromFile(configPath);
}

void KTArmatureDataManager::removeArmatureFileInfo(const char* configPath) {
    // A copy: removing the records must not touch the lists being walked.
    KTRelativeData data = *getRelativeData(configPath);
    for (const std::string& name : data.armatures)
        removeArmatureData(name.c_str());
    for (const std::string& name : data.animations)
        removeAnimationData(name.c_str());
    for (const std::string& name : data.textures)
        removeTextureData(name.c_str());
    for (const std::string& plist : data.plistFiles)
        KTSpriteFrameCache::sharedSpriteFrameCache()->removeSpriteFramesFromFile(plist.c_str());
    m_relativeDatas.erase(orEmpty(configPath));
    // Forgetting the path in the reader lets a later addDataFromFile load the same file again.
    KTDataReaderHelper::sharedDataReaderHelper()->removeConfigFile(orEmpty(configPath));
}

void KTArmatureDataManager::addSpriteFrameFromFile(const char* plistPath, const char* imagePath,
                                                   const char* configPath) {
    // The plist is recorded under the config, which is an empty path by default, so
    // removeArmatureFileInfo can unload its frames.
    getRelativeData(configPath)->plistFiles.push_back(orEmpty(plistPath));
    KTArmatureSheetLoader::sharedLoader()->addSpriteFrameFromFile(plistPath, imagePath);
}

void KTArmatureDataManager::addArmatureData(const char* name, KTArmatureData* data,
                                            const char* configPath) {
    // Nothing is recorded for null data or before init. A null name is stored as empty.
    if (!m_armatureDatas || !data)
        return;
    getRelativeData(configPath)->armatures.push_back(orEmpty(name));
    m_armatureDatas->setObject(data, recordKey(name));
}

KTArmatureData* KTArmatureDataManager::getArmatureData(const char* name) {
    if (!m_armatureDatas)
        return nullptr;
    return static_cast<KTArmatureData*>(m_armatureDatas->objectForKey(recordKey(name)));
}

void KTArmatureDataManager::removeArmatureData(const char* name) {
    if (m_armatureDatas)
        m_armatureDatas->removeObjectForKey(recordKey(name));
}

void KTArmatureDataManager::addAnimationData(const char* name, KTAnimationData* data,
                                             const char* configPath) {
    if (!m_animationDatas || !data)
        return;
    getRelativeData(configPath)->animations.push_back(orEmpty(name));
    m_animationDatas->setObject(data, recordKey(name));
}

KTAnimationData* KTArmatureDataManager::getAnimationData(const char* name) {
    if (!m_animationDatas)
        return nullptr;
    return static_cast<KTAnimationData*>(m_animationDatas->objectForKey(recordKey(name)));
}

void KTArmatureDataManager::removeAnimationData(const char* name) {
    if (m_animationDatas)
        m_animationDatas->removeObjectForKey(recordKey(name));
}

void KTArmatureDataManager::addTextureData(const char* name, KTTextureData* data,
                                           const char* configPath) {
    if (!m_textureDatas || !data)
        return;
    getRelativeData(configPath)->textures.push_back(orEmpty(name));
    m_textureDatas->setObject(data, recordKey(name));
}

KTTextureData* KTArmatureDataManager::getTextureData(const char* name) {
    if (!m_textureDatas)
        return nullptr;
    return static_cast<KTTextureData*>(m_textureDatas->objectForKey(recordKey(name)));
}

void KTArmatureDataManager::removeTextureData(const char* name) {
    if (m_textureDatas)
        m_textureDatas->removeObjectForKey(recordKey(name));
}

KTRelativeData* KTArmatureDataManager::getRelativeData(const char* configPath) {
    // operator[] creates an empty entry for a path not seen before, so the result is never null.
    return &m_relativeDatas[orEmpty(configPath)];
}

void KTArmatureDataManager::addRelativeData(const char* configPath) {
    // An existing entry is left intact.
    m_relativeDatas.try_emplace(orEmpty(configPath));
}

} // namespace kite::extension
