// An aggregation handler for data engines that aggregate plain columns and literals only: every
// operand is reduced to a column number of the table or a literal, anything else is declined.
#ifndef VARAV_SQLENGINE_DSIEXT_DSIEXTSIMPLEAGGREGATIONHANDLER_H
#define VARAV_SQLENGINE_DSIEXT_DSIEXTSIMPLEAGGREGATIONHANDLER_H

#include "SQLEngine/DSIExt/DSIExtAbstractAggregationHandler.h"

#include <cstdint>

namespace Varav
{
namespace SQLEngine
{

class AELiteral;

class DSIExtSimpleAggregationHandler : public DSIExtAbstractAggregationHandler
{
public:
    DSIExtSimpleAggregationHandler() {}

    ~DSIExtSimpleAggregationHandler() override {}

    // A literal operand goes to SetAggregateLiteral, a table column to SetAggregateColumn;
    // anything else is declined.
    bool SetAggregateFn(SEAggrFunctionID in_fnId, AEValueExpr* in_operand, bool in_isDistinct) override;

    // The same split into SetCustomAggregateLiteral and SetCustomAggregateColumn.
    bool SetCustomAggregateFn(const Support::varav_wstring& in_fnName, AEValueExpr* in_operand,
                              bool in_isDistinct) override;

    // A table column goes to SetGroupingColumn; anything else is declined.
    bool SetGroupingExpr(AEValueExpr* in_groupingExpr) override;

    virtual bool SetAggregateColumn(SEAggrFunctionID in_fnId, uint16_t in_column, bool in_isDistinct) = 0;

    // Declines here.
    virtual bool SetCustomAggregateColumn(const Support::varav_wstring& in_fnName, uint16_t in_column,
                                          bool in_isDistinct);

    virtual bool SetAggregateLiteral(SEAggrFunctionID in_fnId, AELiteral* in_literal, bool in_isDistinct) = 0;

    // Declines here.
    virtual bool SetCustomAggregateLiteral(const Support::varav_wstring& in_fnName, AELiteral* in_literal,
                                           bool in_isDistinct);

    virtual bool SetGroupingColumn(uint16_t in_column) = 0;
};

} // namespace SQLEngine
} // namespace Varav

#endif
