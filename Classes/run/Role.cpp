/*
 * Sets up every character's armature with a 0.8 scale and a bottom-left anchor, plays its
 * movements, and measures collision boxes from the collider vertices of its bones. VertexBox
 * gathers vertices into one box. getBoneRect uses one bone, getHitRect uses every bone but the
 * prop bone, and getFrontRect extends the hit box forward. checkCollision turns the overlap of two
 * boxes into a code that depends on this role's own state.
 */
#include "Classes/run/Role.h"

#include "extensions/editor/Armature/KTBone.h"
#include "extensions/editor/Armature/animation/KTArmatureAnimation.h"
#include "extensions/editor/Armature/datas/KTDatas.h"
#include "extensions/editor/Armature/physics/KTColliderDetector.h"
#include "kite/base/KTArray.h"
#include "kite/base/KTDictionary.h"
#include "kite/base/KTMacros.h"

#include <algorithm>

using namespace kite;
using namespace kite::extension;

namespace {

// The bone the hit box leaves out (a prop some exports carry, not part of the body).
constexpr const char* kPropBoneName = "Layer12";

// A growing box; empty while minX == maxX, and then the next body starts it afresh.
struct VertexBox {
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    bool any = false;

    void addBodies(KTArray* bodies, bool restartWhenEmpty) {
        if (!bodies) {
            return;
        }
        const unsigned int count = bodies->count();
        for (unsigned int i = 0; i < count; ++i) {
            auto* body = static_cast<ColliderBody*>(bodies->objectAtIndex(i));
            KTArray* vertices = body->getCalculatedVertexList();
            if (!vertices) {
                continue;
            }
            const unsigned int n = vertices->count();
            for (unsigned int v = 0; v < n; ++v) {
                auto* vertex = static_cast<KTContourVertex2*>(vertices->objectAtIndex(v));
                // The very first vertex seeds the box. With restartWhenEmpty, a box still flat in
                // x (minX == maxX, for example a single point so far) is seeded again by the first
                // vertex of the next body, so that earlier flat box is dropped.
                const bool restart = !any || (restartWhenEmpty && v == 0 && minX == maxX);
                if (restart) {
                    minX = maxX = vertex->x;
                    minY = maxY = vertex->y;
                    any = true;
                    continue;
                }
                minX = std::min(minX, vertex->x);
                minY = std::min(minY, vertex->y);
                maxX = std::max(maxX, vertex->x);
                maxY = std::max(maxY, vertex->y);
            }
        }
    }
    KTRect rect() const {
        if (!any) {
            return KTRect(0, 0, 0, 0);
        }
        return KTRect(minX, minY, maxX - minX, maxY - minY);
    }
};

} // namespace

Role::Role() {
    setScale(0.8f);
    setAnchorPoint(KTPoint(0, 0));
}

Role::~Role() = default;

void Role::playAnimation(const char* movementName, bool stopActions) {
    if (stopActions) {
        stopAllActions();
    }
    if (KTArmatureAnimation* animation = getAnimation()) {
        // The three -1 values leave the movement's timings to its armature data.
        animation->play(movementName, -1, -1, -1, 10000);
    }
}

KTRect Role::getBoneRect(const char* boneName) {
    KTBone* bone = getBone(boneName);
    if (!bone) {
        return KTRect(0, 0, 0, 0);
    }
    VertexBox box;
    // One bone's bodies are gathered without restarts, so every vertex counts from the first on.
    box.addBodies(bone->getColliderBodyList(), false);
    return box.rect();
}

KTRect Role::getHitRect() {
    KTDictionary* bones = getBoneDic();
    if (!bones) {
        return KTRect(0, 0, 0, 0);
    }
    KTBone* skipped = getBone(kPropBoneName);
    VertexBox box;
    KTDictElement* element = nullptr;
    // Bones come in dictionary order, and because of the restart rule a flat box left by earlier
    // bones can be replaced by the next bone's first body.
    KTDICT_FOREACH(bones, element) {
        auto* bone = static_cast<KTBone*>(element->getObject());
        if (bone == skipped) {
            continue;
        }
        box.addBodies(bone->getColliderBodyList(), true);
    }
    return box.rect();
}

KTRect Role::getFrontRect() {
    KTRect hit = getHitRect();
    // The box starts at the hit box's right edge: a hit box spanning x 10..50 gives a front box
    // from x 50 to 130, with the same bottom and height.
    return KTRect(hit.getMaxX(), hit.getMinY(), 80, hit.size.height);
}

int Role::checkCollision(const KTRect& a, const KTRect& b) {
    if (!a.intersectsRect(b)) {
        return 0;
    }
    // The falling test reads this role's state, not the other's: state 4 or 14 gives 1, and any
    // other overlap gives 2.
    return (state == 4 || state == 14) ? 1 : 2;
}
