#pragma once

namespace kite {

class KTTextFieldTTF;

// Asked by a text field before each of its steps; answering true refuses the step (for the draw:
// the delegate drew the field itself). The base answers false to all.
class KTTextFieldDelegate {
public:
    virtual ~KTTextFieldDelegate() = default;

    virtual bool onFieldTakesKeyboard(KTTextFieldTTF* sender) { return false; }
    virtual bool onFieldGivesUpKeyboard(KTTextFieldTTF* sender) { return false; }
    virtual bool onFieldInsertText(KTTextFieldTTF* sender, const char* text, int nLen) {
        return false;
    }
    virtual bool onFieldDeleteBackward(KTTextFieldTTF* sender, const char* delText, int nLen) {
        return false;
    }
    virtual bool onFieldDraw(KTTextFieldTTF* sender) { return false; }
};

} // namespace kite
