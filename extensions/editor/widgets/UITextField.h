/*
 * Declares the inner text node, the widget around it and the widget's event types. It also
 * declares the listener member-function pointer, its casting macro and the two UTF-8 helpers
 * shared with the widget code.
 */
#pragma once

#include "extensions/editor/widgets/UIWidget.h"
#include "kite/labels/KTTextFieldDelegate.h"
#include "kite/labels/KTTextFieldTTF.h"

namespace kite::ui {

// The editable text node of the text field: a maximum length in UTF-8 characters, a password
// mask, and flags recording what the input method did, read once per frame by the widget.
class UICCTextField : public kite::KTTextFieldTTF, public kite::KTTextFieldDelegate {
public:
    // Creates an empty field showing placeholder in the given font and size.
    static UICCTextField* create(const char* placeholder, const char* fontName, float fontSize);

    void onEnter() override;
    void insertText(const char* text, int len) override;
    void deleteBackward() override;

    bool onFieldTakesKeyboard(KTTextFieldTTF* sender) override;
    bool onFieldGivesUpKeyboard(KTTextFieldTTF* sender) override;
    bool onFieldInsertText(KTTextFieldTTF* sender, const char* text, int nLen) override;
    bool onFieldDeleteBackward(KTTextFieldTTF* sender, const char* delText, int nLen) override;

    void setPasswordText(const char* text);
    // The limit setters only store values; text already typed is not cut until
    // TextField::setMaxLength reapplies it.
    void setMaxLengthEnabled(bool enable) { m_maxLengthEnabled = enable; }
    bool isMaxLengthEnabled() const { return m_maxLengthEnabled; }
    void setMaxLength(int length) { m_maxLength = length; }
    int getMaxLength() const { return m_maxLength; }
    void setPasswordEnabled(bool enable) { m_passwordEnabled = enable; }
    bool isPasswordEnabled() const { return m_passwordEnabled; }
    // Ignores anything but one printable ASCII character other than space.
    void setPasswordStyleText(const char* styleText);
    const char* getPasswordStyleText() const { return m_passwordStyleText.c_str(); }

    // Event flags raised by the delegate callbacks; TextField::update reads each one and sets it
    // back to false.
    void setAttachWithIME(bool value) { m_attachWithIME = value; }
    bool getAttachWithIME() const { return m_attachWithIME; }
    void setDetachWithIME(bool value) { m_detachWithIME = value; }
    bool getDetachWithIME() const { return m_detachWithIME; }
    void setInsertText(bool value) { m_insertText = value; }
    bool getInsertText() const { return m_insertText; }
    void setDeleteBackward(bool value) { m_deleteBackward = value; }
    bool getDeleteBackward() const { return m_deleteBackward; }

private:
    bool m_maxLengthEnabled = false;
    // Maximum character count; 0 or less refuses all text but a newline while the limit is on.
    int m_maxLength = 0;
    bool m_passwordEnabled = false;
    // One copy is shown for each byte of a password.
    std::string m_passwordStyleText = "*";
    // Each flag stays raised until the widget's next update, so several events of one kind in a
    // frame give one notification.
    bool m_attachWithIME = false;
    bool m_detachWithIME = false;
    bool m_insertText = false;
    bool m_deleteBackward = false;
};

// Sent in this order when several happen in one frame.
enum TextFiledEventType {
    TEXTFIELD_EVENT_ATTACH_WITH_IME = 0,
    TEXTFIELD_EVENT_DETACH_WITH_IME,
    TEXTFIELD_EVENT_INSERT_TEXT,
    TEXTFIELD_EVENT_DELETE_BACKWARD,
};

// Called on the listener object with the text field and the event type.
typedef void (kite::KTObject::*SEL_TextFieldEvent)(kite::KTObject*, TextFiledEventType);
// Converts a pointer to a member of a KTObject subclass into SEL_TextFieldEvent for
// addEventListenerTextField.
#define textfieldeventselector(_SELECTOR) static_cast<kite::ui::SEL_TextFieldEvent>(&_SELECTOR)

// One line of text input; a touch on it asks for the keyboard.
class TextField : public Widget {
public:
    static TextField* create();
    static kite::KTObject* createInstance();

    bool init() override;
    void update(float dt) override;
    void onEnter() override;
    void setAnchorPoint(const KTPoint& pt) override;
    const KTSize& getContentSize() const override;
    bool hitTest(const KTPoint& pt) override;
    bool onTouchBegan(KTTouch* touch, KTEvent* event) override;
    KTNode* getVirtualRenderer() override;
    std::string getDescription() const override;

    // Gives up the keyboard that a hit on the field requested.
    virtual void detachKeyboard();

    // Cuts the text to the length limit, and masks it in password mode, before showing it.
    void setText(const std::string& text);
    const char* getStringValue();
    void setPlaceHolder(const std::string& value);
    const char* getPlaceHolder();
    void setFontSize(int size);
    void setFontName(const std::string& name);
    void setTextAreaSize(const KTSize& size);
    void setTextHorizontalAlignment(int alignment);
    void setTextVerticalAlignment(int alignment);
    void setMaxLengthEnabled(bool enable);
    bool isMaxLengthEnabled() const;
    void setMaxLength(int length);
    int getMaxLength() const;
    void setPasswordEnabled(bool enable);
    bool isPasswordEnabled() const;
    void setPasswordStyleText(const char* styleText);
    void setTouchSize(const KTSize& size);
    void addEventListenerTextField(kite::KTObject* target, SEL_TextFieldEvent selector);

    UICCTextField* getTextFieldRenderer() const { return m_textFieldRenderer; }

protected:
    void onSizeChanged() override;
    void initRenderer() override;
    void updateTextureColor() override;
    void updateTextureOpacity() override;
    void updateTextureRGBA() override;
    Widget* createCloneInstance() override;
    void copySpecialProperties(Widget* model) override;
    void textfieldRendererScaleChangedWithSize();
    void notify(TextFiledEventType event);

    UICCTextField* m_textFieldRenderer = nullptr;
    // Size of the custom hit box used while m_useTouchArea is set, placed by the anchor point.
    float m_touchWidth = 0.0f;
    float m_touchHeight = 0.0f;
    // When false, hitTest falls back to Widget::hitTest.
    bool m_useTouchArea = false;
    kite::KTObject* m_textFieldEventListener = nullptr;
    SEL_TextFieldEvent m_textFieldEventSelector = nullptr;
    // Raw style text kept for clones, even one the inner node rejected.
    std::string m_passwordStyleText;
};

// Bytes taken by the first maxChars whole UTF-8 characters of text (at most len bytes).
size_t utf8PrefixBytes(const char* text, size_t len, size_t maxChars);
// UTF-8 characters in text (bytes other than continuation bytes).
size_t utf8CharacterCount(const char* text, size_t len);

} // namespace kite::ui
