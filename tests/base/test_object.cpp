#include <gtest/gtest.h>

#include <type_traits>

#include "Probe.h"
#include "kite/base/KTArray.h"
#include "kite/base/KTAutoreleasePool.h"
#include "kite/base/KTObject.h"

using namespace kite;

namespace {

class PoolTest : public ::testing::Test {
protected:
    void SetUp() override { KTPoolManager::purgePoolManager(); }
    void TearDown() override { KTPoolManager::purgePoolManager(); }
    KTPoolManager* manager() { return KTPoolManager::sharedPoolManager(); }
};

} // namespace

TEST(KTObjectTest, NewObjectHasNextIdCountOneAndNoAutorelease) {
    KTObject* a = new KTObject();
    KTObject* b = new KTObject();
    EXPECT_EQ(b->m_objectId, a->m_objectId + 1);
    EXPECT_EQ(b->retainCount(), 1u);
    EXPECT_EQ(b->autoreleaseCount(), 0u);
    EXPECT_EQ(b->m_luaId, 0);
    a->release();
    b->release();
}

TEST(KTObjectTest, AssignmentAndCopyConstructionAreDeleted) {
    // Copying the counts would free the object twice.
    EXPECT_FALSE(std::is_copy_assignable_v<KTObject>);
    EXPECT_FALSE(std::is_copy_constructible_v<KTObject>);
    EXPECT_FALSE(std::is_copy_assignable_v<KTArray>);
    EXPECT_FALSE(std::is_copy_assignable_v<Probe>);
}

TEST(KTObjectTest, CopyOfPlainObjectIsNullAndEqualityIsIdentity) {
    KTObject* a = new KTObject();
    KTObject* b = new KTObject();
    EXPECT_EQ(a->copy(), nullptr);
    EXPECT_TRUE(a->isEqual(a));
    EXPECT_FALSE(a->isEqual(b));
    a->release();
    b->release();
}

TEST_F(PoolTest, AutoreleaseKeepsCountAndDrainDestroysOnlyUnretained) {
    int deaths = 0;
    manager()->push();
    Probe* kept = Probe::create(&deaths);
    Probe::create(&deaths);
    EXPECT_EQ(kept->retainCount(), 1u);
    EXPECT_EQ(kept->autoreleaseCount(), 1u);
    kept->retain();

    manager()->pop();
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(kept->retainCount(), 1u);
    EXPECT_EQ(kept->autoreleaseCount(), 0u);
    kept->release();
    EXPECT_EQ(deaths, 2);
}

TEST_F(PoolTest, TwiceAutoreleasedObjectIsHeldTwiceAndReleasedTwice) {
    int deaths = 0;
    auto* p = new Probe(&deaths);
    p->retain(); // two references to give away
    p->autorelease();
    p->autorelease();
    EXPECT_EQ(p->retainCount(), 2u);
    EXPECT_EQ(p->autoreleaseCount(), 2u);
    EXPECT_EQ(manager()->currentPool()->count(), 2u);
    manager()->pop();
    EXPECT_EQ(deaths, 1);
}

TEST_F(PoolTest, DrainReleasesLastAutoreleasedFirst) {
    std::vector<int> order;
    for (int i = 1; i <= 3; ++i)
        Probe::create(nullptr, &order, i);
    manager()->pop();
    EXPECT_EQ(order, (std::vector<int>{3, 2, 1}));
}

TEST_F(PoolTest, PopWithoutPoolDoesNothingAndBottomPoolStaysCurrent) {
    manager()->pop();
    EXPECT_EQ(manager()->currentPool(), nullptr);
    EXPECT_EQ(manager()->poolCount(), 0u);

    manager()->push();
    KTAutoreleasePool* bottom = manager()->currentPool();
    int deaths = 0;
    Probe::create(&deaths);
    manager()->pop();
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(manager()->currentPool(), bottom);
    EXPECT_EQ(manager()->poolCount(), 1u);
    EXPECT_EQ(bottom->count(), 0u);

    // Every further frame drains the same pool.
    Probe::create(&deaths);
    manager()->pop();
    EXPECT_EQ(deaths, 2);
    EXPECT_EQ(manager()->currentPool(), bottom);
}

TEST_F(PoolTest, EarlyPoolIsKeptBelowTheDirectorsPool) {
    // An object autoreleased before anything pushed gets a pool made for it.
    int deaths = 0;
    Probe::create(&deaths);
    KTAutoreleasePool* early = manager()->currentPool();
    ASSERT_NE(early, nullptr);
    manager()->push();
    Probe::create(&deaths);
    EXPECT_EQ(manager()->poolCount(), 2u);

    manager()->pop(); // drains and removes the upper pool
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(manager()->currentPool(), early);
    manager()->pop(); // then drains the early one
    EXPECT_EQ(deaths, 2);
    EXPECT_EQ(manager()->poolCount(), 1u);
}

TEST_F(PoolTest, ObjectDestroyedWhileInPoolIsTakenOutFirst) {
    int deaths = 0;
    auto* p = Probe::create(&deaths);
    p->autorelease(); // misuse: gives away a reference it does not have...
    p->release();     // ...so this release destroys it while the pool lists it twice
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(manager()->currentPool()->count(), 0u);
    manager()->pop(); // must not touch the destroyed object (ASan would report it)
    EXPECT_EQ(deaths, 1);
}

TEST_F(PoolTest, ObjectDestroyedWhileInLowerPoolIsTakenOutOfIt) {
    int deaths = 0;
    manager()->push();
    KTAutoreleasePool* lower = manager()->currentPool();
    auto* p = Probe::create(&deaths);
    manager()->push(); // a newer pool is now current
    p->release();      // destroyed while listed in the lower pool
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(lower->count(), 0u);
    manager()->pop();
    manager()->pop();
    EXPECT_EQ(deaths, 1);
}

TEST_F(PoolTest, PurgeDrainsEveryPoolAndNextUseStartsFresh) {
    int deaths = 0;
    manager()->push();
    Probe::create(&deaths);
    manager()->push();
    Probe::create(&deaths);
    KTPoolManager::purgePoolManager();
    EXPECT_EQ(deaths, 2);
    EXPECT_EQ(manager()->poolCount(), 0u);
    EXPECT_EQ(manager()->currentPool(), nullptr);
}

TEST_F(PoolTest, RemoveObjectTakesEntriesOutWithoutReleasing) {
    auto* p = new KTObject();
    p->retain();
    p->autorelease();
    p->autorelease();
    EXPECT_EQ(p->retainCount(), 2u);
    KTAutoreleasePool* pool = manager()->currentPool();
    EXPECT_EQ(pool->removeObject(p), 2u);
    EXPECT_EQ(pool->count(), 0u);
    EXPECT_EQ(p->retainCount(), 2u);
    p->release();
    p->release(); // the autorelease count is still 2: the destructor's look-up finds nothing and
                  // stops
}
