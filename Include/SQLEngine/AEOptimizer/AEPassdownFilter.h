// Offers a filter to a data engine's boolean-expression handler, whole and then clause by
// clause, and leaves in the filter exactly the clauses the data engine did not take.
#ifndef VARAV_SQLENGINE_AEOPTIMIZER_AEPASSDOWNFILTER_H
#define VARAV_SQLENGINE_AEOPTIMIZER_AEPASSDOWNFILTER_H

#include "SQLEngine/AETree/Boolean/AEBooleanExpr.h"
#include "SQLEngine/DSIExt/DSIExtResultSet.h"
#include "Support/AutoPtr.h"
#include "Support/SharedPtr.h"

#include <vector>

namespace Varav
{
namespace SQLEngine
{

class AECNFWalker;
class IBooleanExprHandler;

class AEPassdownFilter
{
public:
    // Borrows the handler, which its creator deletes.
    explicit AEPassdownFilter(IBooleanExprHandler* in_handler);

    // Frees the clauses the data engine took.
    ~AEPassdownFilter();

    // The data engine's result set applying what it took (empty when it produced none). On
    // return io_filter holds what was not taken, null when all of it was. A null filter throws
    // SEInvalidArgumentException. When the handler throws, the filter is as it was.
    Support::SharedPtr<DSIExtResultSet> Passdown(Support::AutoPtr<AEBooleanExpr>& io_filter);

    // The filter was refused whole and has two clauses or more: offers them one by one and
    // removes the taken ones once a result set came back.
    Support::SharedPtr<DSIExtResultSet> PassdownClauseWise(AECNFWalker& io_walker);

    // Joins the clauses that the last Passdown took out of the filter back onto io_filter (after
    // the clauses that stayed), so that a caller whose later step fails restores the condition.
    void PutBackTakenClauses(Support::AutoPtr<AEBooleanExpr>& io_filter);

private:
    IBooleanExprHandler* m_handler;

    // What the data engine took, kept until this object ends: the clauses themselves, or the
    // detached AND nodes that hold them as their one operand.
    std::vector<AEBooleanExpr*> m_taken;

    AEPassdownFilter(const AEPassdownFilter&) = delete;
    AEPassdownFilter& operator=(const AEPassdownFilter&) = delete;
};

} // namespace SQLEngine
} // namespace Varav

#endif
