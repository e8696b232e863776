// The executable form of a query: it owns the root relational expression and so the whole
// tree below it.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_STATEMENT_ETQUERY_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_STATEMENT_ETQUERY_H

#include "SQLEngine/Executor/ETree/Statement/ETStatement.h"

namespace Varav
{
namespace SQLEngine
{

class ETRelationalExpr;

class ETQuery : public ETStatement
{
public:
    // Takes the root over; a null root is refused (InvalidArgument).
    explicit ETQuery(Support::AutoPtr<ETRelationalExpr> in_root);

    ~ETQuery() override;

    void AcceptVisitor(ETNodeVisitor* in_visitor) override;
    ETNodeType GetNodeType() const override { return ET_NT_QUERY; }
    Support::varav_wstring GetLogString() const override;

    // Index 0 is the root (InvalidArgument otherwise).
    ETNode* GetChild(uint32_t in_index) const override;

    ETQuery* GetAsQuery() override { return this; }

    ETRelationalExpr* GetRelationalExpr() const { return m_root.Get(); }

private:
    Support::AutoPtr<ETRelationalExpr> m_root;
};

} // namespace SQLEngine
} // namespace Varav

#endif
