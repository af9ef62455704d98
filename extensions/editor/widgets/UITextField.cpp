/*
 * Implements single-line text input in two layers. UICCTextField, the text node, caps input by
 * UTF-8 character count and masks it in password mode. Acting as its own delegate, it also records
 * input-method events as flags. TextField, the widget, forwards its settings to that node and asks
 * for the keyboard on a hit. Once per frame, from update, it turns the flags into listener events
 * and resizes. The two UTF-8 helpers count characters and find cut points on character boundaries.
 */
#include "extensions/editor/widgets/UITextField.h"

#include <cstring>

#include "extensions/editor/reader/ObjectFactory.h"
#include "extensions/editor/widgets/UIImageRenderer.h"
#include "kite/base/KTCreator.h"

namespace kite::ui {

// Static TInfo pairing the name "TextField" with createInstance.
static kite::extension::ObjectFactory::TInfo s_textFieldType("TextField",
                                                             &TextField::createInstance);

namespace {
// UTF-8 continuation bytes have the form 10xxxxxx; every other byte starts a character.
bool isContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}
} // namespace

// Example: the bytes a, C3, A9, b count as 3, since A9 is a continuation byte.
size_t utf8CharacterCount(const char* text, size_t len) {
    size_t count = 0;
    for (size_t i = 0; i < len; ++i) {
        if (!isContinuation(static_cast<unsigned char>(text[i])))
            ++count;
    }
    return count;
}

// Returns the offset of the lead byte that would start character maxChars + 1, or len if the text
// is shorter. Example: a, C3, A9, b with maxChars 2 returns 3, keeping the two-byte character
// whole. maxChars 0 returns 0 when the text begins with a lead byte.
size_t utf8PrefixBytes(const char* text, size_t len, size_t maxChars) {
    size_t chars = 0;
    for (size_t i = 0; i < len; ++i) {
        if (!isContinuation(static_cast<unsigned char>(text[i]))) {
            if (chars == maxChars)
                return i;
            ++chars;
        }
    }
    return len;
}

// Inner node

UICCTextField* UICCTextField::create(const char* placeholder, const char* fontName,
                                     float fontSize) {
    // The node starts empty, and a null placeholder is not set.
    return ktCreateWith<UICCTextField>([&](UICCTextField* node) {
        if (!node->initWithString("", fontName, fontSize))
            return false;
        if (placeholder)
            node->setPlaceholder(placeholder);
        return true;
    });
}

// Registers itself as delegate on entering, so the onField* overrides below receive the callbacks.
void UICCTextField::onEnter() {
    KTTextFieldTTF::onEnter();
    setDelegate(this);
}

// A newline skips the limit. With the limit on and m_maxLength 0 or less, maxChars is 0 and any
// other text is refused. Example: with limit 5 and 3 characters present, the input "abc" is cut to
// "ab". An insert refused because the field is full still refreshes the mask in password mode.
void UICCTextField::insertText(const char* text, int len) {
    if (!text || len <= 0)
        return;
    std::string input(text, static_cast<size_t>(len));
    if (input != "\n" && m_maxLengthEnabled) {
        const char* current = getString();
        size_t currentChars = utf8CharacterCount(current, std::strlen(current));
        size_t maxChars = m_maxLength > 0 ? static_cast<size_t>(m_maxLength) : 0;
        if (currentChars >= maxChars) {
            if (m_passwordEnabled)
                setPasswordText(getString());
            return;
        }
        // Only whole characters fit: a cut never splits one.
        if (currentChars + utf8CharacterCount(input.data(), input.size()) > maxChars)
            input.resize(utf8PrefixBytes(input.data(), input.size(), maxChars - currentChars));
    }
    KTTextFieldTTF::insertText(input.c_str(), static_cast<int>(input.size()));
    if (m_passwordEnabled && getCharCount() > 0)
        setPasswordText(getString());
}

// The mask is rebuilt after each deletion while text remains.
void UICCTextField::deleteBackward() {
    KTTextFieldTTF::deleteBackward();
    if (getCharCount() > 0 && m_passwordEnabled)
        setPasswordText(getString());
}

// Writes one copy of the style text per byte, so a two-byte character shows two marks. It writes
// through KTLabelTTF::setString rather than the field's own setString.
void UICCTextField::setPasswordText(const char* text) {
    std::string mask;
    const size_t length = std::strlen(text);
    for (size_t i = 0; i < length; ++i)
        mask += m_passwordStyleText;
    KTLabelTTF::setString(mask.c_str());
}

// Accepts only a single character in 33..126, printable ASCII without space; anything else keeps
// the previous style.
void UICCTextField::setPasswordStyleText(const char* styleText) {
    if (!styleText || std::strlen(styleText) > 1)
        return;
    const signed char value = static_cast<signed char>(styleText[0]);
    if (value < 33 || value > 126)
        return;
    m_passwordStyleText = styleText;
}

// Only raises the flag that TextField::update reports and clears.
bool UICCTextField::onFieldTakesKeyboard(KTTextFieldTTF* sender) {
    m_attachWithIME = true;
    return false;
}

bool UICCTextField::onFieldGivesUpKeyboard(KTTextFieldTTF* sender) {
    m_detachWithIME = true;
    return false;
}

// A lone newline returns false without raising the insert flag. Otherwise it returns true only
// when the limit is on and the count has reached m_maxLength.
bool UICCTextField::onFieldInsertText(KTTextFieldTTF* sender, const char* text, int nLen) {
    if (nLen == 1 && std::strcmp(text, "\n") == 0)
        return false;
    m_insertText = true;
    return m_maxLengthEnabled && getCharCount() >= m_maxLength;
}

bool UICCTextField::onFieldDeleteBackward(KTTextFieldTTF* sender, const char* delText, int nLen) {
    m_deleteBackward = true;
    return false;
}

// Widget

TextField* TextField::create() {
    return ktCreate<TextField>();
}

kite::KTObject* TextField::createInstance() {
    return create();
}

bool TextField::init() {
    if (!Widget::init())
        return false;
    setTouchEnabled(true);
    return true;
}

void TextField::initRenderer() {
    // Default placeholder, font and size until the setters change them.
    m_textFieldRenderer = UICCTextField::create("input words here", "Thonburi", 20);
    KTNode::addChild(m_textFieldRenderer, -1, -1);
}

std::string TextField::getDescription() const {
    return "TextField";
}

Widget* TextField::createCloneInstance() {
    return create();
}

// Schedules update so the IME flags are polled every frame.
void TextField::onEnter() {
    Widget::onEnter();
    scheduleUpdate();
}

void TextField::setTouchSize(const KTSize& size) {
    m_touchWidth = size.width;
    m_touchHeight = size.height;
}

// With m_useTouchArea set, hits use an m_touchWidth by m_touchHeight box placed by the anchor.
// Example: width 100, height 40 and anchor (0.5, 0.5) accept x in -50..50 and y in -20..20 in
// local space.
bool TextField::hitTest(const KTPoint& pt) {
    if (!m_useTouchArea)
        return Widget::hitTest(pt);
    KTPoint local = convertToNodeSpace(pt);
    KTPoint anchor = getAnchorPoint();
    float left = -m_touchWidth * anchor.x;
    float bottom = -m_touchHeight * anchor.y;
    return local.x >= left && local.x <= left + m_touchWidth && local.y >= bottom &&
           local.y <= bottom + m_touchHeight;
}

bool TextField::onTouchBegan(KTTouch* touch, KTEvent* event) {
    bool pass = Widget::onTouchBegan(touch, event);
    if (m_hitted)
        m_textFieldRenderer->requestKeyboard();
    return pass;
}

void TextField::detachKeyboard() {
    m_textFieldRenderer->releaseKeyboard();
}

// Truncates to the length limit in whole characters. In password mode the text is cleared and
// inserted again through insertText, which rebuilds the mask.
void TextField::setText(const std::string& text) {
    std::string value = text;
    if (isMaxLengthEnabled()) {
        size_t maxChars = getMaxLength() > 0 ? static_cast<size_t>(getMaxLength()) : 0;
        value.resize(utf8PrefixBytes(value.data(), value.size(), maxChars));
    }
    if (isPasswordEnabled()) {
        m_textFieldRenderer->setPasswordText(value.c_str());
        m_textFieldRenderer->setString("");
        m_textFieldRenderer->insertText(value.c_str(), static_cast<int>(value.size()));
    } else {
        m_textFieldRenderer->setString(value.c_str());
    }
    textfieldRendererScaleChangedWithSize();
}

const char* TextField::getStringValue() {
    return m_textFieldRenderer->getString();
}

void TextField::setPlaceHolder(const std::string& value) {
    m_textFieldRenderer->setPlaceholder(value.c_str());
    textfieldRendererScaleChangedWithSize();
}

const char* TextField::getPlaceHolder() {
    return m_textFieldRenderer->getPlaceholder();
}

void TextField::setFontSize(int size) {
    m_textFieldRenderer->setFontSize(static_cast<float>(size));
    textfieldRendererScaleChangedWithSize();
}

void TextField::setFontName(const std::string& name) {
    m_textFieldRenderer->setFontName(name.c_str());
    textfieldRendererScaleChangedWithSize();
}

void TextField::setTextAreaSize(const KTSize& size) {
    m_textFieldRenderer->setDimensions(size);
}

void TextField::setTextHorizontalAlignment(int alignment) {
    m_textFieldRenderer->setHorizontalAlignment(alignment);
}

void TextField::setTextVerticalAlignment(int alignment) {
    m_textFieldRenderer->setVerticalAlignment(alignment);
}

void TextField::setMaxLengthEnabled(bool enable) {
    m_textFieldRenderer->setMaxLengthEnabled(enable);
}

bool TextField::isMaxLengthEnabled() const {
    return m_textFieldRenderer->isMaxLengthEnabled();
}

// Reapplies the current text so it is cut to the new limit.
void TextField::setMaxLength(int length) {
    m_textFieldRenderer->setMaxLength(length);
    setText(getStringValue());
}

int TextField::getMaxLength() const {
    return m_textFieldRenderer->getMaxLength();
}

void TextField::setPasswordEnabled(bool enable) {
    m_textFieldRenderer->setPasswordEnabled(enable);
}

bool TextField::isPasswordEnabled() const {
    return m_textFieldRenderer->isPasswordEnabled();
}

// Keeps the raw style, with null stored as empty, for cloning. It then reapplies the text so the
// mask redraws.
void TextField::setPasswordStyleText(const char* styleText) {
    m_textFieldRenderer->setPasswordStyleText(styleText);
    m_passwordStyleText = styleText ? styleText : "";
    setText(getStringValue());
}

void TextField::addEventListenerTextField(kite::KTObject* target, SEL_TextFieldEvent selector) {
    m_textFieldEventListener = target;
    m_textFieldEventSelector = selector;
}

void TextField::notify(TextFiledEventType event) {
    if (m_textFieldEventListener && m_textFieldEventSelector)
        (m_textFieldEventListener->*m_textFieldEventSelector)(this, event);
}

// Each raised flag gives one notification, in the fixed order attach, detach, insert, delete, and
// is then cleared. Text changes also refit the renderer.
void TextField::update(float dt) {
    if (m_textFieldRenderer->getAttachWithIME()) {
        notify(TEXTFIELD_EVENT_ATTACH_WITH_IME);
        m_textFieldRenderer->setAttachWithIME(false);
    }
    if (m_textFieldRenderer->getDetachWithIME()) {
        notify(TEXTFIELD_EVENT_DETACH_WITH_IME);
        m_textFieldRenderer->setDetachWithIME(false);
    }
    if (m_textFieldRenderer->getInsertText()) {
        notify(TEXTFIELD_EVENT_INSERT_TEXT);
        m_textFieldRenderer->setInsertText(false);
        textfieldRendererScaleChangedWithSize();
    }
    if (m_textFieldRenderer->getDeleteBackward()) {
        notify(TEXTFIELD_EVENT_DELETE_BACKWARD);
        m_textFieldRenderer->setDeleteBackward(false);
        textfieldRendererScaleChangedWithSize();
    }
}

// In ignore-size mode the dimensions are cleared and the widget size comes from the text.
// Otherwise the text area takes m_size and is scaled to it.
void TextField::textfieldRendererScaleChangedWithSize() {
    if (m_ignoreSize) {
        m_textFieldRenderer->setDimensions(KTSizeZero);
        m_textFieldRenderer->setScale(1.0f);
        m_size = m_textFieldRenderer->getContentSize();
        return;
    }
    m_textFieldRenderer->setDimensions(m_size);
    scaleImageToSize(m_textFieldRenderer, m_textFieldRenderer->getContentSize(), m_size);
}

void TextField::onSizeChanged() {
    Widget::onSizeChanged();
    textfieldRendererScaleChangedWithSize();
}

void TextField::setAnchorPoint(const KTPoint& pt) {
    Widget::setAnchorPoint(pt);
    // m_textFieldRenderer stays null until initRenderer runs.
    if (m_textFieldRenderer)
        m_textFieldRenderer->setAnchorPoint(pt);
}

const KTSize& TextField::getContentSize() const {
    return m_textFieldRenderer->getContentSize();
}

KTNode* TextField::getVirtualRenderer() {
    return m_textFieldRenderer;
}

void TextField::updateTextureColor() {
    updateColorToRenderer(m_textFieldRenderer);
}

void TextField::updateTextureOpacity() {
    updateOpacityToRenderer(m_textFieldRenderer);
}

void TextField::updateTextureRGBA() {
    updateRGBAToRenderer(m_textFieldRenderer);
}

// Non-text-fields are ignored. The text is set before the limit and style setters, which reapply
// it, so it ends cut to the copied limit and masked with the copied style. Pending IME flags are
// copied so the clone reports them too.
void TextField::copySpecialProperties(Widget* widget) {
    auto* model = dynamic_cast<TextField*>(widget);
    if (!model)
        return;
    setText(model->getStringValue());
    setPlaceHolder(model->getPlaceHolder());
    setFontSize(static_cast<int>(model->m_textFieldRenderer->getFontSize()));
    setFontName(model->m_textFieldRenderer->getFontName());
    setMaxLengthEnabled(model->isMaxLengthEnabled());
    setMaxLength(model->getMaxLength());
    setPasswordEnabled(model->isPasswordEnabled());
    setPasswordStyleText(model->m_passwordStyleText.c_str());
    UICCTextField* from = model->m_textFieldRenderer;
    m_textFieldRenderer->setAttachWithIME(from->getAttachWithIME());
    m_textFieldRenderer->setDetachWithIME(from->getDetachWithIME());
    m_textFieldRenderer->setInsertText(from->getInsertText());
    m_textFieldRenderer->setDeleteBackward(from->getDeleteBackward());
}

} // namespace kite::ui
