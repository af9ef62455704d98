/*
 * Shared helpers for the menus: image-path builders for sprites, buttons and digit labels, the
 * click sound and press lock, posting to the ready screen's queue, finding a registered screen in
 * the running scene, and building the fit-scaled design root.
 */
#include "Classes/menus/PopupSupport.h"

#include <string>

#include "Classes/data/SaveDatabase.h"
#include "Classes/toolkit/AudioManager.h"
#include "Classes/toolkit/CustomActions.h"
#include "Classes/toolkit/GameTools.h"
#include "Classes/toolkit/Message.h"
#include "Classes/toolkit/MessageQueue.h"
#include "Classes/toolkit/MessageTypes.h"
#include "Classes/toolkit/ResourceUtil.h"
#include "kite/base/KTArray.h"
#include "kite/base/KTMacros.h"
#include "kite/director/KTDirector.h"
#include "kite/labels/KTLabelAtlas.h"
#include "kite/menus/KTMenuItemImage.h"
#include "kite/nodes/KTScene.h"
#include "kite/sprites/KTSprite.h"

using namespace kite;

namespace popup {

namespace {

std::string imagePath(const char* folder, const char* name) {
    return ResourceUtil::getInstance()->getImagePath(folder, name);
}

// Screens sit a few levels below the scene at most; a deeper search would only cost time.
KTNode* findByAddress(KTNode* node, const void* screen, int depth) {
    if (!node) {
        return nullptr;
    }
    // A dynamic_cast to const void* gives the address of the most-derived object, so a screen
    // registered through a base-class pointer at another offset still matches.
    if (dynamic_cast<const void*>(node) == screen) {
        return node;
    }
    // depth counts the levels still to search; screenNode starts at 4, which reaches nodes up to
    // four levels below the scene.
    if (depth == 0 || node->getChildrenCount() == 0) {
        return nullptr;
    }
    KTObject* object = nullptr;
    KTARRAY_FOREACH(node->getChildren(), object) {
        // The search is depth-first, so the first match in child order wins.
        if (KTNode* found = findByAddress(static_cast<KTNode*>(object), screen, depth - 1)) {
            return found;
        }
    }
    return nullptr;
}

} // namespace

KTSprite* sprite(const char* folder, const char* name) {
    return KTSprite::create(imagePath(folder, name).c_str());
}

KTMenuItemImage* imageButton(const char* folder, const char* up, const char* down, KTObject* target,
                             SEL_MenuHandler handler) {
    return KTMenuItemImage::create(imagePath(folder, up).c_str(), imagePath(folder, down).c_str(),
                                   target, handler);
}

KTLabelAtlas* numberLabel(int value, const char* folder, const char* file, unsigned w, unsigned h) {
    return KTLabelAtlas::create(toString(value).c_str(), imagePath(folder, file).c_str(), w, h,
                                '0');
}

void playClick() {
    AudioManager::getInstance()->playEffect(EFT_CLICK_BTN);
}

void pressed(KTObject* sender, float lockSeconds) {
    if (auto* item = dynamic_cast<KTNode*>(sender)) {
        // Senders that are not nodes get no lock but still play the click.
        item->runAction(KTTouchDelay::create(lockSeconds));
    }
    playClick();
}

void postReadyMessage(int refreshType) {
    Message* message = Message::create();
    // refreshType is an offset from ReadyLayerMsg_ViewBack; 0 posts the view-back message itself.
    message->setType(ReadyLayerMsg_ViewBack + refreshType);
    MessageQueue::readyLayerQueue()->push(message);
}

KTNode* screenNode(const void* screen) {
    if (!screen) {
        return nullptr;
    }
    return findByAddress(KTDirector::sharedDirector()->getRunningScene(), screen, 4);
}

KTNode* designRoot() {
    GameTools* tools = GameTools::getInstance();
    KTNode* root = KTNode::create();
    // The root takes the design size and is centred on the window through its middle anchor;
    // setFitScale then scales it to the window.
    root->setContentSize(tools->designSize);
    root->setAnchorPoint(KTPoint(0.5f, 0.5f));
    root->setPosition(KTPoint(tools->winSize.width / 2, tools->winSize.height / 2));
    tools->setFitScale(root);
    return root;
}

} // namespace popup
