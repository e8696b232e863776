// One assignment of an UPDATE: the target column's number and the value it receives, already
// converted to the column's type.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_STATEMENT_ETSETCLAUSE_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_STATEMENT_ETSETCLAUSE_H

#include "SQLEngine/Executor/ETree/Value/ETUnaryValueExpr.h"

#include <cstdint>

namespace Varav
{
namespace SQLEngine
{

class ETSetClause : public ETUnaryValueExpr
{
public:
    // A null value is refused (InvalidArgument).
    ETSetClause(uint16_t in_column, Support::SharedPtr<ETValueExpr> in_value);
    ~ETSetClause() override;

    void AcceptVisitor(ETNodeVisitor* in_visitor) override;
    ETNodeType GetNodeType() const override { return ET_NT_SET_CLAUSE; }
    Support::varav_wstring GetLogString() const override;

    // The value's piece; true while more of it remains.
    bool RetrieveData(ETDataRequest& io_request) override;

    uint16_t GetColumnIndex() const { return m_column; }

private:
    uint16_t m_column;
};

} // namespace SQLEngine
} // namespace Varav

#endif
