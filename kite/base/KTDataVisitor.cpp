/*
 * Every typed visit forwards to visitObject. A visitor that overrides only visitObject therefore
 * still receives all eight data types. One that overrides a single overload, such as the KTString
 * one, changes how just that type is handled.
 */
#include "kite/base/KTDataVisitor.h"

#include "kite/base/KTArray.h"
#include "kite/base/KTBool.h"
#include "kite/base/KTDictionary.h"
#include "kite/base/KTDouble.h"
#include "kite/base/KTFloat.h"
#include "kite/base/KTInteger.h"
#include "kite/base/KTSet.h"
#include "kite/base/KTString.h"

namespace kite {

void KTDataVisitor::visit(const KTBool* p) {
    visitObject(p);
}
void KTDataVisitor::visit(const KTInteger* p) {
    visitObject(p);
}
void KTDataVisitor::visit(const KTFloat* p) {
    visitObject(p);
}
void KTDataVisitor::visit(const KTDouble* p) {
    visitObject(p);
}
void KTDataVisitor::visit(const KTString* p) {
    visitObject(p);
}
void KTDataVisitor::visit(const KTArray* p) {
    visitObject(p);
}
void KTDataVisitor::visit(const KTDictionary* p) {
    visitObject(p);
}
void KTDataVisitor::visit(const KTSet* p) {
    visitObject(p);
}

} // namespace kite
