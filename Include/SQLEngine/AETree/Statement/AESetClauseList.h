// The SET list of an UPDATE: its assignments in statement order, each column at most once.
#ifndef VARAV_SQLENGINE_AETREE_STATEMENT_AESETCLAUSELIST_H
#define VARAV_SQLENGINE_AETREE_STATEMENT_AESETCLAUSELIST_H

#include "SQLEngine/AETree/AENodeListT.h"
#include "SQLEngine/AETree/Statement/AESetClause.h"

namespace Varav
{
namespace SQLEngine
{

class AESetClauseList final : public AENodeListT<AENode, AESetClause>
{
public:
    AESetClauseList() {}

    // Through the shape's own copy constructor, which clones the clauses (the shape's forwarding
    // constructor would take the list for a base argument).
    AESetClauseList(const AESetClauseList& in_other)
        : AENodeListT<AENode, AESetClause>(static_cast<const AENodeListT<AENode, AESetClause>&>(in_other))
    {
    }

    void AcceptVisitor(AENodeVisitor& in_visitor) override;
    AENode* Clone() const override { return new AESetClauseList(*this); }
    AENodeType GetNodeType() const override { return AE_NT_SET_CLAUSE_LIST; }
    Support::varav_wstring GetLogString() const override { return Support::varav_wstring("AESetClauseList"); }

    AESetClauseList* GetAsSetClauseList() override { return this; }
    const AESetClauseList* GetAsSetClauseList() const override { return this; }

    // A column assigned twice throws the SQL error "DuplicatedUpdateColumnName" (42000) with its
    // name; then every clause is validated.
    void Validate() override;
};

} // namespace SQLEngine
} // namespace Varav

#endif
