/*
 * Lets the data engine evaluate conditions and query operations in place of the tree's own nodes.
 * A searched delete or update has its condition offered as a filter on its target table, which
 * then reads the filtered result. A query's operand goes to AEQueryOpHandler and is swapped for
 * the replacement, if there is one. Other statement types are left as they are. When the data
 * engine takes a whole condition, AEBooleanTrue stands in for it, so that the statement still has
 * a condition node.
 */
#include "SQLEngine/AEOptimizer/AEPassdownOpOptimizer.h"

#include "SQLEngine/AEOptimizer/AEPassdownConditionGuard.h"
#include "SQLEngine/AEOptimizer/AEPassdownFilter.h"
#include "SQLEngine/AEOptimizer/AEPassdownResultCheck.h"
#include "SQLEngine/AEOptimizer/AEQueryOpHandler.h"
#include "SQLEngine/AETree/Boolean/AEBooleanTrue.h"
#include "SQLEngine/AETree/Relational/AETable.h"
#include "SQLEngine/AETree/Statement/AEQuery.h"
#include "SQLEngine/AETree/Statement/AESearchedDelete.h"
#include "SQLEngine/AETree/Statement/AESearchedUpdate.h"
#include "SQLEngine/DSIExt/DSIExtOperationHandlerFactory.h"
#include "SQLEngine/DSIExt/IBooleanExprHandler.h"
#include "SQLEngine/DSIExt/SEThrow.h"

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

namespace
{

const char kPassdownOpOptimizerPath[] = "AEOptimizer/AEPassdownOpOptimizer";

// Used by the guard when a step throws and by DoPassdown as its normal last step, so both ways out
// restore the condition alike.
void PutBackDeleteCondition(AENode* in_holder, AutoPtr<AEBooleanExpr>& io_condition)
{
    in_holder->GetAsStatement()->GetAsSearchedDelete()->SetRightOperand(io_condition);
}

void PutBackUpdateCondition(AENode* in_holder, AutoPtr<AEBooleanExpr>& io_condition)
{
    in_holder->GetAsStatement()->GetAsSearchedUpdate()->SetOperand3(io_condition);
}

} // namespace

AEPassdownOpOptimizer::AEPassdownOpOptimizer(DSIExtOperationHandlerFactory* in_factory)
    : m_factory(in_factory)
{
    if (nullptr == m_factory)
    {
        SETHROW_INVALID_ARG_IN(kPassdownOpOptimizerPath);
    }
}

AEPassdownOpOptimizer::~AEPassdownOpOptimizer() {}

void AEPassdownOpOptimizer::Optimize(AEStatement* in_statement)
{
    if (nullptr == in_statement)
    {
        SETHROW_INVALID_ARG_IN(kPassdownOpOptimizerPath);
    }
    switch (in_statement->GetNodeType())
    {
    case AE_NT_SEARCHED_DELETE:
        // The condition is child 1 of a delete but child 2 of an update, so its type is read here,
        // where the statement kind is known.
        DoPassdown(in_statement->GetAsSearchedDelete(), in_statement->GetChild(1)->GetNodeType(),
                   AE_NT_SEARCHED_DELETE);
        break;
    case AE_NT_SEARCHED_UPDATE:
        DoPassdown(in_statement->GetAsSearchedUpdate(), in_statement->GetChild(2)->GetNodeType(),
                   AE_NT_SEARCHED_UPDATE);
        break;
    case AE_NT_QUERY:
        DoPassdown(in_statement->GetAsQuery());
        break;
    default:
        break;
    }
}

void AEPassdownOpOptimizer::DoPassdown(AERowCountStatement* in_statement, AENodeType in_conditionType,
                                       AENodeType in_statementType)
{
    // A TRUE condition has nothing to offer. This also ends a repeated run early once a previous
    // one has replaced a fully taken condition with TRUE.
    if (AE_NT_BOOLEAN_TRUE == in_conditionType)
    {
        return;
    }
    const bool isDelete = (AE_NT_SEARCHED_DELETE == in_statementType);
    AETable* table = AEPassdownResultCheck::GetAsTable(in_statement->GetChild(0)->GetAsRelationalExpr());
    AutoPtr<IBooleanExprHandler> handler = m_factory->CreateFilterHandler(table->GetTable());
    if (handler.IsNull())
    {
        return;
    }
    AEPassdownFilter filter(handler.Get());
    AutoPtr<AEBooleanExpr> condition = isDelete ? in_statement->GetAsSearchedDelete()->TakeRightOperand()
                                                : in_statement->GetAsSearchedUpdate()->TakeOperand3();
    // A statement without parameters is optimized once and run again: whatever a handler does,
    // the statement keeps its condition.
    AEPassdownConditionGuard guard(condition, in_statement,
                                   isDelete ? &PutBackDeleteCondition : &PutBackUpdateCondition, &filter);
    SharedPtr<DSIExtResultSet> result = filter.Passdown(condition);
    if (!result.IsNull())
    {
        // Unlike in a join, column references are not renumbered here, so the filtered result must
        // have as many columns as the table it replaces.
        AEPassdownResultCheck::CheckColumns(result, table->GetColumnCount(), kPassdownOpOptimizerPath,
                                            __LINE__);
        // The TRUE node is created before the table is switched: if that throws, the guard joins
        // the taken clauses back while the table still reads its old result.
        if (condition.IsNull())
        {
            condition = AutoPtr<AEBooleanExpr>(new AEBooleanTrue());
        }
        table->SetTable(result);
    }
    // Without the release, the guard's destructor would join the taken clauses back after a
    // successful passdown. Released, they are freed with the filter.
    guard.Release();
    if (isDelete)
    {
        PutBackDeleteCondition(in_statement, condition);
    }
    else
    {
        PutBackUpdateCondition(in_statement, condition);
    }
}

void AEPassdownOpOptimizer::DoPassdown(AEQuery* in_query)
{
    AutoPtr<AEQueryOperation> replacement = AEQueryOpHandler(m_factory).Passdown(in_query->GetOperand());
    if (replacement.IsNull())
    {
        return;
    }
    // The old operand is held until the function returns, so it is freed only after the
    // replacement is in place.
    AutoPtr<AEQueryOperation> old = in_query->TakeOperand();
    in_query->SetOperand(replacement);
}

} // namespace SQLEngine
} // namespace Varav
