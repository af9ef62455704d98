/*
 * Double dispatch over the data classes. An acceptVisitor such as KTDictionary's or KTDouble's
 * calls visit(this), and the static type of this picks the matching overload here.
 */
#pragma once

namespace kite {

class KTObject;
class KTBool;
class KTInteger;
class KTFloat;
class KTDouble;
class KTString;
class KTArray;
class KTDictionary;
class KTSet;

// Visitor over the data classes; each visit defaults to visitObject.
class KTDataVisitor {
public:
    virtual ~KTDataVisitor() = default;

    // The one hook every visitor must supply; it gets each type whose overload is left as it is.
    virtual void visitObject(const KTObject* p) = 0;

    virtual void visit(const KTBool* p);
    virtual void visit(const KTInteger* p);
    virtual void visit(const KTFloat* p);
    virtual void visit(const KTDouble* p);
    virtual void visit(const KTString* p);
    virtual void visit(const KTArray* p);
    virtual void visit(const KTDictionary* p);
    virtual void visit(const KTSet* p);
};

} // namespace kite
