/*
 * Checks the text KTPrettyPrinter builds when an object accepts it as a visitor. Scalars print as
 * their values and a plain object as its address. Arrays, dictionaries and sets print as tagged
 * blocks, indented one tab per nesting level. The print helper builds a printer at a starting
 * level, lets the object drive the visit, and returns the accumulated text.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "kite/base/KTArray.h"
#include "kite/base/KTAutoreleasePool.h"
#include "kite/base/KTBool.h"
#include "kite/base/KTDictionary.h"
#include "kite/base/KTDouble.h"
#include "kite/base/KTFloat.h"
#include "kite/base/KTInteger.h"
#include "kite/base/KTPrettyPrinter.h"
#include "kite/base/KTSet.h"
#include "kite/base/KTString.h"
#include "kite/base/KTVersion.h"

using namespace kite;

namespace {

class PrinterTest : public ::testing::Test {
protected:
    void SetUp() override { KTPoolManager::sharedPoolManager()->push(); }
    void TearDown() override { KTPoolManager::purgePoolManager(); }

    static std::string print(KTObject* o, int level = 0) {
        KTPrettyPrinter p(level);
        o->acceptVisitor(p);
        return p.getResult();
    }
};

} // namespace

TEST_F(PrinterTest, ScalarValues) {
    EXPECT_EQ(print(KTBool::create(true)), "true");
    EXPECT_EQ(print(KTBool::create(false)), "false");
    EXPECT_EQ(print(KTInteger::create(-12)), "-12");
    // Float and double values are printed with six decimal places, as %f does.
    EXPECT_EQ(print(KTFloat::create(1.5f)), "1.500000");
    EXPECT_EQ(print(KTDouble::create(0.25)), "0.250000");
    EXPECT_EQ(print(KTString::create("hi")), "hi");
    KTObject* plain = new KTObject();
    plain->autorelease();
    char addr[32];
    snprintf(addr, sizeof(addr), "%p", static_cast<void*>(plain));
    // A plain KTObject prints as its pointer in %p form.
    EXPECT_EQ(print(plain), addr);
}

TEST_F(PrinterTest, ArrayAndDictionaryLayout) {
    // Array items are numbered with two digits from 00 and indented one tab inside the tags, and
    // the block starts with a newline.
    EXPECT_EQ(print(KTArray::create(KTInteger::create(1), KTInteger::create(2), nullptr)),
              "\n<array>\n\t00: 1\n\t01: 2\n</array>");
    KTDictionary* dict = KTDictionary::create();
    dict->setObject(KTInteger::create(1), "a");
    EXPECT_EQ(print(dict), "\n<dict>\n\ta: 1\n</dict>");

    // Nested: the inner container is printed at the next level.
    KTDictionary* outer = KTDictionary::create();
    outer->setObject(KTArray::create(KTString::create("x"), nullptr), "list");
    outer->setObject(KTBool::create(true), "flag");
    // A nested container starts on a new line after its key, and its tags and items are indented
    // one tab further.
    EXPECT_EQ(print(outer),
              "\n<dict>\n\tlist: \n\t<array>\n\t\t00: x\n\t</array>\n\tflag: true\n</dict>");
    // An empty array at level 1 still emits a blank line between its indented tags.
    EXPECT_EQ(print(KTArray::create(), 1), "\n\t<array>\n\n\t</array>");
}

TEST_F(PrinterTest, SetEndsWithLineBreakAndClearEmpties) {
    KTSet* set = KTSet::create();
    set->addObject(KTInteger::create(4));
    // Unlike arrays and dictionaries, a set's block ends with a trailing newline, and its items
    // have no index.
    EXPECT_EQ(print(set), "\n<set>\n\t4\n</set>\n");

    KTPrettyPrinter p;
    KTInteger::create(3)->acceptVisitor(p);
    // clear() discards the accumulated text, so the result is empty.
    p.clear();
    EXPECT_EQ(p.getResult(), "");
    EXPECT_STREQ(kiteVersion(), "2.2.3");
}
