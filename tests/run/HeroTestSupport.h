#pragma once

// The hero on a built map, with the road's items and characters placed by the test and the
// messages the hero posts recorded from the queues.

#include <map>
#include <string>
#include <vector>

#include "RunTestSupport.h"

#include "Classes/run/ItemSprite.h"
#include "Classes/run/NpcContact.h"
#include "kite/base/KTCreator.h"

namespace herotest {

// The messages waiting in a queue, popped and deleted, as "type" or, for the item tips and
// timers, "type:slot" and "type:slot@seconds".
inline std::string drainMessages(MessageQueue* queue) {
    std::string out;
    while (Message* m = queue->pop()) {
        if (!out.empty())
            out += " ";
        const int type = m->getType();
        out += std::to_string(type);
        if (type == TopLayerMsg_ItemTip || type == TopLayerMsg_ItemTimerStart ||
            type == TopLayerMsg_ItemTimerStop)
            out += ":" + std::to_string(m->getIntParam4());
        if (type == TopLayerMsg_ItemTimerStart) {
            char seconds[16];
            snprintf(seconds, sizeof seconds, "@%g", m->getFloatParam2());
            out += seconds;
        }
        delete m;
    }
    return out;
}

// Characters as the hero's collisions see them: kind, moving flag, and the states set on them.
class FakeNpcContact : public NpcContact {
public:
    bool getIsMoving(Role* npc) override { return moving[npc]; }
    int getNpcType(Role* npc) override { return kinds[npc]; }
    void changeState(Role* npc, int state, bool keepActions) override {
        npc->state = state;
        kept[npc] = keepActions;
    }
    std::map<Role*, int> kinds;
    std::map<Role*, bool> moving;
    std::map<Role*, bool> kept;
};

class HeroFixture : public runtest::RunWorldTest {
protected:
    void SetUp() override {
        RunWorldTest::SetUp();
        buildMap();
        NpcContact::set(&contact);
        drainAll();
    }
    void TearDown() override {
        NpcContact::set(nullptr);
        RunWorldTest::TearDown();
    }
    void drainAll() {
        drainMessages(MessageQueue::topLayerQueue());
        drainMessages(MessageQueue::mapLayerQueue());
    }
    kite::KTNode* road() { return map->getMainBgNode(); }

    // The hero running on the road in a state, with the outfit and hit points given.
    void standHero(int state, bool form = true, int hp = 0) {
        MajorRole* h = hero();
        h->setPosition(kite::KTPoint(1000, MajorRole::kGroundLine));
        h->setState(state);
        h->setIsFormOn(form);
        h->setHp(hp);
    }

    // An item of the kind laid on the road in its map list, at the hero.
    ItemSprite* lay(int kind) {
        ItemSprite* item = ItemManager::getInstance()->getItemFromPool(kind, false);
        EXPECT_NE(item, nullptr) << "kind " << kind;
        if (!item)
            return nullptr;
        const kite::KTRect box = hero()->boundingBox();
        item->setPosition(kite::KTPoint(box.getMidX(), box.getMidY()));
        road()->addChild(item, kMapZItems);
        switch (kind) {
            case ItemType_LowObstacle:
            case ItemType_HighObstacle:
            case ItemType_Obstacle:
                map->boards.push_back(item);
                break;
            case ItemType_BombPig:
                map->specialItems.push_back(item);
                break;
            default:
                map->coins.push_back(item);
                break;
        }
        return item;
    }

    // A character of a kind at the hero, moving, on the ground list.
    Role* character(int kind) {
        Role* npc = kite::ktCreateWith<Role>([](Role* r) { return r->init("MajorBoy"); });
        EXPECT_NE(npc, nullptr);
        npc->setPosition(hero()->getPosition());
        road()->addChild(npc, kMapZCharacters);
        map->groundNpcs.push_back(npc);
        contact.kinds[npc] = kind;
        contact.moving[npc] = true;
        frame();
        return npc;
    }

    FakeNpcContact contact;
};

} // namespace herotest
