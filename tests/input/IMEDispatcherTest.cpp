/*
 * Checks the shared input-method dispatcher: which delegate holds the keyboard, who receives typed
 * text, and how keyboard notices reach every delegate. Recorder answers the dispatcher's questions
 * from its canTake and canGiveUp flags. It appends "name event" entries to an optional shared log,
 * so a test can compare the exact order of hand-overs. The tests expect a delegate to be
 * registered as soon as it is constructed and forgotten when it is destroyed, so each Recorder
 * lives on its test's stack.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kite/input/KTIMEDispatcher.h"

using namespace kite;

namespace {

// Answers as told and writes down what it is told.
class Recorder : public KTIMEDelegate {
public:
    // The log may be null; note then records nothing, which suits delegates whose order no check
    // reads.
    explicit Recorder(std::string name, std::vector<std::string>* log = nullptr)
        : name(std::move(name)), log(log) {}
    bool canTakeKeyboard() override { return canTake; }
    bool canGiveUpKeyboard() override { return canGiveUp; }
    void didTakeKeyboard() override { note("took"); }
    void didGiveUpKeyboard() override { note("gave up"); }
    // Appends exactly len bytes. The test expects zero-length and null text to be held back by the
    // dispatcher, so this never sees them.
    void insertText(const char* text, int len) override { typed.append(text, len); }
    void deleteBackward() override { ++deletes; }
    void keyboardWillShow(KTIMEKeyboardInfo&) override { note("will show"); }
    void keyboardDidShow(KTIMEKeyboardInfo&) override { note("did show"); }
    void keyboardWillHide(KTIMEKeyboardInfo&) override { note("will hide"); }
    void keyboardDidHide(KTIMEKeyboardInfo&) override { note("did hide"); }

    void note(const char* what) {
        if (log)
            log->push_back(name + " " + what);
    }

    std::string name;
    std::vector<std::string>* log;
    bool canTake = true;
    bool canGiveUp = true;
    std::string typed;
    int deletes = 0;
};

// Overrides nothing, so every answer comes from the base delegate; the test expects such a
// delegate to be refused the keyboard.
class Plain : public KTIMEDelegate {};

// One dispatcher is shared by all tests, so each test ends with the keyboard released or its
// holder destroyed.
KTIMEDispatcher* dispatcher() {
    return KTIMEDispatcher::sharedDispatcher();
}

} // namespace

TEST(IMEDispatcherTest, OneDelegateHasTheKeyboardAndGetsTheText) {
    std::vector<std::string> log;
    Recorder first("first", &log), second("second", &log);
    EXPECT_TRUE(dispatcher()->isRegistered(&first));
    EXPECT_TRUE(first.requestKeyboard());
    EXPECT_EQ(dispatcher()->getCurrentDelegate(), &first);

    dispatcher()->dispatchInsertText("ab", 2);
    // A zero length and a null pointer are both dropped, so first.typed stays "ab".
    dispatcher()->dispatchInsertText("x", 0);
    dispatcher()->dispatchInsertText(nullptr, 3);
    dispatcher()->dispatchDeleteBackward();
    EXPECT_EQ(first.typed, "ab");
    EXPECT_EQ(first.deletes, 1);
    EXPECT_EQ(second.typed, "");

    // The holder must agree to give the keyboard up.
    first.canGiveUp = false;
    // Refused because the holder will not give up; the holder keeps the keyboard.
    EXPECT_FALSE(second.requestKeyboard());
    EXPECT_EQ(dispatcher()->getCurrentDelegate(), &first);
    first.canGiveUp = true;
    second.canTake = false;
    EXPECT_FALSE(second.requestKeyboard());
    second.canTake = true;
    log.clear();
    EXPECT_TRUE(second.requestKeyboard());
    EXPECT_EQ(log, (std::vector<std::string>{"first gave up", "second took"}));

    // Asking again while holding it gives it up and takes it back.
    log.clear();
    // The holder asking again gives it up and takes it back, as the log order shows.
    EXPECT_TRUE(second.requestKeyboard());
    EXPECT_EQ(log, (std::vector<std::string>{"second gave up", "second took"}));

    // Only the holder can release, and only when it agrees.
    EXPECT_FALSE(first.releaseKeyboard());
    second.canGiveUp = false;
    EXPECT_FALSE(second.releaseKeyboard());
    second.canGiveUp = true;
    EXPECT_TRUE(second.releaseKeyboard());
    EXPECT_EQ(dispatcher()->getCurrentDelegate(), nullptr);
    dispatcher()->dispatchInsertText("c", 1);
    EXPECT_EQ(second.typed, "");
}

TEST(IMEDispatcherTest, PlainDelegatesNeverTakeTheKeyboard) {
    Plain plain;
    EXPECT_FALSE(plain.requestKeyboard());
    // A null delegate is refused.
    EXPECT_FALSE(dispatcher()->giveKeyboardTo(nullptr));
    // Not registered any more: refused.
    Recorder gone("gone");
    dispatcher()->unregisterDelegate(&gone);
    EXPECT_FALSE(gone.requestKeyboard());
    dispatcher()->registerDelegate(&gone);
}

TEST(IMEDispatcherTest, NoticesReachEveryDelegateInOrder) {
    std::vector<std::string> log;
    Recorder a("a", &log), b("b", &log);
    ASSERT_TRUE(b.requestKeyboard());
    log.clear();
    KTIMEKeyboardInfo info;
    dispatcher()->dispatchKeyboardWillShow(info);
    dispatcher()->dispatchKeyboardDidHide(info);
    // Each notice goes to every delegate in registration order, a then b, before the next notice
    // starts.
    EXPECT_EQ(log,
              (std::vector<std::string>{"a will show", "b will show", "a did hide", "b did hide"}));
    {
        // A delegate destroyed while holding the keyboard is simply forgotten.
        Recorder holder("holder");
        ASSERT_TRUE(holder.requestKeyboard());
    }
    // The destroyed holder leaves no current delegate, so the text below has nowhere to go.
    EXPECT_EQ(dispatcher()->getCurrentDelegate(), nullptr);
    dispatcher()->dispatchInsertText("x", 1);
}
