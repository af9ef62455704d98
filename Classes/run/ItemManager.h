#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Classes/data/ItemDomain.h"

namespace kite {
class KTArray;
} // namespace kite

class ItemSprite;
struct ItemPoint;
struct ItemShape;

// Knows every kind of item of a run: reads the item table once, hands out items from a pool
// that outlives the runs, and turns item shapes into the items the map lays on the road,
// choosing each point's kind from the level's rates, the hero and the items already out.
class ItemManager {
public:
    static ItemManager* getInstance();
    // Drops the instance (tests); the next getInstance reads the table again.
    static void purgeInstance();

    ~ItemManager();
    ItemManager(const ItemManager&) = delete;
    ItemManager& operator=(const ItemManager&) = delete;

    // Reads "data/db/itemData.dat"; a second record of a kind is ignored.
    void loadItemData();
    void loadItemData(const std::string& path);

    // A ready item of the kind, kept alive by the pool until recycled; null (with a log line)
    // for a kind without a record.
    ItemSprite* getItemFromPool(int kind, bool animate);
    void recycleItem(ItemSprite* item);
    // An item outside the pool (autoreleased, never recycled); null for a kind without a record.
    ItemSprite* createItem(int kind, bool animate);
    kite::KTArray* createShapeItems(int shapeId);
    kite::KTArray* createShapeItemsOfType(int shapeId, int kind);
    // The one magnet, clothes, shield or bottle on the map (clear: none any more).
    void setItemOnMap(ItemSprite* item, bool clear);
    ItemSprite* getItemOnMap(int kind) const;
    // Forgets every item on the map (a new run).
    void clearItemsOnMap();
    void setObstacleImage(ItemSprite* item);
    void setItemAnchor(ItemSprite* item);

    const ItemDomain* getItemDomain(int kind) const;
    size_t poolSize() const { return itemPool.size(); }

    std::map<int, std::unique_ptr<ItemDomain>> itemDomains;
    std::vector<ItemSprite*> itemPool;

private:
    ItemManager();
    // Whether a candidate kind may take a point, besides the level's rates.
    bool candidateAllowed(int kind) const;
    // The record of a kind; null (logged) without one.
    const ItemDomain* recordOf(int kind) const;
    // The shape of an id; null (logged) for an unknown id.
    static ItemShape* findShape(int shapeId);
    void placeOnPoint(ItemSprite* item, const ItemPoint& point, kite::KTArray* items);
    // Index of the one-on-the-map kinds, or -1.
    static int onMapSlot(int kind);

    ItemSprite* m_onMap[4] = {nullptr, nullptr, nullptr, nullptr};
};
