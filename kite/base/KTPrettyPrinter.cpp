/*
 * Builds an indented text form of a value tree by visiting each node and appending text to a
 * result string. Each container writes its opening tag on a new line and raises the indent by one
 * tab. It then renders each child with a fresh printer at that level and appends the child's
 * result, so nesting depth becomes tab depth. An object with no specific overload prints as its
 * address.
 */
#include "kite/base/KTPrettyPrinter.h"

#include <cstdio>

#include "kite/base/KTArray.h"
#include "kite/base/KTBool.h"
#include "kite/base/KTDictionary.h"
#include "kite/base/KTDouble.h"
#include "kite/base/KTFloat.h"
#include "kite/base/KTInteger.h"
#include "kite/base/KTSet.h"
#include "kite/base/KTString.h"

namespace kite {

KTPrettyPrinter::KTPrettyPrinter(int indentLevel) {
    setIndentLevel(indentLevel);
}

void KTPrettyPrinter::clear() {
    _result.clear();
}

std::string KTPrettyPrinter::getResult() {
    return _result;
}

void KTPrettyPrinter::visitObject(const KTObject* p) {
    char buf[50] = {};
    snprintf(buf, sizeof(buf), "%p", static_cast<const void*>(p));
    _result += buf;
}

void KTPrettyPrinter::visit(const KTBool* p) {
    _result += p->getValue() ? "true" : "false";
}

void KTPrettyPrinter::visit(const KTInteger* p) {
    char buf[50] = {};
    snprintf(buf, sizeof(buf), "%d", p->getValue());
    _result += buf;
}

void KTPrettyPrinter::visit(const KTFloat* p) {
    char buf[512] = {};
    snprintf(buf, sizeof(buf), "%f", p->getValue());
    _result += buf;
}

void KTPrettyPrinter::visit(const KTDouble* p) {
    char buf[512] = {};
    snprintf(buf, sizeof(buf), "%lf", p->getValue());
    _result += buf;
}

void KTPrettyPrinter::visit(const KTString* p) {
    _result += p->getCString();
}

void KTPrettyPrinter::visit(const KTArray* p) {
    _result += "\n";
    _result += _indentStr;
    _result += "<array>\n";

    // Children are indented one tab deeper. The level is restored after the loop, so the closing
    // tag lines up with the opening tag.
    setIndentLevel(_indentLevel + 1);
    KTObject* pObj = nullptr;
    int i = 0;
    char buf[50] = {};
    KTARRAY_FOREACH(p, pObj) {
        if (i > 0) {
            _result += "\n";
        }
        // The index is zero-padded to two digits; e.g. the third item at level 1 starts with one
        // tab and then "02: ".
        snprintf(buf, sizeof(buf), "%s%02d: ", _indentStr.c_str(), i);
        _result += buf;
        // Each child gets its own printer, so its text is added to this result only once it is
        // complete. A nested container's text starts with its own newline, which puts its tag
        // under the index line.
        KTPrettyPrinter v(_indentLevel);
        pObj->acceptVisitor(v);
        _result += v.getResult();
        ++i;
    }
    setIndentLevel(_indentLevel - 1);

    _result += "\n";
    _result += _indentStr;
    _result += "</array>";
}

void KTPrettyPrinter::visit(const KTDictionary* p) {
    _result += "\n";
    _result += _indentStr;
    _result += "<dict>\n";

    setIndentLevel(_indentLevel + 1);
    KTDictElement* pElement = nullptr;
    bool bFirst = true;
    // Entries come out in insertion order, one line each: the indent, the key, ": " and then the
    // value.
    KTDICT_FOREACH(p, pElement) {
        if (!bFirst) {
            _result += "\n";
        }
        _result += _indentStr;
        _result += pElement->getStrKey();
        _result += ": ";
        KTPrettyPrinter v(_indentLevel);
        pElement->getObject()->acceptVisitor(v);
        _result += v.getResult();
        bFirst = false;
    }
    setIndentLevel(_indentLevel - 1);

    _result += "\n";
    _result += _indentStr;
    _result += "</dict>";
}

void KTPrettyPrinter::visit(const KTSet* p) {
    _result += "\n";
    _result += _indentStr;
    _result += "<set>\n";

    setIndentLevel(_indentLevel + 1);
    bool bFirst = true;
    auto* pSet = const_cast<KTSet*>(p);
    for (KTSetIterator it = pSet->begin(); it != pSet->end(); ++it) {
        // Null members are skipped and add no line.
        if (!*it) {
            continue;
        }
        if (!bFirst) {
            _result += "\n";
        }
        _result += _indentStr;
        KTPrettyPrinter v(_indentLevel);
        (*it)->acceptVisitor(v);
        _result += v.getResult();
        bFirst = false;
    }
    setIndentLevel(_indentLevel - 1);

    _result += "\n";
    _result += _indentStr;
    // Unlike the array and dictionary tags, the closing set tag ends with a newline.
    _result += "</set>\n";
}

void KTPrettyPrinter::setIndentLevel(int indentLevel) {
    _indentLevel = indentLevel;
    // A negative level gives no indent rather than a negative count.
    _indentStr.assign(indentLevel > 0 ? static_cast<size_t>(indentLevel) : 0, '\t');
}

} // namespace kite
