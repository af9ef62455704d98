/*
 * Builds and plays the coin celebration. The constructor sizes the node like the design area, adds
 * a 500 by 500 content node shrunk to 0.2 in its centre, puts the pulsing light in it, then lets
 * buildTip add the plaque, the number and the particles and set showTime. The pop-in, the removal
 * and the closing shrink are scheduled from showTime only after buildTip has run. Only kind 0
 * builds anything; any other kind keeps showTime 0, so its node is removed straight away.
 */
#include "Classes/hud/ItemGetTipNode.h"

#include <string>

#include "Classes/toolkit/GameTools.h"
#include "Classes/toolkit/ParticleEffects.h"
#include "Classes/toolkit/ResourceUtil.h"
#include "kite/actions/KTDelayTime.h"
#include "kite/actions/KTEaseBackOut.h"
#include "kite/actions/KTRemoveSelf.h"
#include "kite/actions/KTRepeatForever.h"
#include "kite/actions/KTScaleTo.h"
#include "kite/actions/KTSequence.h"
#include "kite/labels/KTLabelAtlas.h"
#include "kite/sprites/KTSprite.h"

using namespace kite;

namespace {
const char* const kTipFolder = "images/Scene/Tip/";
} // namespace

ItemGetTipNode* ItemGetTipNode::create(int kind, int value) {
    auto* node = new ItemGetTipNode(kind, value);
    node->autorelease();
    return node;
}

ItemGetTipNode::ItemGetTipNode(int kind, int value) {
    GameTools* tools = GameTools::getInstance();
    // Sized and scaled like the design area so the content node's centre lands in the middle of
    // the screen.
    setContentSize(tools->designSize);
    setScale(tools->fitScale);
    isPopIn = true;
    contentScale = 1.0f;

    contentNode = KTNode::create();
    // A 500 by 500 square centred on the node; children placed at (250, 250) sit in its middle.
    contentNode->setContentSize(KTSize(500, 500));
    contentNode->setAnchorPoint(KTPoint(0.5f, 0.5f));
    contentNode->setPosition(KTPoint(getContentSize().width / 2, getContentSize().height / 2));
    // Starts at 0.2 so the back-out ease below can grow it to contentScale.
    contentNode->setScale(0.2f);
    addChild(contentNode);

    std::string light = ResourceUtil::getInstance()->getImagePath(kTipFolder, "bg_light.png");
    lightSprite = KTSprite::create(light.c_str());
    if (lightSprite) {
        lightSprite->setPosition(KTPoint(250, 250));
        // The light pulses forever: down to contentScale over 0.6 s, then up to 1.7 times that
        // over 0.2 s.
        lightSprite->runAction(KTRepeatForever::create(
            KTSequence::create(KTScaleTo::create(0.6f, contentScale),
                               KTScaleTo::create(0.2f, 1.7f * contentScale), nullptr)));
        contentNode->addChild(lightSprite);
    }

    // Must run before the actions below, which all read the showTime it sets.
    buildTip(kind, value);

    if (isPopIn) {
        contentNode->runAction(KTEaseBackOut::create(KTScaleTo::create(0.4f, contentScale)));
    }
    runAction(
        KTSequence::create(KTDelayTime::create(showTime), KTRemoveSelf::create(true), nullptr));
    // The shrink starts 0.2 s before removal so its 0.2 s scale-down ends as the node goes: with
    // showTime 3 it starts at 2.8. Show times of 0.2 or less start it at once.
    float shrinkAt = showTime > 0.2f ? showTime - 0.2f : 0.0f;
    contentNode->runAction(
        KTSequence::create(KTDelayTime::create(shrinkAt), KTScaleTo::create(0.2f, 0.1f), nullptr));
}

ItemGetTipNode::~ItemGetTipNode() = default;

void ItemGetTipNode::buildTip(int kind, int value) {
    // Value and kind are stored before the kind check, so the getters report them even for a kind
    // that shows nothing.
    tipValue = value;
    tipKind = kind;
    if (kind != 0) {
        return;
    }
    // Set before the plaque is loaded: without a plaque the node still stays 3 s, showing only the
    // light.
    showTime = 3.0f;
    ResourceUtil* util = ResourceUtil::getInstance();
    KTSprite* plaque = KTSprite::create(util->getImagePath(kTipFolder, "getCoin/bg.png").c_str());
    if (!plaque) {
        return;
    }
    plaque->setPosition(KTPoint(250, 250));
    contentNode->addChild(plaque, 10);

    std::string digits = util->getImagePath("images/Number/", "num_getcoin.png");
    KTLabelAtlas* number =
        KTLabelAtlas::create(std::to_string(value).c_str(), digits.c_str(), 32, 42, '0');
    if (number) {
        number->setAnchorPoint(KTPoint(0.5f, 0.5f));
        number->setPosition(KTPoint(226.5f, 90));
        plaque->addChild(number, 1);
    }
    KTSprite* title =
        KTSprite::create(util->getImagePath(kTipFolder, "getCoin/get_title.png").c_str());
    if (title) {
        KTSize size = plaque->getContentSize();
        // The title is centred over the plaque, its centre 30 above the plaque's top edge.
        title->setPosition(KTPoint(size.width / 2, size.height + 30));
        plaque->addChild(title);
    }
    // Added to the content node rather than the plaque, so the sprays scale with the pop-in and
    // the shrink and sit at z 20 or 1 around the plaque's 10.
    addCoinParticles(contentNode);
}

void ItemGetTipNode::addCoinParticles(KTNode* node) {
    ParticleManager* particles = ParticleManager::getInstance();
    KTSize size = node->getContentSize();
    KTPoint centre(size.width / 2, size.height / 2);
    struct Placement {
        PARTICLE_ID id;
        int z;
    };
    // The middle spray draws above the plaque, the sides below it.
    const Placement placements[] = {
        {PARTICLE_COIN_MID, 20}, {PARTICLE_COIN_LEFT, 1}, {PARTICLE_COIN_RIGHT, 1}};
    for (const Placement& p : placements) {
        // A spray that cannot be made is skipped; the others are still added.
        if (KTParticleSystemQuad* system = particles->createParticle(p.id)) {
            // All three sprays start from the node's centre.
            system->setPosition(centre);
            node->addChild(system, p.z);
        }
    }
}
