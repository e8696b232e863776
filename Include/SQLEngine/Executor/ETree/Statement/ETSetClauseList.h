// The SET clauses of one UPDATE, in statement order.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_STATEMENT_ETSETCLAUSELIST_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_STATEMENT_ETSETCLAUSELIST_H

#include "SQLEngine/Executor/ETree/ETNodeListT.h"
#include "SQLEngine/Executor/ETree/Statement/ETSetClause.h"

#include <cstdint>

namespace Varav
{
namespace SQLEngine
{

class ETSetClauseList : public ETNodeListT<ETNode, ETSetClause>
{
public:
    ETSetClauseList() {}
    ~ETSetClauseList() override;

    void AcceptVisitor(ETNodeVisitor* in_visitor) override;
    ETNodeType GetNodeType() const override { return ET_NT_SET_CLAUSE_LIST; }
    Support::varav_wstring GetLogString() const override;

    // Every clause, in list order.
    void Open();
    void Close();

    // The clause at the position (InvalidArgument past the last).
    bool IsOpen(uint32_t in_index) const;
    bool RetrieveData(uint32_t in_index, ETDataRequest& io_request);
    uint16_t GetColumnIndex(uint32_t in_index) const;
};

} // namespace SQLEngine
} // namespace Varav

#endif
