/*
 * Small builders for the menu screens: image paths resolved through ResourceUtil, sprites and
 * buttons made from them, a scene wrapper, an eased relative slide and a number put into text.
 */
#include "Classes/menus/MenuNodes.h"

#include "Classes/toolkit/ResourceUtil.h"
#include "kite/actions/KTEaseBackIn.h"
#include "kite/actions/KTEaseBackOut.h"
#include "kite/actions/KTMoveBy.h"
#include "kite/menus/KTMenuItemImage.h"
#include "kite/nodes/KTScene.h"
#include "kite/sprites/KTSprite.h"

using namespace kite;

namespace MenuNodes {

std::string image(const char* folder, const char* name) {
    return ResourceUtil::getInstance()->getImagePath(folder, name);
}

KTSprite* sprite(const char* folder, const char* name) {
    return KTSprite::create(image(folder, name).c_str());
}

KTSprite* addSprite(KTNode* parent, const char* folder, const char* name, const KTPoint& at,
                    int zOrder) {
    KTSprite* picture = sprite(folder, name);
    picture->setPosition(at);
    parent->addChild(picture, zOrder);
    return picture;
}

KTMenuItemImage* button(const char* folder, const char* up, const char* down, KTObject* target,
                        SEL_MenuHandler handler) {
    return KTMenuItemImage::create(image(folder, up).c_str(), image(folder, down).c_str(), target,
                                   handler);
}

KTScene* sceneOf(KTNode* screen) {
    // A failed screen comes back as null, so callers of scene() need to check only one pointer.
    if (!screen)
        return nullptr;
    KTScene* scene = KTScene::create();
    scene->addChild(screen);
    return scene;
}

void slide(KTNode* node, const KTPoint& by, bool arriving) {
    if (!node)
        return;
    KTMoveBy* move = KTMoveBy::create(0.3f, by);
    if (arriving)
        node->runAction(KTEaseBackOut::create(move));
    else
        node->runAction(KTEaseBackIn::create(move));
}

std::string withNumber(const std::string& text, int number) {
    // Only the first "%d" is replaced. "Day %d of %d" with 3 gives "Day 3 of %d", and a text
    // without "%d" comes back unchanged.
    const size_t at = text.find("%d");
    if (at == std::string::npos)
        return text;
    return text.substr(0, at) + std::to_string(number) + text.substr(at + 2);
}

} // namespace MenuNodes
