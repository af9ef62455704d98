/*
 * Builds and hands out the item sprites of a run. Construction reads the item table into
 * itemDomains, keyed by kind. getItemFromPool reuses a retained sprite from itemPool, or makes and
 * retains a new one, and resets its frame, record, hit rect and actions; recycleItem puts it back.
 * createShapeItems turns each point of a shape into an item, letting the level's rates and
 * candidateAllowed swap the point's default kind, and then sets the obstacle picture and anchor.
 * m_onMap records the single magnet, clothes, shield or bottle out on the map, and
 * candidateAllowed checks it so that a second one is not chosen.
 */
#include "Classes/run/ItemManager.h"

#include "Classes/data/CurRankDomain.h"
#include "Classes/data/DataCenter.h"
#include "Classes/data/GameDataReader.h"
#include "Classes/data/ItemShapeManager.h"
#include "Classes/data/RankDomain.h"
#include "Classes/run/ItemSprite.h"
#include "Classes/run/MajorRole.h"
#include "Classes/run/MapLayer.h"
#include "Classes/run/RunTutorial.h"
#include "Classes/toolkit/GameTools.h"
#include "Classes/toolkit/ResourceUtil.h"
#include "kite/base/KTArray.h"
#include "kite/base/KTLog.h"
#include "kite/sprites/KTSpriteBatchNode.h"
#include "kite/sprites/KTSpriteFrame.h"
#include "kite/textures/KTTexture2D.h"
#include "kite/textures/KTTextureCache.h"

using namespace kite;

namespace {

const char* const kItemFolder = "images/Scene/MainGame/item/";
// Hit points of a hero at full health: life items come only below.
constexpr int kFullHp = 5;
// The cloth type that carries its own shield.
constexpr int kShieldCloth = 17;
// This is the capacity reserved up front; if more than 256 items are recycled, the vector
// reallocates.
constexpr size_t kPoolRoom = 256;

// The unique_ptr lets purgeInstance delete the manager, and its destructor then releases the
// pooled sprites.
std::unique_ptr<ItemManager>& instance() {
    static std::unique_ptr<ItemManager> manager;
    return manager;
}

} // namespace

ItemManager* ItemManager::getInstance() {
    std::unique_ptr<ItemManager>& manager = instance();
    if (!manager) {
        // The manager is created on the first call, and its constructor reads the item table right
        // away.
        manager.reset(new ItemManager());
    }
    return manager.get();
}

void ItemManager::purgeInstance() {
    instance().reset();
}

ItemManager::ItemManager() {
    // Room for the items a run keeps out at once, so taking them back never grows the pool.
    itemPool.reserve(kPoolRoom);
    loadItemData();
}

ItemManager::~ItemManager() {
    // Each pooled sprite holds the one retain taken in getItemFromPool. Items out on the map at
    // this moment are not in the pool and are not released here.
    for (ItemSprite* item : itemPool) {
        item->stopAllActions();
        item->release();
    }
}

void ItemManager::loadItemData() {
    loadItemData(ResourceUtil::getInstance()->getDataPath("data/db/", "itemData.dat"));
}

// Layout: a short count, then for each record a short type, an image string, a short value and a
// short coin-rank value. Records read before a failure are kept.
void ItemManager::loadItemData(const std::string& path) {
    GameDataReader reader(path, true);
    if (!reader.isLoaded()) {
        KTLog("ItemManager: %s not loaded, no items", path.c_str());
        return;
    }
    ResourceUtil* resources = ResourceUtil::getInstance();
    const int count = reader.readShort();
    // Checking isFailed stops the loop once the data runs out, even if the count was larger.
    for (int i = 0; i < count && !reader.isFailed(); ++i) {
        auto domain = std::make_unique<ItemDomain>();
        const int type = reader.readShort();
        const std::string image = reader.readString();
        const int value = reader.readShort();
        const int coinRankValue = reader.readShort();
        if (reader.isFailed()) {
            KTLog("ItemManager: %s ends inside record %d", path.c_str(), i);
            break;
        }
        domain->setType(static_cast<ItemType>(type));
        domain->setImageName(resources->getImagePath(kItemFolder, image));
        domain->setValue(value);
        domain->setCoinRankValue(coinRankValue);
        // emplace leaves an existing entry alone, so the first record of a kind is the one kept.
        itemDomains.emplace(type, std::move(domain));
    }
}

const ItemDomain* ItemManager::getItemDomain(int kind) const {
    auto it = itemDomains.find(kind);
    return it == itemDomains.end() ? nullptr : it->second.get();
}

const ItemDomain* ItemManager::recordOf(int kind) const {
    const ItemDomain* record = getItemDomain(kind);
    if (!record) {
        KTLog("ItemManager: no item record of kind %d", kind);
    }
    return record;
}

ItemSprite* ItemManager::getItemFromPool(int kind, bool animate) {
    const ItemDomain* record = recordOf(kind);
    if (!record) {
        return nullptr;
    }
    MapLayer* map = DataCenter::getInstance()->getMapLayer();
    // Coins are drawn by the coin batch: they show its picture.
    KTSpriteFrame* frame =
        kind == ItemType_Coin && map && map->coinFrame
            ? map->coinFrame
            : ResourceUtil::getInstance()->getPictureFrameOfPath(record->getImageName());
    if (!frame) {
        KTLog("ItemManager: the picture %s of item kind %d is not loaded",
              record->getImageName().c_str(), kind);
        return nullptr;
    }
    ItemSprite* item = nullptr;
    // A new sprite takes the frame's texture and one retain; that retain keeps it alive while it
    // is off every parent and back in the pool.
    if (itemPool.empty()) {
        item = ItemSprite::createWithTexture(frame->getTexture());
        if (!item) {
            return nullptr;
        }
        item->retain();
    } else {
        // The most recently recycled sprite is reused first.
        item = itemPool.back();
        itemPool.pop_back();
    }
    // Every piece of state a previous use may have left is reset: frame, record copy, hit rect,
    // rotation, actions, tag, hit flag and opacity.
    item->setDisplayFrame(frame);
    item->domain = *record;
    item->setHitRectByType(kind);
    item->setRotation(0);
    item->stopAllActions();
    item->setTag(-1);
    item->setIsHit(false);
    item->setOpacity(255);
    // Only bomb pigs get the map's main background node as the parent for their flying-pig
    // effects; every other kind gets null.
    item->effectParent = (kind == ItemType_BombPig && map) ? map->getMainBgNode() : nullptr;
    if (animate) {
        item->runIdleAnimation();
    }
    return item;
}

void ItemManager::recycleItem(ItemSprite* item) {
    if (!item) {
        return;
    }
    // This clears the on-map slot only if this sprite is the one recorded there, which lets
    // candidateAllowed choose that kind again.
    setItemOnMap(item, true);
    // An item never laid has no parent to clean it up; its idle actions would hold it.
    item->stopAllActions();
    // The pool's retain keeps the sprite alive after its parent lets go of it.
    item->removeFromParentAndCleanup(true);
    itemPool.push_back(item);
}

ItemSprite* ItemManager::createItem(int kind, bool animate) {
    const ItemDomain* record = recordOf(kind);
    if (!record) {
        return nullptr;
    }
    // The sprite is loaded from the image file on every call and never takes the pool's retain.
    ItemSprite* item = ItemSprite::create(record->getImageName().c_str());
    if (!item) {
        KTLog("ItemManager: the picture %s of item kind %d is not loaded",
              record->getImageName().c_str(), kind);
        return nullptr;
    }
    item->domain = *record;
    item->setHitRectByType(kind);
    item->setRotation(0);
    item->stopAllActions();
    if (animate) {
        item->runIdleAnimation();
    }
    return item;
}

int ItemManager::onMapSlot(int kind) {
    // The four slots match the four entries of m_onMap.
    switch (kind) {
        case ItemType_Magnet:
            return 0;
        case ItemType_Clothes:
            return 1;
        case ItemType_Shield:
            return 2;
        case ItemType_PowerBottle:
            return 3;
        default:
            return -1;
    }
}

// Kinds without a slot are ignored. Setting a slot overwrites whatever it recorded before.
void ItemManager::setItemOnMap(ItemSprite* item, bool clear) {
    const int slot = onMapSlot(item->domain.getType());
    if (slot < 0) {
        return;
    }
    if (clear) {
        // Only the item recorded as on the map clears its entry.
        if (m_onMap[slot] == item) {
            m_onMap[slot] = nullptr;
        }
        return;
    }
    m_onMap[slot] = item;
}

ItemSprite* ItemManager::getItemOnMap(int kind) const {
    const int slot = onMapSlot(kind);
    return slot < 0 ? nullptr : m_onMap[slot];
}

void ItemManager::clearItemsOnMap() {
    for (ItemSprite*& item : m_onMap) {
        item = nullptr;
    }
}

// A heart passes only while the hero has fewer than 5 hit points, so with no hero it is refused.
// Each one-on-the-map kind passes only when the hero lacks its effect and none of that kind is on
// the map. Both also need the tutorial's consent. Any other kind always passes.
bool ItemManager::candidateAllowed(int kind) const {
    MajorRole* hero = getRunHero();
    RunTutorial* tutorial = RunTutorial::get();
    switch (kind) {
        case ItemType_Heart:
            return hero && hero->getHp() < kFullHp && tutorial->letsItemThrough(kind);
        case ItemType_Magnet:
            return !(hero && hero->magnetFlag) && !getItemOnMap(kind) &&
                   tutorial->letsItemThrough(kind);
        case ItemType_Clothes:
            return !(hero && hero->getIsFormOn()) && !getItemOnMap(kind) &&
                   tutorial->letsItemThrough(kind);
        case ItemType_Shield:
            return !(hero && hero->getDress() == kShieldCloth) && !getItemOnMap(kind) &&
                   tutorial->letsItemThrough(kind);
        case ItemType_PowerBottle:
            return !(hero && hero->isGiantOnly()) && !getItemOnMap(kind) &&
                   tutorial->letsItemThrough(kind);
        default:
            return true;
    }
}

KTArray* ItemManager::createShapeItems(int shapeId) {
    ItemShape* shape = findShape(shapeId);
    if (!shape) {
        // An unknown shape yields an empty array.
        return KTArray::create();
    }
    KTArray* items = KTArray::createWithCapacity(static_cast<unsigned int>(shape->slots.size()));
    DataCenter* data = DataCenter::getInstance();
    RankDomain* rank = data->getCurRankData();
    std::map<int, int>& counts = data->getCurRankDomain()->getItemCounts();
    GameTools* tools = GameTools::getInstance();
    for (const std::unique_ptr<ItemPoint>& point : shape->slots) {
        int kind = point->defaultKind;
        // One roll serves every candidate of the point, and candidates are tried in order; each
        // one that passes has its count raised, and the last to pass wins. For example, with
        // candidates {magnet, heart} and both passing on a roll of 30, both counts rise by one and
        // the point becomes a heart.
        const int roll = tools->randomInt(1, 100);
        for (int candidate : point->replacementKinds) {
            if (rank && rank->canItemAppear(candidate, roll) && candidateAllowed(candidate)) {
                ++counts[candidate];
                kind = candidate;
            }
        }
        ItemSprite* item = getItemFromPool(kind, true);
        if (!item) {
            continue;
        }
        // Recording the item before the next point is chosen means a later point of the same shape
        // sees this magnet, clothes, shield or bottle as already on the map.
        setItemOnMap(item, false);
        // An empty kind leaves the point blank, and its sprite goes straight back to the pool.
        if (kind == ItemType_Empty) {
            recycleItem(item);
            continue;
        }
        placeOnPoint(item, *point, items);
    }
    return items;
}

// Every point gets the given kind, with no rates and no on-map record. A kind without a record
// gives an empty array.
KTArray* ItemManager::createShapeItemsOfType(int shapeId, int kind) {
    ItemShape* shape = findShape(shapeId);
    if (!shape) {
        return KTArray::create();
    }
    KTArray* items = KTArray::createWithCapacity(static_cast<unsigned int>(shape->slots.size()));
    for (const std::unique_ptr<ItemPoint>& point : shape->slots) {
        if (ItemSprite* item = getItemFromPool(kind, true)) {
            placeOnPoint(item, *point, items);
        }
    }
    return items;
}

ItemShape* ItemManager::findShape(int shapeId) {
    ItemShape* shape = ItemShapeManager::getInstance()->getItemShape(shapeId);
    if (!shape) {
        KTLog("ItemManager: no item shape %d", shapeId);
    }
    return shape;
}

void ItemManager::placeOnPoint(ItemSprite* item, const ItemPoint& point, KTArray* items) {
    // The offset is set first because setItemAnchor reads it, and it also reads the content size
    // after setObstacleImage may have changed the frame.
    item->domain.setOffSet(KTPoint(point.x, point.y));
    setObstacleImage(item);
    setItemAnchor(item);
    items->addObject(item);
}

void ItemManager::setObstacleImage(ItemSprite* item) {
    const int kind = item->domain.getType();
    if (kind != ItemType_LowObstacle && kind != ItemType_HighObstacle) {
        return;
    }
    const int theme = DataCenter::getInstance()->getCurRankDomain()->getCurMapType();
    const char* picture = nullptr;
    // Only the Sea and Hill themes swap the obstacle picture; other themes keep the record's
    // picture, and so does a frame that cannot be found.
    if (theme == MapType_Sea) {
        picture = kind == ItemType_HighObstacle ? "item_seaobjhigh.png" : "item_seaobjlow.png";
    } else if (theme == MapType_Hill) {
        picture = kind == ItemType_HighObstacle ? "item_hillobjhigh.png" : "item_hillobjlow.png";
    }
    if (!picture) {
        return;
    }
    if (KTSpriteFrame* frame = ResourceUtil::getInstance()->getPictureFrame(kItemFolder, picture)) {
        item->setDisplayFrame(frame);
    }
}

void ItemManager::setItemAnchor(ItemSprite* item) {
    switch (item->domain.getType()) {
        case ItemType_LowObstacle:
        case ItemType_HighObstacle:
        case ItemType_Obstacle: {
            // With a width of 60, an offset x of 100 becomes 130, and the bottom-right anchor then
            // spans 70 to 130, keeping the sprite's centre on the point.
            item->setAnchorPoint(KTPoint(1, 0));
            KTPoint offset = item->domain.getOffSet();
            offset.x += item->getContentSize().width / 2;
            item->domain.setOffSet(offset);
            break;
        }
        case ItemType_BombPig:
            // Bomb pigs stand on their bottom centre, and every other kind is centred.
            item->setAnchorPoint(KTPoint(0.5f, 0));
            break;
        default:
            item->setAnchorPoint(KTPoint(0.5f, 0.5f));
            break;
    }
}
