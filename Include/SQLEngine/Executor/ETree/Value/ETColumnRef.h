// A reference to one column of a relational operator of the same tree: its value is that
// column's value in the operator's current row, read in pieces as the request asks.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETCOLUMNREF_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETCOLUMNREF_H

#include "SQLEngine/Executor/ETree/Value/ETValueExpr.h"

#include <cstdint>

namespace Varav
{
namespace SQLEngine
{

class ETRelationalExpr;

class ETColumnRef : public ETValueExpr
{
public:
    // The operator is not owned and outlives the reference (it belongs to the same tree); a
    // null one is refused (InvalidArgument). The column number (from 0) is not checked here.
    // The outer-reference mark tells that the column belongs to an enclosing query.
    ETColumnRef(ETRelationalExpr* in_operator, uint16_t in_column, bool in_isOuterReference);

    ~ETColumnRef() override;

    void AcceptVisitor(ETNodeVisitor* in_visitor) override;
    ETNodeType GetNodeType() const override { return ET_NT_COLUMN_REF; }
    uint32_t GetChildCount() const override { return 0; }
    // There is none (InvalidOperation).
    ETNode* GetChild(uint32_t in_index) const override;

    // "ETColumnRef: " and the column's catalog.schema.table.column, empty parts left out; an
    // unnamed column is named by its operator's log text and its number.
    Support::varav_wstring GetLogString() const override;

    void Open() override {}
    void Close() override {}
    bool IsOpen() const override { return true; }

    // The operator's value of the column in its current row.
    bool RetrieveData(ETDataRequest& io_request) override;

    ETColumnRef* GetAsColumnRef() override { return this; }
    const ETColumnRef* GetAsColumnRef() const override { return this; }

    ETRelationalExpr* GetOperator() const { return m_operator; }
    uint16_t GetColumnNumber() const { return m_column; }
    bool IsOuterReference() const { return m_isOuterReference; }

private:
    ETRelationalExpr* m_operator;
    uint16_t m_column;
    bool m_isOuterReference;
};

} // namespace SQLEngine
} // namespace Varav

#endif
