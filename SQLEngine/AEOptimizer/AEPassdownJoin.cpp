/*
 * Replaces a join of two tables with one table that reads the data engine's joined result.
 * Passdown offers the join condition, moves the column references of both old tables to the
 * result, offers what remains of an inner join's condition as a filter on it, and puts an AESelect
 * on top for clauses still left. A later offer or check that throws has the earlier steps undone
 * by the guards. A null return means the join stays in use with its condition; otherwise the
 * caller has to put the returned node in its place.
 */
#include "SQLEngine/AEOptimizer/AEPassdownJoin.h"

#include "SQLEngine/AEOptimizer/AEPassdownConditionGuard.h"
#include "SQLEngine/AEOptimizer/AEPassdownFilter.h"
#include "SQLEngine/AEOptimizer/AEPassdownResultCheck.h"
#include "SQLEngine/AETree/Relational/AEJoin.h"
#include "SQLEngine/AETree/Relational/AESelect.h"
#include "SQLEngine/AETree/Relational/AETable.h"
#include "SQLEngine/AETree/Value/AEColumn.h"
#include "SQLEngine/DSIExt/DSIExtOperationHandlerFactory.h"
#include "SQLEngine/DSIExt/IBooleanExprHandler.h"
#include "SQLEngine/DSIExt/SEThrow.h"

#include <map>
#include <vector>

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

namespace
{

const char kPassdownJoinPath[] = "AEOptimizer/AEPassdownJoin";

// A null holder leaves the condition where it is. PassdownJoinCond relies on this: its guard only
// joins clauses back into io_condition, and the guard in Passdown then returns that condition to
// the join.
void PutBackJoinCond(AENode* in_holder, AutoPtr<AEBooleanExpr>& io_condition)
{
    if (nullptr != in_holder)
    {
        static_cast<AEJoin*>(in_holder->GetAsRelationalExpr())->SetJoinCond(std::move(io_condition));
    }
}

} // namespace

// One column reference to move from an old table to the new one.
struct AEPassdownJoin::ColumnMove
{
    AEColumn* m_column;
    AENamedRelationalExpr* m_oldRelation;
    uint16_t m_oldNumber;
    uint16_t m_newNumber;
};

// Only plans the moves, so a refusal for either table comes before a reference has changed. A new
// number must be below in_newColumnCount: with 5 columns, 4 passes and 5 is refused.
void AEPassdownJoin::ResolveColumns(AETable* in_old, const SharedPtr<DSIExtResultSet>& in_new,
                                    uint16_t in_newColumnCount, std::vector<ColumnMove>& io_moves)
{
    // Keeps the answer for each old number, so a column referenced several times is resolved once
    // and its references all get the same new number.
    std::map<uint16_t, uint16_t> resolved;
    const SharedPtr<DSIExtResultSet> oldTable = in_old->GetTable();
    for (AEColumn* column : in_old->GetReferencedColumns())
    {
        const uint16_t oldNumber = column->GetColumnNum();
        std::map<uint16_t, uint16_t>::const_iterator found = resolved.find(oldNumber);
        if (resolved.end() == found)
        {
            // ResolveColumn writes its answer into its arguments, so it gets copies; oldTable and
            // oldNumber are still needed for the next column, the map key and the undo.
            SharedPtr<DSIExtResultSet> asked = oldTable;
            uint16_t number = oldNumber;
            if (!in_new->ResolveColumn(asked, number) || (number >= in_newColumnCount))
            {
                AEPassdownResultCheck::Refuse(kPassdownJoinPath, __LINE__);
            }
            found = resolved.insert(std::make_pair(oldNumber, number)).first;
        }
        io_moves.push_back(ColumnMove{column, in_old, oldNumber, found->second});
    }
}

// Moves the planned references to the new table, and moves them back unless committed: a later
// offer that throws must not leave references to a table that is then freed.
class AEPassdownJoin::ColumnMoves
{
public:
    // The list is kept by reference for the undo, so it must outlive this object.
    ColumnMoves(std::vector<ColumnMove>& in_moves, AETable* in_new) : m_moves(in_moves), m_isDone(false)
    {
        for (const ColumnMove& move : m_moves)
        {
            move.m_column->SetNamedRelationalExpr(in_new);
            move.m_column->SetColumnNum(move.m_newNumber);
        }
    }

    ~ColumnMoves()
    {
        if (m_isDone)
        {
            return;
        }
        try
        {
            for (const ColumnMove& move : m_moves)
            {
                move.m_column->SetNamedRelationalExpr(move.m_oldRelation);
                move.m_column->SetColumnNum(move.m_oldNumber);
            }
        }
        catch (...)
        {
            // Re-pointing to a live relation does not throw; nothing to add to the exception
            // already leaving.
        }
    }

    void Commit() { m_isDone = true; }

private:
    std::vector<ColumnMove>& m_moves;
    bool m_isDone;
};

AEPassdownJoin::AEPassdownJoin(DSIExtOperationHandlerFactory* in_factory) : m_factory(in_factory)
{
    if (nullptr == m_factory)
    {
        SETHROW_INVALID_ARG_IN(kPassdownJoinPath);
    }
}

AutoPtr<AERelationalExpr> AEPassdownJoin::Passdown(AEJoin* in_join)
{
    AETable* left = AEPassdownResultCheck::GetAsTable(in_join->GetLeftOperand());
    AETable* right = AEPassdownResultCheck::GetAsTable(in_join->GetRightOperand());
    AutoPtr<IBooleanExprHandler> handler =
        m_factory->CreateJoinHandler(left->GetTable(), right->GetTable(), in_join->GetJoinType());
    if (handler.IsNull())
    {
        return AutoPtr<AERelationalExpr>();
    }

    // The locals are declared so that, when a step throws, the later offer's clauses are joined
    // back first, then the column references return to the old tables, then the join gets its
    // condition back, all while the clauses the data engine took are still alive.
    const bool isInner = (AE_INNER_JOIN == in_join->GetJoinType());
    AEPassdownFilter joinFilter(handler.Get());
    AutoPtr<AEBooleanExpr> condition;
    SharedPtr<DSIExtResultSet> result;
    AEPassdownConditionGuard joinGuard(condition, in_join, &PutBackJoinCond, &joinFilter);
    if (isInner)
    {
        result = PassdownInnerJoin(in_join, joinFilter, condition);
    }
    else
    {
        result = PassdownOuterJoin(in_join, handler.Get());
    }
    // joinGuard has not been released, so its destructor gives an inner join its condition back on
    // this return. An outer join's condition never left the join.
    if (result.IsNull())
    {
        return AutoPtr<AERelationalExpr>();
    }

    AutoPtr<AETable> table(new AETable(result));
    // This count is the limit for the resolved numbers and also the count a later filtered result
    // must have.
    const uint16_t columnCount = table->GetColumnCount();
    std::vector<ColumnMove> moves;
    ResolveColumns(left, result, columnCount, moves);
    ResolveColumns(right, result, columnCount, moves);
    ColumnMoves columnMoves(moves, table.Get());

    // Has to follow the column moves, because the remaining clauses are offered against the new
    // table and must already refer to it.
    PassdownJoinCond(condition, table.Get(), columnCount);

    columnMoves.Commit();
    joinGuard.Release();
    if (!isInner)
    {
        // The data engine applied the whole outer-join condition.
        AutoPtr<AEBooleanExpr> applied = in_join->TakeJoinCond();
    }
    // If the join offer takes a from a AND b AND c and the filter offer takes b, the AESelect
    // evaluates c. With nothing left, the table stands alone.
    if (condition.IsNull())
    {
        return AutoPtr<AERelationalExpr>(table.Detach());
    }
    return AutoPtr<AERelationalExpr>(new AESelect(std::move(table), std::move(condition)));
}

// The condition moves into the caller's variable, which joinGuard watches, so it finds its way
// back to the join if the offer throws. A null condition is refused by the filter.
SharedPtr<DSIExtResultSet> AEPassdownJoin::PassdownInnerJoin(AEJoin* in_join, AEPassdownFilter& in_joinFilter,
                                                             AutoPtr<AEBooleanExpr>& io_condition)
{
    io_condition = in_join->TakeJoinCond();
    return in_joinFilter.Passdown(io_condition);
}

SharedPtr<DSIExtResultSet> AEPassdownJoin::PassdownOuterJoin(AEJoin* in_join, IBooleanExprHandler* in_handler)
{
    // An outer join's condition is offered whole and never split.
    if (in_handler->Passdown(in_join->GetJoinCond()))
    {
        return in_handler->GetResult();
    }
    return SharedPtr<DSIExtResultSet>();
}

void AEPassdownJoin::PassdownJoinCond(AutoPtr<AEBooleanExpr>& io_condition, AETable* io_table,
                                      uint16_t in_columnCount)
{
    AutoPtr<IBooleanExprHandler> filterHandler;
    if (!io_condition.IsNull())
    {
        filterHandler = m_factory->CreateFilterHandler(io_table->GetTable());
    }
    AutoPtr<AEPassdownFilter> condFilter;
    if (!filterHandler.IsNull())
    {
        condFilter = AutoPtr<AEPassdownFilter>(new AEPassdownFilter(filterHandler.Get()));
    }
    // Declared after condFilter so that it is destroyed first, while the taken clauses are still
    // alive to be joined back.
    AEPassdownConditionGuard condGuard(io_condition, nullptr, &PutBackJoinCond, condFilter.Get());
    if (!condFilter.IsNull())
    {
        SharedPtr<DSIExtResultSet> filtered = condFilter->Passdown(io_condition);
        if (!filtered.IsNull())
        {
            // The moved references already carry numbers resolved against the joined result, so a
            // filtered result with another column count is refused before the table reads from it.
            AEPassdownResultCheck::CheckColumns(filtered, in_columnCount, kPassdownJoinPath, __LINE__);
            io_table->SetTable(filtered);
        }
    }
    // From here the taken clauses are freed with condFilter, and io_condition holds only what is
    // left, or null.
    condGuard.Release();
}

} // namespace SQLEngine
} // namespace Varav
