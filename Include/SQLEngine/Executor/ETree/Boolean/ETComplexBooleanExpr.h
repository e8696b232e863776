// The base of the conditions that compare one value with column 0 of the rows of a sub-query
// (quantified comparisons, IN over a sub-query). It owns the sub-query, opens it forward-only
// and keeps one request for the tested value and one for the row's value.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_BOOLEAN_ETCOMPLEXBOOLEANEXPR_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_BOOLEAN_ETCOMPLEXBOOLEANEXPR_H

#include "SQLEngine/Executor/ETree/Boolean/ETBooleanExpr.h"
#include "SQLEngine/Executor/ETree/ETBinaryExprT.h"
#include "SQLEngine/Executor/ETree/ETDataRequest.h"
#include "SQLEngine/Executor/ETree/Relational/ETRelationalExpr.h"
#include "SQLEngine/Executor/ETree/Value/ETValueExpr.h"
#include "Support/AutoPtr.h"
#include "Support/SharedPtr.h"

namespace Varav
{
namespace DSI
{
class IColumns;
}

namespace Support
{
class SqlTypeMetadata;
}

namespace SQLEngine
{

class ETComplexBooleanExpr
    : public ETBinaryExprT<ETBooleanExpr, ETValueExpr, ETRelationalExpr, Support::SharedPtr<ETValueExpr>,
                           Support::AutoPtr<ETRelationalExpr>>
{
public:
    ~ETComplexBooleanExpr() override;

    // The value, then the sub-query (forward-only); IsOpen asks the sub-query only when the
    // value is open. Both also forget the sub-query's values kept by a subclass.
    void Open() override;
    void Close() override;
    bool IsOpen() const override;
    void Reset() override;

protected:
    // Takes the sub-query over; both requests copy the one type (null: InvalidArgument), as
    // does a missing operand.
    ETComplexBooleanExpr(Support::SqlTypeMetadata* in_operandType, Support::SharedPtr<ETValueExpr> in_left,
                         Support::AutoPtr<ETRelationalExpr> in_subQuery);

    // Clears both values (NULL flag, length 0).
    void ResetCache();

    // Column 0 of the sub-query's current row into the right request.
    void FillRightData();

    // The sub-query does not depend on the outer rows: its rows stay the same from Open to
    // Close (a relational cache, possibly under a conversion), so a subclass may read them once.
    bool HasFixedRows() const { return m_hasFixedRows; }

    // The columns of fixed rows read as they are, without a conversion; null otherwise.
    DSI::IColumns* GetFixedRowsColumns() const { return m_fixedRowsColumns; }

    // Drops the sub-query's values a subclass kept; they are read again on their next use.
    virtual void ForgetRows() {}

    ETDataRequest m_leftData;
    ETDataRequest m_rightData;

private:
    bool m_hasFixedRows;
    DSI::IColumns* m_fixedRowsColumns;
};

} // namespace SQLEngine
} // namespace Varav

#endif
