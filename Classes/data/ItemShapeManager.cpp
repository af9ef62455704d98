/*
 * Loads the item shape table on the first getInstance call and keeps each shape keyed by its
 * header's shape id until purgeInstance deletes the single instance. A shape is read as a point
 * count, a header point and count-1 slot points. The header's scale and mirror are applied to
 * every slot, and the slots' x range gives the shape's width. Coordinates become offsets from the
 * table's origin, with y measured the opposite way from the file.
 */
#include "Classes/data/ItemShapeManager.h"

#include <algorithm>

#include "Classes/data/GameDataReader.h"
#include "Classes/toolkit/ResourceUtil.h"
#include "kite/base/KTLog.h"

namespace {
ItemShapeManager* g_instance = nullptr;
} // namespace

ItemShapeManager* ItemShapeManager::getInstance() {
    if (!g_instance) {
        g_instance = new ItemShapeManager();
        g_instance->loadItemShapes(
            ResourceUtil::getInstance()->getDataPath("data/itemShape/", "data.dat"));
    }
    return g_instance;
}

void ItemShapeManager::purgeInstance() {
    delete g_instance;
    g_instance = nullptr;
}

ItemShape* ItemShapeManager::getItemShape(int32_t id) const {
    auto it = shapes.find(id);
    return it == shapes.end() ? nullptr : it->second.get();
}

std::unique_ptr<ItemPoint> ItemShapeManager::readItemPoint(GameDataReader& reader, int32_t originX,
                                                           int32_t originY) {
    // The first int of each point is skipped and not kept.
    reader.readInt();
    auto point = std::make_unique<ItemPoint>();
    int32_t rawX = reader.readInt();
    // A coordinate marked kNoValue becomes 0. Otherwise, originX 100 and rawX 130 give x 30, and
    // originY 500 and rawY 460 give y 40.
    point->x = GameDataReader::isNone(rawX)
                   ? 0.0f
                   : static_cast<float>(static_cast<int64_t>(rawX) - originX);
    int32_t rawY = reader.readInt();
    point->y = GameDataReader::isNone(rawY)
                   ? 0.0f
                   : static_cast<float>(static_cast<int64_t>(originY) - rawY);
    point->shapeId = reader.readShort();
    point->scale = reader.readFloat();
    point->lowestPlacement = static_cast<float>(reader.readShort());
    point->highestPlacement = static_cast<float>(reader.readShort());
    point->mirror = reader.readByte();
    // There are nine flag bytes for kinds 0-8, and only the kinds whose flag is exactly 1 are
    // listed.
    for (int kind = 0; kind <= 8; ++kind) {
        if (reader.readByte() == 1) {
            point->replacementKinds.push_back(kind);
        }
    }
    point->defaultKind = reader.readByte();
    return point;
}

void ItemShapeManager::loadItemShapes(const std::string& path) {
    GameDataReader reader(path, true);
    if (!reader.isLoaded()) {
        kite::KTLog("item shape table %s not loaded, no shapes", path.c_str());
        return;
    }
    int32_t originX = reader.readInt();
    int32_t originY = reader.readInt();
    int32_t count = reader.readInt();
    // A zero or negative count reads no shapes.
    for (int32_t s = 0; s < count && !reader.isFailed(); ++s) {
        auto shape = std::make_unique<ItemShape>();
        int32_t n = reader.readInt();
        shape->header = readItemPoint(reader, originX, originY);
        const ItemPoint& header = *shape->header;
        // Every slot reads its 33 bytes, so a count larger than the data ends at the data's end.
        for (int32_t i = 1; i < n && !reader.isFailed(); ++i) {
            std::unique_ptr<ItemPoint> slot = readItemPoint(reader, originX, originY);
            // Mirror 1 flips x and mirror 2 flips y, after scaling; any other value leaves the
            // slot as it is.
            slot->x *= header.scale;
            slot->y *= header.scale;
            if (header.mirror == 1) {
                slot->x = -slot->x;
            } else if (header.mirror == 2) {
                slot->y = -slot->y;
            }
            // Only the slots widen the x range; the header point is not counted.
            shape->leftmostX = std::min(shape->leftmostX, slot->x);
            shape->rightmostX = std::max(shape->rightmostX, slot->x);
            shape->slots.push_back(std::move(slot));
        }
        // A shape cut off by the end of the data is dropped, along with any that would come after
        // it.
        if (reader.isFailed()) {
            kite::KTLog("item shape table %s ends inside shape %d, the shapes before it kept",
                        path.c_str(), s);
            break;
        }
        shape->width = shape->rightmostX - shape->leftmostX;
        int32_t id = shape->header->shapeId;
        // emplace keeps the first shape when two shapes share a header id.
        shapes.emplace(id, std::move(shape));
    }
}
