// A data engine's take-over of the conditions of a filter over one of its tables, or of a join
// condition over two of them: the optimizer offers the whole condition, or its clauses one at a
// time.
#ifndef VARAV_SQLENGINE_DSIEXT_IBOOLEANEXPRHANDLER_H
#define VARAV_SQLENGINE_DSIEXT_IBOOLEANEXPRHANDLER_H

#include "SQLEngine/DSIExt/DSIExtResultSet.h"
#include "Support/SharedPtr.h"

namespace Varav
{
namespace SQLEngine
{

class AEBooleanExpr;

class IBooleanExprHandler
{
public:
    virtual ~IBooleanExprHandler() {}

    // Whether the handler still accepts further clauses of the same condition.
    virtual bool CanHandleMoreClauses() = 0;

    // True when the handler takes the whole condition (or clause) over; the caller keeps the
    // expression.
    virtual bool Passdown(AEBooleanExpr* in_condition) = 0;

    // The table with every accepted condition applied, or null when nothing was taken.
    virtual Support::SharedPtr<DSIExtResultSet> GetResult() = 0;
};

} // namespace SQLEngine
} // namespace Varav

#endif
