// Every armature export of the generated bundle loads the way the game registers it, shows a
// picture on every bone, and plays each of its movements to the end, visibly moving.
#include "kitetest/ResourceGLTest.h"

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "extensions/editor/Armature/KTArmature.h"
#include "extensions/editor/Armature/KTBone.h"
#include "extensions/editor/Armature/animation/KTArmatureAnimation.h"
#include "extensions/editor/Armature/datas/KTDatas.h"
#include "extensions/editor/Armature/utils/KTArmatureDataManager.h"
#include "kite/base/KTDictionary.h"
#include "kite/platform/linux/KTFileUtilsLinux.h"
#include "kite/sprites/KTSpriteFrameCache.h"

using namespace kite::extension;

namespace {

// Ends only counts how movements end: COMPLETE and LOOP_COMPLETE get separate counters, and any
// other event type, such as a start, is dropped.
class Ends : public kite::KTObject {
public:
    void onMovement(KTArmature*, MovementEventType type, const char*) {
        if (type == COMPLETE)
            ++completes;
        if (type == LOOP_COMPLETE)
            ++loops;
    }
    int completes = 0;
    int loops = 0;
};

// Points the resource root at a bundle folder named by an environment variable. SetUp pushes an
// autorelease pool that TearDown pops, so objects created by create() in the test are freed before
// the caches are purged. Both ends purge the armature data manager, so registrations never carry
// from one test into the next.
class BundleArmatures : public kitetest::GLTest {
protected:
    void SetUp() override {
        kitetest::GLTest::SetUp();
        // A fatal failure in SetUp keeps gtest from running the test body, so a missing variable
        // fails the test instead of loading from an empty root.
        const char* bundle = std::getenv("SKYRUN_BUNDLE_DIR");
        ASSERT_NE(bundle, nullptr);
        // The file utilities are purged before the root is set, so the next instance is built
        // against the bundle folder.
        kite::KTFileUtils::purgeFileUtils();
        kite::KTFileUtilsLinux::setResourceRoot(std::string(bundle) + "/");
        kite::KTPoolManager::sharedPoolManager()->push();
        kite::KTConfiguration::sharedConfiguration()->gatherGPUInfo();
        KTArmatureDataManager::purge();
    }
    // TearDown undoes SetUp in reverse. It purges armatures while the pool still holds their
    // objects, then pops the pool, empties the frame, texture and shader caches, and clears the
    // root so later tests start with an empty one.
    void TearDown() override {
        KTArmatureDataManager::purge();
        kite::KTPoolManager::sharedPoolManager()->pop();
        kite::KTSpriteFrameCache::purgeSharedSpriteFrameCache();
        kite::KTTextureCache::purgeSharedTextureCache();
        kite::KTShaderCache::purgeSharedShaderCache();
        kite::KTFileUtils::purgeFileUtils();
        kite::KTFileUtilsLinux::setResourceRoot("");
    }
};

TEST_F(BundleArmatures, EveryExportLoadsAndEveryMovementPlaysToItsEnd) {
    KTArmatureDataManager* manager = KTArmatureDataManager::sharedArmatureDataManager();
    // Registered as the opening scene does: by path alone, or with the image and sheet.
    for (const char* path : {"QorvEditor/Animation/CGLayer/zuizhong.ExportJson",
                             "QorvEditor/Animation/MainMenuLayer/menu.ExportJson",
                             "QorvEditor/Animation/MainMenuLayer/zitidonghua.ExportJson",
                             "Armature/MajorRole/MajorBoy.ExportJson"})
        manager->addArmatureFileInfo(path);
    // Each base names three files, for example "Armature/pro/yanwu" gives
    // "Armature/pro/yanwu0.png", "Armature/pro/yanwu0.plist" and "Armature/pro/yanwu.ExportJson".
    const char* withSheets[] = {
        "Armature/NPC/rufa/rufa",           "Armature/pro/yanwu",
        "Armature/NPC/NPC01/NPC01",         "Armature/NPC/NPC02/NPC02",
        "Armature/NPC/NPC03/NPC03",         "Armature/NPC/heiGui/heigui",
        "Armature/NPC/jiaoSou/jiaoshou",    "Armature/NPC/yangTuo/yangtuo",
        "Armature/NPC/xiaozu/xiaozu",       "Armature/NPC/kuchalouluo/kuchalouluo",
        "Armature/SuperMan/SuperMan",       "Armature/NPC/pkz/pikazhu",
        "Armature/NPC/diaoCan/weidiaochan", "Armature/NPC/aMeng/duolameng"};
    for (const char* base : withSheets) {
        std::string b = base;
        manager->addArmatureFileInfo((b + "0.png").c_str(), (b + "0.plist").c_str(),
                                     (b + ".ExportJson").c_str());
    }

    // These are the armature names found inside the exports, not the paths, for example "jiaoshou"
    // from "Armature/NPC/jiaoSou/jiaoshou". The set is compared whole, so a missing or an extra
    // name fails and order does not matter.
    const std::set<std::string> expected = {
        "zuizhong", "menu",        "zitidonghua", "MajorBoy", "rufa",        "yanwu",
        "NPC01",    "NPC02",       "NPC03",       "heigui",   "jiaoshou",    "yangtuo",
        "xiaozu",   "kuchalouluo", "SuperMan",    "pikazhu",  "weidiaochan", "duolameng"};
    std::set<std::string> loaded;
    kite::KTDictElement* element = nullptr;
    KTDICT_FOREACH(manager->getArmatureDatas(), element) {
        loaded.insert(element->getStrKey());
    }
    EXPECT_EQ(loaded, expected);

    for (const std::string& name : expected) {
        KTArmature* armature = KTArmature::create(name.c_str());
        ASSERT_NE(armature, nullptr) << name;
        kite::KTDictElement* b = nullptr;
        KTDICT_FOREACH(armature->getBoneDic(), b) {
            EXPECT_NE(static_cast<KTBone*>(b->getObject())->getDisplayRenderNode(), nullptr)
                << name << " bone " << b->getStrKey() << " shows no picture";
        }
        // Ends is shared by every movement of this armature, so its counters are zeroed before
        // each movement plays.
        Ends ends;
        KTArmatureAnimation* animation = armature->getAnimation();
        animation->setMovementEventCallFunc(&ends, movementEvent_selector(Ends::onMovement));
        KTAnimationData* data = animation->getAnimationData();
        for (const std::string& movement : data->movementNames) {
            KTMovementData* m = data->getMovement(movement.c_str());
            ends.completes = ends.loops = 0;
            animation->play(movement.c_str());
            std::set<std::pair<int, int>> places;
            // The loop runs duration plus durationTo plus ten updates of 1/60 s, leaving a margin
            // past the blend-in and the movement itself. For a duration of 10 and a durationTo of
            // 0 that is 20 updates.
            for (int i = 0; i < m->duration + m->durationTo + 10; ++i) {
                armature->update(1 / 60.0f);
                kite::KTDictElement* e = nullptr;
                KTDICT_FOREACH(armature->getBoneDic(), e) {
                    kite::KTAffineTransform t =
                        static_cast<KTBone*>(e->getObject())->getNodeToArmatureTransform();
                    // Each entry mixes the translation, scaled by 10, with the a and b matrix
                    // entries, scaled by 100, and truncates the result. Small shifts, turns and
                    // scalings therefore give distinct pairs. For example, tx 1.23 with a 1 gives
                    // int(12.3 + 100) = 112.
                    places.insert({int(t.tx * 10 + t.a * 100), int(t.ty * 10 + t.b * 100)});
                }
            }
            // A looping movement must report at least one LOOP_COMPLETE within the window, and a
            // play-once movement exactly one COMPLETE.
            if (m->loop)
                EXPECT_GE(ends.loops, 1) << name << " " << movement;
            else
                EXPECT_EQ(ends.completes, 1) << name << " " << movement;
            // A bone that never moves adds a single fixed pair, so without motion there are at
            // most as many entries as bones. Any surplus means at least one bone changed place
            // during the movement.
            EXPECT_GT(places.size(), armature->getBoneDic()->count())
                << name << " " << movement << " does not move";
        }
    }
}

TEST_F(BundleArmatures, TheFlyingEnemyFiresFromItsGun) {
    KTArmatureDataManager::sharedArmatureDataManager()->addArmatureFileInfo(
        "Armature/NPC/kuchalouluo/kuchalouluo.ExportJson");
    KTArmature* armature = KTArmature::create("kuchalouluo");
    ASSERT_NE(armature, nullptr);
    // Shots derives from KTObject so it can serve as a frameEvent_selector target. It logs each
    // event as "bone:event".
    struct Shots : kite::KTObject {
        void onFrame(KTBone* bone, const char* name, int, int) {
            fired.push_back(bone->getName() + ":" + name);
        }
        std::vector<std::string> fired;
    } shots;
    // The callback is set before play, so no frame event of the "hit" movement is missed.
    armature->getAnimation()->setFrameEventCallFunc(&shots, frameEvent_selector(Shots::onFrame));
    armature->getAnimation()->play("hit");
    for (int i = 0; i < 40; ++i)
        armature->update(1 / 60.0f);
    // Within 40 updates, exactly one frame event named "gun" must come from the bone "gun".
    EXPECT_EQ(shots.fired, (std::vector<std::string>{"gun:gun"}));
}

} // namespace
