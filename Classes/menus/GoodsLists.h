#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>

#include "kite/base/KTArray.h"
#include "kite/base/KTGeometry.h"

class ShopManager;
class UserDomain;

namespace kite {
class KTLabelAtlas;
class KTLayer;
class KTNode;
class KTObject;
namespace extension {
class KTScrollView;
} // namespace extension
} // namespace kite

// What the shop and the upgrade panel share: their goods lists and the cells' buttons and marks.
namespace goodslist {

ShopManager* shop();
UserDomain& user();

// The entry of an array as a T, or null past its end or for another type.
template <class T>
T* at(kite::KTArray* array, size_t index) {
    if (!array || index >= array->count()) {
        return nullptr;
    }
    return dynamic_cast<T*>(array->objectAtIndex(static_cast<unsigned int>(index)));
}

// An empty array the caller releases.
kite::KTArray* retainedArray(size_t capacity);
void releaseArrays(std::initializer_list<kite::KTArray*> arrays);

// The tag of a pressed item, -1 for anything else.
int tagOf(kite::KTObject* sender);

// A vertical list over a container of the given size, hidden and untouchable, showing its top.
kite::extension::KTScrollView* makeList(kite::KTLayer* container, const kite::KTSize& view,
                                        const kite::KTSize& content, const kite::KTPoint& at,
                                        kite::KTNode* board);
void scrollToTop(kite::extension::KTScrollView* list);

// A number label of the digit strip of the run's top bar ("metreNum.png" or "coinNum.png").
kite::KTLabelAtlas* digits(const std::string& text, const char* map = "metreNum.png");

// The clothes cells' buttons, count badges (count label tagged 798) and worn marks, index for
// index with the shop's clothes list.
struct ClothesCells {
    kite::KTArray* buyItems;
    kite::KTArray* equipItems;
    kite::KTArray* countBadges;
    kite::KTArray* wornMarks;
};
// Not owned: buy. Some uses left: the badge with the count, and equip. For good: equip.
// The worn mark on the worn clothes only.
void refreshClothes(const ClothesCells& cells);
// Puts on the clothes of a goods id (saved); false when the shop sells no clothes.
bool wearClothes(int goodsId);

} // namespace goodslist
