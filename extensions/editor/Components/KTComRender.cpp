/*
 * A component that gives its owner a node to draw. serialize builds that node from the record's
 * class name and resource kind and keeps it, retained, through setNode. onEnter adds the node to
 * the owner and onExit removes it, while the component keeps its own reference so the node can be
 * added again. For kind 0 the node comes from the file at "path"; for kind 1 it is a sprite frame
 * from a sheet whose image sits beside the plist with a .png extension. The destructor releases
 * the node.
 */
#include "extensions/editor/Components/KTComRender.h"

#include <string>

#include "extensions/editor/Armature/KTArmature.h"
#include "extensions/editor/Armature/animation/KTArmatureAnimation.h"
#include "extensions/editor/Armature/utils/KTArmatureDataManager.h"
#include "extensions/editor/Components/KTComRecord.h"
#include "extensions/editor/JsonDictHelper.h"
#include "extensions/editor/reader/GUIReader.h"
#include "extensions/editor/reader/ObjectFactory.h"
#include "extensions/editor/widgets/UITouchGroup.h"
#include "extensions/editor/widgets/UIWidget.h"
#include "kite/base/KTLog.h"
#include "kite/base/KTMacros.h"
#include "kite/particles/KTParticleSystemQuad.h"
#include "kite/sprites/KTSprite.h"
#include "kite/sprites/KTSpriteFrameCache.h"
#include "kite/tilemaps/KTTMXTiledMap.h"

namespace kite::extension {

static ObjectFactory::TInfo s_comRenderType("KTComRender", &KTComRender::createInstance);

KTComRender::KTComRender() {
    m_name = "KTComRender";
}

KTComRender::~KTComRender() {
    // Balances the retain taken in setNode.
    KT_SAFE_RELEASE(m_render);
}

KTComRender* KTComRender::create() {
    return ktCreateComponent<KTComRender>();
}

KTObject* KTComRender::createInstance() {
    return create();
}

void KTComRender::onEnter() {
    // A refused record leaves nothing to add.
    if (m_owner && m_render)
        m_owner->addChild(m_render);
}

void KTComRender::onExit() {
    // The component still holds its reference, so the removed node survives to be added again on
    // the next onEnter.
    if (m_owner && m_render)
        m_owner->removeChild(m_render, true);
}

KTNode* KTComRender::getNode() {
    return m_render;
}

void KTComRender::setNode(KTNode* node) {
    // Retaining before releasing means that setting the node already held does not free it.
    KT_SAFE_RETAIN(node);
    KT_SAFE_RELEASE_NULL(m_render);
    m_render = node;
}

bool KTComRender::readJson(const char* fileName, rapidjson::Document& doc) {
    if (!fileName)
        return false;
    return readComJsonFile(comFullPath(fileName).c_str(), doc);
}

bool KTComRender::serialize(void* record) {
    KTComRecordHead head;
    if (!readComRecordHead(this, record, head))
        return false;
    JsonDictHelper* json = JsonDictHelper::getInstance();
    const char* path = json->getStringValue(*head.fileData, "path");
    const char* plist = json->getStringValue(*head.fileData, "plistFile");
    // Either key is enough here. A missing one resolves to an empty path, whose extension checks
    // then fail, so kind 0 needs "path" and kind 1 needs "plistFile".
    if (!path && !plist)
        return false;
    std::string filePath = comFullPath(path);
    std::string sheetPath = comFullPath(plist);
    const std::string& cls = head.className;
    int kind = json->getIntValue(*head.fileData, "resourceType", -1);

    KTNode* node = nullptr;
    if (kind == 0) {
        // The extension may stand anywhere in the path, folders included.
        if (cls == "KTSprite" && filePath.find(".png") != std::string::npos) {
            node = KTSprite::create(filePath.c_str());
        } else if (cls == "KTTMXTiledMap" && filePath.find(".tmx") != std::string::npos) {
            node = KTTMXTiledMap::create(filePath.c_str());
        } else if (cls == "KTParticleSystemQuad" && filePath.find(".plist") != std::string::npos) {
            node = KTParticleSystemQuad::create(filePath.c_str());
            // Reset to zero so the particle system sits at its owner's origin.
            if (node)
                node->setPosition(KTPointZero);
        } else if (cls == "KTArmature") {
            node = buildArmature(filePath.c_str(), record);
        } else if (cls == "GUIComponent") {
            node = buildUI(filePath.c_str());
        } else {
            return false;
        }
    } else if (kind == 1) {
        if (cls != "KTSprite")
            return false;
        // Only the first ".plist" counts: "ui/hero.plist" gives "ui/hero.png", and
        // "a.plist.d/x.plist" gives "a.png".
        size_t pos = sheetPath.find(".plist");
        if (pos == std::string::npos)
            return false;
        std::string imagePath = sheetPath.substr(0, pos) + ".png";
        KTSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(sheetPath.c_str(),
                                                                              imagePath.c_str());
        // The frame is looked up by the resolved full path of "path", not by its raw name.
        node = KTSprite::createWithSpriteFrameName(filePath.c_str());
    } else {
        return false;
    }
    // A failed build leaves any node held earlier in place.
    if (!node)
        return false;
    setNode(node);
    return true;
}

KTNode* KTComRender::buildUI(const char* filePath) {
    // A file that gives no widget gives no node.
    kite::ui::Widget* widget = GUIReader::getInstance()->createWidgetFromFile(filePath);
    if (!widget)
        return nullptr;
    kite::ui::TouchGroup* group = kite::ui::TouchGroup::create();
    if (group)
        group->addWidget(widget);
    // Null when the touch group could not be created.
    return group;
}

KTNode* KTComRender::buildArmature(const char* filePath, const void* record) {
    rapidjson::Document doc(nullptr, 1024);
    if (!readJson(filePath, doc)) {
        KTLog("read json file[%s] error!\n", filePath);
        return nullptr;
    }
    JsonDictHelper* json = JsonDictHelper::getInstance();
    // The first element of "armature_data". When that is missing, the helper's null value gives no
    // name, and so no armature.
    const rapidjson::Value& data = json->getSubValue(doc, "armature_data", 0);
    const char* name = json->getStringValue(data, "name");
    // The file is registered with the data manager before the armature is created from its name,
    // and even when no name was found.
    KTArmatureDataManager::sharedArmatureDataManager()->addArmatureFileInfo(filePath);
    KTArmature* armature = name ? KTArmature::create(name) : nullptr;
    if (!armature)
        return nullptr;
    const char* movement =
        json->getStringValue(*static_cast<const rapidjson::Value*>(record), "selectedactionname");
    // The record's "selectedactionname" starts that movement at once. Without it the armature is
    // returned without playing a movement.
    if (movement && armature->getAnimation())
        armature->getAnimation()->play(movement, -1, -1, -1, 10000);
    return armature;
}

} // namespace kite::extension
