/*
 * Declares a data visitor that turns each value it visits into text appended to a single buffer;
 * getResult reads the buffer back and clear empties it.
 */
#pragma once

#include <string>

#include "kite/base/KTDataVisitor.h"

namespace kite {

// Renders a value tree (boxed values, strings, arrays, dictionaries, sets) as indented text.
class KTPrettyPrinter : public KTDataVisitor {
public:
    explicit KTPrettyPrinter(int indentLevel = 0);

    virtual void clear();
    virtual std::string getResult();

    void visitObject(const KTObject* p) override;
    void visit(const KTBool* p) override;
    void visit(const KTInteger* p) override;
    void visit(const KTFloat* p) override;
    void visit(const KTDouble* p) override;
    void visit(const KTString* p) override;
    void visit(const KTArray* p) override;
    void visit(const KTDictionary* p) override;
    void visit(const KTSet* p) override;

    void setIndentLevel(int indentLevel);

private:
    // setIndentLevel keeps this in step with _indentStr: one tab per level, and none when the
    // level is zero or below.
    int _indentLevel;
    std::string _indentStr;
    std::string _result;
};

} // namespace kite
