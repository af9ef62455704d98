#include <gtest/gtest.h>

#include <type_traits>

#include "kite/base/KTArray.h"
#include "kite/base/KTAutoreleasePool.h"
#include "kite/base/KTObject.h"

using namespace kite;

namespace {

// Counts destructions so tests can see when the last reference went.
class Probe : public KTObject {
public:
    explicit Probe(int* deaths) : m_pDeaths(deaths) {}
    ~Probe() override { ++*m_pDeaths; }
    static Probe* create(int* deaths)
    {
        auto* p = new Probe(deaths);
        p->autorelease();
        return p;
    }

private:
    int* m_pDeaths;
};

class PoolTest : public ::testing::Test {
protected:
    void SetUp() override { KTPoolManager::purgePoolManager(); }
    void TearDown() override { KTPoolManager::purgePoolManager(); }
};

}  // namespace

TEST(KTObjectTest, NewObjectHasNextIdCountOneAndNoAutorelease)
{
    KTObject* a = new KTObject();
    KTObject* b = new KTObject();
    EXPECT_EQ(b->m_uID, a->m_uID + 1);
    EXPECT_EQ(b->retainCount(), 1u);
    EXPECT_EQ(b->autoreleaseCount(), 0u);
    EXPECT_EQ(b->m_nLuaID, 0);
    a->release();
    b->release();
}

TEST(KTObjectTest, AssignmentAndCopyConstructionAreDeleted)
{
    // Copying the counts would free the object twice.
    EXPECT_FALSE(std::is_copy_assignable_v<KTObject>);
    EXPECT_FALSE(std::is_copy_constructible_v<KTObject>);
    EXPECT_FALSE(std::is_copy_assignable_v<KTArray>);
}

TEST(KTObjectTest, CopyOfPlainObjectIsNullAndEqualityIsIdentity)
{
    KTObject* a = new KTObject();
    KTObject* b = new KTObject();
    EXPECT_EQ(a->copy(), nullptr);
    EXPECT_TRUE(a->isEqual(a));
    EXPECT_FALSE(a->isEqual(b));
    a->release();
    b->release();
}

TEST_F(PoolTest, AutoreleaseKeepsCountAndDrainDestroysUnretained)
{
    int deaths = 0;
    Probe* kept = Probe::create(&deaths);
    Probe* dropped = Probe::create(&deaths);
    EXPECT_EQ(kept->retainCount(), 1u);
    EXPECT_EQ(kept->autoreleaseCount(), 1u);
    kept->retain();

    KTPoolManager::sharedPoolManager()->pop();
    EXPECT_EQ(deaths, 1);
    (void)dropped;
    EXPECT_EQ(kept->retainCount(), 1u);
    EXPECT_EQ(kept->autoreleaseCount(), 0u);
    kept->release();
    EXPECT_EQ(deaths, 2);
}
