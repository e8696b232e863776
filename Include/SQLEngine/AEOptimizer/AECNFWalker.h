// A cursor over the clauses of a filter: the parts reached from its root through AND nodes
// alone, numbered from 0 left to right whatever the shape of the AND tree. It edits the owner's
// filter in place when a clause is removed.
#ifndef VARAV_SQLENGINE_AEOPTIMIZER_AECNFWALKER_H
#define VARAV_SQLENGINE_AEOPTIMIZER_AECNFWALKER_H

#include "SQLEngine/AETree/Boolean/AEBooleanExpr.h"
#include "Support/AutoPtr.h"

#include <cstdint>

namespace Varav
{
namespace SQLEngine
{

class AECNFWalker
{
public:
    // Borrows the owner's filter; a null filter throws SEInvalidArgumentException. No clause is
    // current; the next clause is the leftmost one.
    explicit AECNFWalker(Support::AutoPtr<AEBooleanExpr>& io_filter);

    ~AECNFWalker() {}

    // The number of clauses of the filter (which must not be null).
    uint32_t GetClauseCount() const;

    bool HasCurClause() const { return nullptr != m_curClause; }
    bool HasMoreClauses() const { return nullptr != m_nextClause; }

    // Moves to the next clause and returns it; without one it throws
    // SEInvalidOperationException ("GetNextClause").
    AEBooleanExpr* GetNextClause();

    // Back before the first clause (no next clause when the filter is null).
    void Reset();

    // Deletes the whole filter and leaves the owner's pointer null.
    void RemoveAll();

    // Detaches the current clause from the filter and hands over a node that owns it (the
    // clause itself, or the AND that held it with the clause as its only operand). Without a
    // current clause it throws SEInvalidOperationException ("RemoveCurClause"). The next clause
    // stays where it was.
    Support::AutoPtr<AEBooleanExpr> RemoveCurClause();

    // The owner's filter that the walker edits.
    Support::AutoPtr<AEBooleanExpr>& GetFilter() { return m_filter; }

    // The first node on the path of left operands from in_node that is not an AND.
    static AEBooleanExpr* FindLeftMostClause(AEBooleanExpr* in_node);

private:
    void PrepareNextClause();

    Support::AutoPtr<AEBooleanExpr>& m_filter;
    AEBooleanExpr* m_curClause;
    AEBooleanExpr* m_nextClause;

    AECNFWalker(const AECNFWalker&) = delete;
    AECNFWalker& operator=(const AECNFWalker&) = delete;
};

} // namespace SQLEngine
} // namespace Varav

#endif
