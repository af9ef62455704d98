#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class GameDataReader;

// One slot of an item shape. The header slot of a shape carries the shape's id, scale, placement
// bounds and mirror; an ordinary slot carries its position and item kinds.
struct ItemPoint {
    float x = 0;
    float y = 0;
    int32_t shapeId = -1;
    float scale = 1.0f;
    float lowestPlacement = 0;
    float highestPlacement = 0;
    // The kinds (0-8) that may replace the default, ascending.
    std::vector<int> replacementKinds;
    int8_t defaultKind = 0;
    int32_t mirror = 0;
};

// A pattern of item slots around an origin.
struct ItemShape {
    std::unique_ptr<ItemPoint> header;
    std::vector<std::unique_ptr<ItemPoint>> slots;
    float leftmostX = 0;
    float rightmostX = 0;
    float width = 0;
};

// The item shapes of the run, read once from "data/itemShape/data.dat".
class ItemShapeManager {
public:
    static ItemShapeManager* getInstance();
    // Drops the instance so that the next getInstance reads the file again.
    static void purgeInstance();

    ItemShapeManager(const ItemShapeManager&) = delete;
    ItemShapeManager& operator=(const ItemShapeManager&) = delete;

    // The shape of an id, or null.
    ItemShape* getItemShape(int32_t id) const;
    const std::map<int32_t, std::unique_ptr<ItemShape>>& getShapes() const { return shapes; }

    // Reads a whole shape table from a file (the singleton reads the bundle's).
    void loadItemShapes(const std::string& path);

private:
    ItemShapeManager() = default;
    static std::unique_ptr<ItemPoint> readItemPoint(GameDataReader& reader, int32_t originX,
                                                    int32_t originY);

    std::map<int32_t, std::unique_ptr<ItemShape>> shapes;
};
