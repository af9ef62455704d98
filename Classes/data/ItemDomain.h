/*
 * Holds one run item's definition as plain fields behind get/set pairs, and each setter stores its
 * argument unchanged. A new item has type -1, which matches no ItemType value, until setType runs.
 * Its offset, value, hit rect and coin rank value all start at zero.
 */
#pragma once

#include <string>

#include "Classes/data/DataTypes.h"
#include "kite/base/KTGeometry.h"

// A run item definition, loaded from "itemData.dat" by the run's item manager.
class ItemDomain final {
public:
    // The class is final, so no subclass can override these virtual accessors.
    virtual ItemType getType() const { return type; }
    virtual void setType(ItemType value) { type = value; }
    virtual kite::KTPoint getOffSet() const { return offSet; }
    virtual void setOffSet(const kite::KTPoint& value) { offSet = value; }
    virtual int getValue() const { return value; }
    virtual void setValue(int v) { value = v; }
    virtual std::string getImageName() const { return imageName; }
    virtual void setImageName(const std::string& name) { imageName = name; }
    virtual kite::KTRect getHitRect() const { return hitRect; }
    virtual void setHitRect(const kite::KTRect& rect) { hitRect = rect; }
    virtual int getCoinRankValue() const { return coinRankValue; }
    virtual void setCoinRankValue(int v) { coinRankValue = v; }

private:
    ItemType type = static_cast<ItemType>(-1);
    kite::KTPoint offSet = kite::KTPointZero;
    int value = 0;
    std::string imageName;
    kite::KTRect hitRect = kite::KTRectZero;
    int coinRankValue = 0;
};
