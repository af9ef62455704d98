/*
 * Turns a text-rendered label into an editable field fed by the input-method dispatcher. Taking or
 * giving up the keyboard goes through the KTIMEDelegate base, then shows or hides the platform
 * keyboard, and the delegate can refuse either step. insertText and deleteBackward build the new
 * input and pass it to setString. setString keeps the input in m_inputText, shows it plain, masked
 * or as the placeholder, and recounts its characters. draw swaps in the placeholder colour only
 * while the input is empty.
 */
#include "kite/labels/KTTextFieldTTF.h"

#include "kite/director/KTDirector.h"
#include "kite/labels/KTTextFieldDelegate.h"
#include "kite/platform/KTEGLViewProtocol.h"

namespace kite {

namespace {

// UTF-8 continuation bytes have the form 10xxxxxx.
bool isContinuation(unsigned char c) {
    return c >= 0x80 && c <= 0xBF;
}

// Counts lead bytes only, so a two-byte character counts once.
int countCharacters(const char* text, size_t len) {
    int n = 0;
    for (size_t i = 0; i < len; ++i)
        if (!isContinuation(static_cast<unsigned char>(text[i])))
            ++n;
    return n;
}

void setKeyboardShown(bool shown) {
    // Without a director or a view nothing is shown or hidden, but the keyboard state itself has
    // still changed.
    if (KTDirector::hasSharedDirector())
        if (KTEGLViewProtocol* view = KTDirector::sharedDirector()->getOpenGLView())
            view->setIMEKeyboardState(shown);
}

} // namespace

KTTextFieldTTF::KTTextFieldTTF() = default;

KTTextFieldTTF::~KTTextFieldTTF() = default;

bool KTTextFieldTTF::requestKeyboard() {
    bool taken = KTIMEDelegate::requestKeyboard();
    if (taken)
        setKeyboardShown(true);
    return taken;
}

bool KTTextFieldTTF::releaseKeyboard() {
    bool released = KTIMEDelegate::releaseKeyboard();
    if (released)
        setKeyboardShown(false);
    return released;
}

bool KTTextFieldTTF::canTakeKeyboard() {
    return !m_delegate || !m_delegate->onFieldTakesKeyboard(this);
}

bool KTTextFieldTTF::canGiveUpKeyboard() {
    return !m_delegate || !m_delegate->onFieldGivesUpKeyboard(this);
}

void KTTextFieldTTF::insertText(const char* text, int len) {
    if (!text || len <= 0)
        return;
    std::string inserted(text, static_cast<size_t>(len));
    // Everything from the first line break on is dropped: "ab\ncd" inserts "ab", then ends the
    // editing, and "cd" is lost.
    size_t newline = inserted.find('\n');
    if (newline != std::string::npos)
        inserted.resize(newline);
    int count = static_cast<int>(inserted.size());

    if (count > 0) {
        if (m_delegate && m_delegate->onFieldInsertText(this, inserted.c_str(), count))
            return;
        // setString recounts from the whole text right after this.
        m_charCount += countCharacters(inserted.data(), inserted.size());
        std::string input = m_inputText + inserted;
        setString(input.c_str());
    }
    if (newline == std::string::npos)
        return;
    // Return ends the editing unless the delegate takes the line break.
    if (m_delegate && m_delegate->onFieldInsertText(this, "\n", 1))
        return;
    releaseKeyboard();
}

void KTTextFieldTTF::deleteBackward() {
    size_t len = m_inputText.size();
    if (len == 0)
        return;
    // One whole UTF-8 character: the last byte and the continuation bytes back to its lead.
    size_t start = len - 1;
    // For "a" followed by a two-byte character, len is 3 and start steps from 2 to 1, so two bytes
    // are deleted.
    while (start > 0 && isContinuation(static_cast<unsigned char>(m_inputText[start])))
        --start;
    int deleted = static_cast<int>(len - start);
    if (m_delegate && m_delegate->onFieldDeleteBackward(this, m_inputText.c_str() + start, deleted))
        return;
    // Deleting the only character shows the placeholder directly.
    if (start == 0) {
        m_inputText.clear();
        m_charCount = 0;
        KTLabelTTF::setString(m_placeholder.c_str());
        return;
    }
    std::string rest = m_inputText.substr(0, start);
    setString(rest.c_str());
}

void KTTextFieldTTF::setString(const char* text) {
    m_inputText = text ? text : "";
    std::string shown;
    if (m_maskInput) {
        static const char bullet[] = "\xe2\x80\xa2";
        // Masking gives one bullet per byte, not per character: a two-byte character shows two
        // bullets, at three bytes each.
        shown.reserve(m_inputText.size() * 3);
        for (size_t i = 0; i < m_inputText.size(); ++i)
            shown += bullet;
    }
    if (!m_inputText.empty())
        KTLabelTTF::setString(m_maskInput ? shown.c_str() : m_inputText.c_str());
    else
        KTLabelTTF::setString(m_placeholder.c_str());
    m_charCount = countCharacters(m_inputText.data(), m_inputText.size());
}

void KTTextFieldTTF::setPlaceholder(const char* text) {
    m_placeholder = text ? text : "";
    // While there is input, the placeholder is stored but not shown.
    if (m_inputText.empty())
        KTLabelTTF::setString(m_placeholder.c_str());
}

void KTTextFieldTTF::setMaskInput(bool mask) {
    if (mask == m_maskInput)
        return;
    m_maskInput = mask;
    // getString returns the input, not the shown text, so the same input is shown again under the
    // new mask.
    std::string input = getString();
    setString(input.c_str());
}

void KTTextFieldTTF::draw() {
    if (m_delegate && m_delegate->onFieldDraw(this))
        return;
    if (!m_inputText.empty()) {
        KTLabelTTF::draw();
        return;
    }
    // The placeholder shows in its own colour.
    ktColor3B color = getColor();
    // The previous colour is restored after drawing, so getColor keeps reporting the text colour.
    setColor(m_placeholderColor);
    KTLabelTTF::draw();
    setColor(color);
}

} // namespace kite
