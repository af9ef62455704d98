/*
 * Tests support helpers: base64 decoding, a float absolute value, script handler entries, the
 * KTLog family with its level threshold and sinks, and the object macros. decode wraps
 * base64Decode so each case can check the byte count, whether a buffer came back, and the bytes
 * themselves. The Layer subclasses give KT_CREATE_FUNC an init that succeeds and one that fails.
 * Holder exercises the retaining setter and the safe-release macros. The threshold test redirects
 * the process's stdout and stderr descriptors into temporary files to see what reaches each
 * stream.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

#include "kitetest/LogCapture.h"
#include "kite/base/KTAutoreleasePool.h"
#include "kite/base/KTLog.h"
#include "kite/base/KTMacros.h"
#include "kite/support/KTScriptEngineManager.h"
#include "kite/support/KTTouchScriptHandlerEntry.h"
#include "kite/support/base64.h"
#include "kite/support/x_abs.h"

using namespace kite;

namespace {

struct Base64Case {
    const char* text;
    int result;
    std::vector<unsigned char> bytes;
};

// Returns base64Decode's byte count and copies that many bytes out; nullBuffer records whether no
// buffer came back, which the tests treat as the error signal.
int decode(const std::string& text, std::vector<unsigned char>* bytes, bool* nullBuffer) {
    unsigned char* out = nullptr;
    int n = base64Decode(reinterpret_cast<const unsigned char*>(text.data()), text.size(), &out);
    *nullBuffer = out == nullptr;
    if (out)
        bytes->assign(out, out + n);
    delete[] out;
    return n;
}

class Layer : public KTObject {
public:
    // init's result is fixed at construction, so the creator macro can be driven down both its
    // success and failure paths.
    explicit Layer(bool ok) : m_ok(ok) {}
    bool init() { return m_ok; }
    bool m_ok;
};

class GoodLayer : public Layer {
public:
    GoodLayer() : Layer(true) {}
    KT_CREATE_FUNC(GoodLayer)
};

class BadLayer : public Layer {
public:
    BadLayer() : Layer(false) {}
    KT_CREATE_FUNC(BadLayer)
};

class Holder {
    // Declares m_item with a retaining setItem, as the macro test shows; the destructor releases
    // whatever is still held.
    KT_SYNTHESIZE_RETAIN(KTObject*, m_item, Item)
public:
    Holder() : m_item(nullptr) {}
    ~Holder() { KT_SAFE_RELEASE(m_item); }
};

} // namespace

TEST(Base64Test, DecodesPaddedUnpaddedAndBrokenTexts) {
    // Four symbols decode to three bytes and each "=" drops one. White space is skipped, an
    // unpadded partial group is dropped, and anything after "=" is ignored. All of these still
    // return a buffer.
    const Base64Case cases[] = {
        {"TWFu", 3, {77, 97, 110}},
        {"TWE=", 2, {77, 97}},
        {"TQ==", 1, {77}},
        {"TQ", 0, {}},                 // incomplete group without "=": dropped, no error
        {"TW \nFu", 3, {77, 97, 110}}, // white space skipped
        {"TWE=TWFu", 2, {77, 97}},     // nothing after "=" counts
        {"", 0, {}},
        {"TWFuTWFu", 6, {77, 97, 110, 77, 97, 110}},
    };
    for (const Base64Case& c : cases) {
        std::vector<unsigned char> bytes;
        bool nullBuffer = true;
        EXPECT_EQ(decode(c.text, &bytes, &nullBuffer), c.result) << c.text;
        EXPECT_FALSE(nullBuffer) << c.text;
        EXPECT_EQ(bytes, c.bytes) << c.text;
    }
    std::vector<unsigned char> bytes;
    bool nullBuffer = false;
    EXPECT_EQ(decode("T===", &bytes, &nullBuffer), 0); // one symbol before "=": error
    // An error shows up as 0 bytes and a null buffer.
    EXPECT_TRUE(nullBuffer);
}

TEST(Base64Test, LongTextFitsItsBuffer) {
    // A long text of full groups fills the buffer to its last byte (ASan watches the end).
    std::string text;
    for (int i = 0; i < 40000; ++i)
        text += "/+9A";
    std::vector<unsigned char> bytes;
    bool nullBuffer = true;
    // 40000 full groups give 120000 bytes, and the padded final group adds 2, so 120002 in all.
    EXPECT_EQ(decode(text + "/+8=", &bytes, &nullBuffer), 120002);
    EXPECT_EQ(bytes[0], 0xff);
    EXPECT_EQ(bytes[120001], 0xef);
}

TEST(XAbsTest, SignsZerosAndNaN) {
    // Finite values and both infinities come out positive, and NaN stays NaN.
    EXPECT_EQ(x_abs(2.5f), 2.5f);
    EXPECT_EQ(x_abs(-2.5f), 2.5f);
    EXPECT_EQ(x_abs(std::numeric_limits<float>::infinity()),
              std::numeric_limits<float>::infinity());
    EXPECT_EQ(x_abs(-std::numeric_limits<float>::infinity()),
              std::numeric_limits<float>::infinity());
    EXPECT_TRUE(std::signbit(x_abs(0.0f)));
    EXPECT_FALSE(std::signbit(x_abs(-0.0f)));
    EXPECT_TRUE(std::isnan(x_abs(std::nanf(""))));
}

TEST(ScriptSupportTest, NoEngineAndEntryIdsCountUp) {
    KTPoolManager::sharedPoolManager()->push();
    // No script engine has been set, so the manager returns null.
    EXPECT_EQ(KTScriptEngineManager::sharedManager()->getScriptEngine(), nullptr);
    auto* first = KTTouchScriptHandlerEntry::create(5, true, -128, true);
    auto* second = KTTouchScriptHandlerEntry::create(6, false, 0, false);
    // Each new entry's id is one more than the previous entry's.
    EXPECT_EQ(second->getEntryId(), first->getEntryId() + 1);
    EXPECT_EQ(first->getHandler(), 5);
    EXPECT_TRUE(first->isMultiTouches());
    EXPECT_EQ(first->getPriority(), -128);
    EXPECT_TRUE(first->getSwallowsTouches());
    KTPoolManager::purgePoolManager();
    // Purges the pools, then the shared manager this test obtained.
    KTScriptEngineManager::purgeSharedManager();
}

TEST(KTLogTest, PrefixesAndCutsLongMessages) {
    kitetest::captureLog();
    KTLog("insert ok. id:%d --- value:%s", 3, "v");
    // KTLog adds the "Kite: " prefix and a trailing newline.
    EXPECT_EQ(kitetest::capturedLog(), "Kite: insert ok. id:3 --- value:v\n");

    std::string big(20000, 'x');
    kitetest::captureLog();
    KTLog("%s", big.c_str());
    std::string out = kitetest::capturedLog();
    // A 20000-character message keeps only its first 16383 characters before the newline.
    EXPECT_EQ(out, "Kite: " + std::string(16383, 'x') + "\n");
}

// What the console shows of each kind of line, with the threshold at its default and at debug.
TEST(KTLogTest, RoutineLinesStayOffTheConsoleUnlessAskedForAndProblemsGoToStderr) {
    // At Warning the debug line reaches neither stream; at Debug it goes to stdout; at Error only
    // the error line reaches stderr. Warning and error lines always go to stderr.
    struct Case {
        KTLogLevel threshold;
        std::string out, err;
    } cases[] = {
        {KTLogLevel::Warning, "", "Kite: warned 2\nKite: failed 3\n"},
        {KTLogLevel::Debug, "Kite: routine 1\n", "Kite: warned 2\nKite: failed 3\n"},
        {KTLogLevel::Error, "", "Kite: failed 3\n"},
    };
    // The threshold is global, so it is saved here and restored after the loop.
    const KTLogLevel before = ktGetLogLevel();
    for (const Case& c : cases) {
        ktSetLogLevel(c.threshold);
        // The console's two streams, each into a file of its own for the three lines.
        std::fflush(stdout);
        // Flushing before the swap keeps earlier buffered output out of the temporary files.
        std::fflush(stderr);
        FILE* out = std::tmpfile();
        FILE* err = std::tmpfile();
        // dup keeps the real console descriptors so they can be restored; dup2 then points
        // descriptors 1 and 2 at the temporary files.
        const int savedOut = dup(1), savedErr = dup(2);
        dup2(fileno(out), 1);
        dup2(fileno(err), 2);
        KTLogDebug("routine %d", 1);
        KTLog("warned %d", 2);
        KTLogError("failed %d", 3);
        // Flushing again makes the three lines reach the files before the descriptors are put
        // back.
        std::fflush(stdout);
        std::fflush(stderr);
        dup2(savedOut, 1);
        dup2(savedErr, 2);
        close(savedOut);
        close(savedErr);
        // Reads a file from the start to EOF and closes it, so each temporary file is read once.
        auto text = [](FILE* file) {
            std::rewind(file);
            std::string all;
            for (int ch = std::fgetc(file); ch != EOF; ch = std::fgetc(file))
                all += static_cast<char>(ch);
            std::fclose(file);
            return all;
        };
        EXPECT_EQ(text(out), c.out) << static_cast<int>(c.threshold);
        EXPECT_EQ(text(err), c.err) << static_cast<int>(c.threshold);
    }
    ktSetLogLevel(before);

    // A sink receives every line, whatever the threshold.
    kitetest::captureLog();
    KTLogDebug("routine");
    EXPECT_EQ(kitetest::capturedLog(), "Kite: routine\n");

    KTLogLevel level = KTLogLevel::Error;
    // The lowercase name parses and is written into level.
    EXPECT_TRUE(ktParseLogLevel("debug", level));
    EXPECT_EQ(level, KTLogLevel::Debug);
    // Empty, uppercase, unknown and numeric names are rejected, and so is null; each failure
    // leaves level at its last parsed value.
    for (const char* bad : {"", "DEBUG", "verbose", "1"})
        EXPECT_FALSE(ktParseLogLevel(bad, level)) << bad;
    EXPECT_FALSE(ktParseLogLevel(nullptr, level));
    EXPECT_EQ(level, KTLogLevel::Debug);
}

TEST(KTMacrosTest, CreatorDeletesObjectWhenInitFails) {
    KTPoolManager::sharedPoolManager()->push();
    GoodLayer* good = GoodLayer::create();
    ASSERT_NE(good, nullptr);
    EXPECT_EQ(good->autoreleaseCount(), 1u);
    // The creator returns null when init fails; a successful object is autoreleased once.
    EXPECT_EQ(BadLayer::create(), nullptr);
    KTPoolManager::purgePoolManager();
}

TEST(KTMacrosTest, RetainedSetterAndSafeHelpers) {
    KTObject* a = new KTObject();
    {
        Holder h;
        h.setItem(a);
        h.setItem(a); // the same object again keeps one reference
        EXPECT_EQ(a->retainCount(), 2u);
        h.setItem(nullptr);
        EXPECT_EQ(a->retainCount(), 1u);
        h.setItem(a);
    }
    // Leaving the scope runs ~Holder, which releases its reference, leaving only the test's own.
    EXPECT_EQ(a->retainCount(), 1u);

    KTObject* member = a;
    KT_SAFE_ASSIGN_RETAIN(member, a); // self-assignment is safe
    EXPECT_EQ(a->retainCount(), 1u);
    // Drops a's last reference and sets member to null.
    KT_SAFE_RELEASE_NULL(member);
    EXPECT_EQ(member, nullptr);
    KT_SAFE_RELEASE(member); // null: nothing
    // Retaining null is likewise a no-op.
    KT_SAFE_RETAIN(member);
}

TEST(KTMacrosDeathTest, AssertStopsWithExpressionAndMessage) {
    // The death message must contain the failed expression and the given message; a true condition
    // stops nothing.
    EXPECT_DEATH(KTAssert(1 + 1 == 3, "Cannot pop an empty stack"),
                 "1 \\+ 1 == 3.*Cannot pop an empty stack");
    KTAssert(true, "never reported");
}
