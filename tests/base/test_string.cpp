/*
 * Tests KTString's number and bool readings, its factories, equality, ordering and copy, plus a
 * few boxed value types. Every test runs inside a pushed autorelease pool that TearDown purges.
 * Each row of the Reading table pairs an input text with its expected int, double and bool
 * readings. One loop checks all of them, with the float reading taken from the double.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "kite/base/KTAutoreleasePool.h"
#include "kite/base/KTBool.h"
#include "kite/base/KTDictionary.h"
#include "kite/base/KTDouble.h"
#include "kite/base/KTInteger.h"
#include "kite/base/KTString.h"

using namespace kite;

namespace {

class StringTest : public ::testing::Test {
protected:
    void SetUp() override { KTPoolManager::sharedPoolManager()->push(); }
    void TearDown() override { KTPoolManager::purgePoolManager(); }
};

struct Reading {
    const char* text;
    int intValue;
    double doubleValue;
    bool boolValue;
};

} // namespace

TEST_F(StringTest, NumericAndBooleanReadings) {
    // As the rows show, int and double readings parse a leading number after spaces and stop at
    // the first unusable character ("12abc" gives 12; "1e3" gives 1 as an int but 1000 as a
    // double), and give 0 when there is no number. Bool is false only for empty, "0" and exactly
    // lowercase "false", so "FALSE", "no" and "0.0" read true.
    const Reading cases[] = {
        {"", 0, 0.0, false},         {"0", 0, 0.0, false},      {"false", 0, 0.0, false},
        {"FALSE", 0, 0.0, true},     {"False", 0, 0.0, true},   {"no", 0, 0.0, true},
        {"0.0", 0, 0.0, true},       {"12abc", 12, 12.0, true}, {"abc", 0, 0.0, true},
        {"  -42", -42, -42.0, true}, {"1e3", 1, 1000.0, true},  {"+7.5x", 7, 7.5, true},
    };
    for (const Reading& c : cases) {
        KTString* s = KTString::create(c.text);
        EXPECT_EQ(s->intValue(), c.intValue) << c.text;
        EXPECT_DOUBLE_EQ(s->doubleValue(), c.doubleValue) << c.text;
        EXPECT_FLOAT_EQ(s->floatValue(), static_cast<float>(c.doubleValue)) << c.text;
        EXPECT_EQ(s->boolValue(), c.boolValue) << c.text;
    }
}

TEST_F(StringTest, CreateWithDataEndsAtFirstZeroByte) {
    const unsigned char bytes[] = {'a', 0, 'b'};
    // Three bytes are given, but reading stops at the zero byte, so only "a" is kept.
    KTString* s = KTString::createWithData(bytes, 3);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->m_string, "a");
    // A null buffer gives null, while a zero length gives an empty string.
    EXPECT_EQ(KTString::createWithData(nullptr, 3), nullptr);
    EXPECT_EQ(KTString::createWithData(bytes, 0)->length(), 0u);
}

TEST_F(StringTest, CreateWithFormatFormatsAndCutsLongOutput) {
    EXPECT_EQ(KTString::createWithFormat("%d-%s", 5, "x")->m_string, "5-x");
    std::string big(150000, 'q');
    KTString* s = KTString::createWithFormat("%s", big.c_str());
    // An output of 150000 characters is cut to 102399.
    EXPECT_EQ(s->length(), 102399u);
}

TEST_F(StringTest, EqualityCompareAndCopy) {
    KTString* a = KTString::create("same");
    KTString* b = KTString::create("same");
    EXPECT_TRUE(a->isEqual(b));
    EXPECT_FALSE(a->isEqual(KTString::create("other")));
    EXPECT_FALSE(a->isEqual(KTInteger::create(1)));
    EXPECT_FALSE(a->isEqual(nullptr));
    EXPECT_EQ(a->compare("same"), 0);
    EXPECT_LT(a->compare("samf"), 0);
    EXPECT_GT(a->compare("sam"), 0);

    // The source holds five bytes with a zero at index 2; the copy reads it as a C string and
    // keeps "ab".
    KTString* withZero = KTString::create(std::string("ab\0cd", 5));
    KTObject* copy = withZero->copy();
    EXPECT_EQ(static_cast<KTString*>(copy)->m_string, "ab"); // read up to the first zero
    // The copy belongs to the caller with a count of 1 and is not in any pool, so the test
    // releases it itself.
    EXPECT_EQ(copy->retainCount(), 1u);
    EXPECT_EQ(copy->autoreleaseCount(), 0u);
    copy->release();
}

TEST_F(StringTest, BoxedValues) {
    EXPECT_EQ(KTInteger::create(-5)->getValue(), -5);
    EXPECT_TRUE(KTBool::create(true)->getValue());
    EXPECT_FALSE(KTBool::create(false)->getValue());
    EXPECT_DOUBLE_EQ(KTDouble::create(2.5)->getValue(), 2.5);
    KTInteger* i = KTInteger::create(1);
    EXPECT_EQ(i->retainCount(), 1u);
    // create() returns a count of 1, and the object is listed once in the current pool.
    EXPECT_EQ(i->autoreleaseCount(), 1u);
}

TEST_F(StringTest, CreateWithContentsOfFileReadsWholeFileUpToFirstZero) {
    std::string path = testing::TempDir() + "kt_string_contents.bin";
    FILE* f = fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    // Sixteen bytes with a zero after "line2"; the string read from the file stops there.
    fwrite("line1\nline2\0tail", 1, 16, f);
    fclose(f);
    KTString* s = KTString::createWithContentsOfFile(path.c_str());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->m_string, "line1\nline2");
    remove(path.c_str());
    // Once the file is removed, reading it returns null, and so does loading a dictionary from a
    // missing plist path.
    EXPECT_EQ(KTString::createWithContentsOfFile(path.c_str()), nullptr);
    EXPECT_EQ(KTDictionary::createWithContentsOfFile((path + ".missing.plist").c_str()), nullptr);
}
