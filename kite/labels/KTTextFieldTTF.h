#pragma once

#include <string>

#include "kite/input/KTIMEDelegate.h"
#include "kite/labels/KTLabelTTF.h"

namespace kite {

class KTTextFieldDelegate;

// Editable text: a text-rendered label that takes keyboard text while it has the keyboard, shows
// a grey placeholder while empty and can mask its input with bullets. Initialise it with the
// label's initWithString. Edits are by whole UTF-8 characters.
class KTTextFieldTTF : public KTLabelTTF, public KTIMEDelegate {
public:
    KTTextFieldTTF();
    ~KTTextFieldTTF() override;

    void draw() override;
    void setString(const char* text) override;
    const char* getString() override { return m_inputText.c_str(); }

    // Also shows / hides the platform keyboard when the dispatcher agrees.
    bool requestKeyboard() override;
    bool releaseKeyboard() override;
    virtual KTTextFieldDelegate* getDelegate() { return m_delegate; }
    virtual void setDelegate(KTTextFieldDelegate* delegate) { m_delegate = delegate; }
    // Characters, not bytes.
    virtual int getCharCount() const { return m_charCount; }
    virtual const ktColor3B& getPlaceholderColor() { return m_placeholderColor; }
    virtual void setPlaceholderColor(const ktColor3B& color) { m_placeholderColor = color; }
    virtual void setPlaceholder(const char* text);
    virtual const char* getPlaceholder() { return m_placeholder.c_str(); }
    virtual void setMaskInput(bool mask);
    virtual bool isMaskInput() { return m_maskInput; }

    bool canTakeKeyboard() override;
    bool canGiveUpKeyboard() override;
    void insertText(const char* text, int len) override;
    void deleteBackward() override;
    const char* getInputText() override { return m_inputText.c_str(); }

private:
    KTTextFieldDelegate* m_delegate = nullptr;
    int m_charCount = 0;
    std::string m_inputText;
    std::string m_placeholder;
    ktColor3B m_placeholderColor{127, 127, 127};
    bool m_maskInput = false;
};

} // namespace kite
