#include "proj.linux/ArmatureDemoNode.h"

#include "extensions/editor/Armature/KTArmature.h"
#include "extensions/editor/Armature/animation/KTArmatureAnimation.h"
#include "extensions/editor/Armature/utils/KTArmatureDataManager.h"
#include "kite/director/KTDirector.h"

using namespace kite;
using namespace kite::extension;

ArmatureDemoNode* ArmatureDemoNode::create() {
    auto* node = new ArmatureDemoNode();
    if (node->init()) {
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

bool ArmatureDemoNode::init() {
    if (!KTNode::init())
        return false;
    // The export names its own sheet, which is loaded with it.
    KTArmatureDataManager::sharedArmatureDataManager()->addArmatureFileInfo(
        "Armature/MajorRole/MajorBoy.ExportJson");
    m_hero = KTArmature::create("MajorBoy");
    if (!m_hero)
        return false;
    const KTSize win = KTDirector::sharedDirector()->getWinSize();
    // Above the squares, right of the middle, large enough to see the limbs swing.
    m_hero->setScale(1.3f);
    m_hero->setPosition(KTPoint(win.width * 0.66f, win.height * 0.6f));
    addChild(m_hero);
    m_hero->getAnimation()->play("run01", -1, -1, -1, 10000);
    return true;
}
