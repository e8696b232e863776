// In-place edits of an algebra tree that keep parent links and ownership straight.
#ifndef VARAV_SQLENGINE_AEMANIPULATOR_AETREEMANIPULATOR_H
#define VARAV_SQLENGINE_AEMANIPULATOR_AETREEMANIPULATOR_H

#include "SQLEngine/AETree/Value/AEValueExpr.h"
#include "Support/SharedPtr.h"

namespace Varav
{
namespace SQLEngine
{

class AETreeManipulator
{
public:
    // Puts in_new in in_old's place in its parent (a value list, a value node over one or two
    // operands, a WHEN clause's result, a CASE's operand or ELSE value, or a LIKE's match value or
    // pattern) and hands in_old back. A null argument, a value without parent, or a parent of
    // another kind throws SEInvalidArgumentException or SEInvalidOperationException and changes
    // nothing.
    static Support::SharedPtr<AEValueExpr> ReplaceValueExpr(AEValueExpr* in_old,
                                                            Support::SharedPtr<AEValueExpr> in_new);

private:
    AETreeManipulator() = delete;
};

} // namespace SQLEngine
} // namespace Varav

#endif
