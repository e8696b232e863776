/*
 * Narrows general aggregate and grouping expressions to the two simple shapes a data source can
 * take over, a literal or a plain table column, and hands those to the simpler virtual-style
 * setters. False means the expression was not taken, whether by the shape test here or by the
 * setter called.
 */
#include "SQLEngine/DSIExt/DSIExtSimpleAggregationHandler.h"

#include "SQLEngine/AETree/Value/AELiteral.h"
#include "SQLEngine/DSIExt/DSIExtColumnRef.h"

namespace Varav
{
namespace SQLEngine
{

bool DSIExtSimpleAggregationHandler::SetAggregateFn(SEAggrFunctionID in_fnId, AEValueExpr* in_operand,
                                                    bool in_isDistinct)
{
    if (nullptr == in_operand)
    {
        return false;
    }
    // The literal test comes first and settles the matter: a literal the setter declines is not
    // tried as a column.
    if (AE_NT_LITERAL == in_operand->GetNodeType())
    {
        return SetAggregateLiteral(in_fnId, static_cast<AELiteral*>(in_operand), in_isDistinct);
    }
    DSIExtColumnRef ref;
    if (GetTableColRef(in_operand, ref))
    {
        // The setter receives just the column's index out of the reference.
        return SetAggregateColumn(in_fnId, ref.m_colIndex, in_isDistinct);
    }
    return false;
}

bool DSIExtSimpleAggregationHandler::SetCustomAggregateFn(const Support::varav_wstring& in_fnName,
                                                          AEValueExpr* in_operand, bool in_isDistinct)
{
    if (nullptr == in_operand)
    {
        return false;
    }
    if (AE_NT_LITERAL == in_operand->GetNodeType())
    {
        return SetCustomAggregateLiteral(in_fnName, static_cast<AELiteral*>(in_operand), in_isDistinct);
    }
    DSIExtColumnRef ref;
    if (GetTableColRef(in_operand, ref))
    {
        return SetCustomAggregateColumn(in_fnName, ref.m_colIndex, in_isDistinct);
    }
    return false;
}

// Unlike the aggregates, grouping has no literal form: anything but a table column is declined.
bool DSIExtSimpleAggregationHandler::SetGroupingExpr(AEValueExpr* in_groupingExpr)
{
    DSIExtColumnRef ref;
    if (GetTableColRef(in_groupingExpr, ref))
    {
        return SetGroupingColumn(ref.m_colIndex);
    }
    return false;
}

// Custom aggregates are declined by default, so a handler that knows none needs no code for them.
bool DSIExtSimpleAggregationHandler::SetCustomAggregateColumn(const Support::varav_wstring&, uint16_t, bool)
{
    return false;
}

bool DSIExtSimpleAggregationHandler::SetCustomAggregateLiteral(const Support::varav_wstring&, AELiteral*,
                                                               bool)
{
    return false;
}

} // namespace SQLEngine
} // namespace Varav
