/*
 * Decides condition by condition whether the store evaluates a filter or join itself, and computes
 * the rows from the conditions it accepted. Passdown judges each offer by mode, join type and
 * evaluator, and remembers the accepted ones; GetResult then runs them over the candidate rows and
 * has TestStoreComputedResult copy the survivors. A condition therefore has to be offered before
 * the result is asked for. Decisions and row counts go to a shared log.
 */
#include "TestStoreConditionHandler.h"

#include "TestStoreComputedResult.h"

#include "SQLEngine/AETree/Boolean/AEBooleanExpr.h"

using namespace Varav::Support;
using namespace Varav::SQLEngine;

namespace Varav
{
namespace TestStore
{

namespace
{

const char* ConditionJoinName(AEJoinType in_type)
{
    switch (in_type)
    {
    case AE_INNER_JOIN:
        return "inner";
    case AE_LEFT_OUTER_JOIN:
        return "left";
    case AE_RIGHT_OUTER_JOIN:
        return "right";
    default:
        return "full";
    }
}

// The left table is index 0 and the right one index 1; candidate rows in GetResult use the same
// order.
std::vector<DSIExtResultSet*> ConditionTables(const SharedPtr<DSIExtResultSet>& in_left,
                                              const SharedPtr<DSIExtResultSet>& in_right)
{
    std::vector<DSIExtResultSet*> tables(1, in_left.Get());
    if (!in_right.IsNull())
    {
        tables.push_back(in_right.Get());
    }
    return tables;
}

} // namespace

TestStoreConditionHandler::TestStoreConditionHandler(TestStoreOperationHandlerFactory::Mode in_mode,
                                                     std::shared_ptr<TestStoreOfferLog> in_log,
                                                     SharedPtr<DSIExtResultSet> in_left,
                                                     SharedPtr<DSIExtResultSet> in_right,
                                                     AEJoinType in_joinType)
    : m_mode(in_mode), m_log(std::move(in_log)), m_left(in_left), m_right(in_right), m_joinType(in_joinType),
      m_evaluator(ConditionTables(in_left, in_right)), m_offers(0)
{
    m_name = IsJoin() ? std::string("join ") + ConditionJoinName(m_joinType) + " " +
                            TestStoreOperationHandlerFactory::NameOf(m_left.Get()) + " " +
                            TestStoreOperationHandlerFactory::NameOf(m_right.Get())
                      : "filter " + TestStoreOperationHandlerFactory::NameOf(m_left.Get());
}

bool TestStoreConditionHandler::CanHandleMoreClauses()
{
    return TestStoreOperationHandlerFactory::MODE_FIRST != m_mode;
}

bool TestStoreConditionHandler::Passdown(AEBooleanExpr* in_condition)
{
    ++m_offers;
    const std::string offer = m_name + " offer " + in_condition->GetLogString().GetAsUTF8();
    // MODE_THROW fails on each offer, MODE_THROW_LATER only when a filter's input is itself a
    // computed result, that is, after an earlier step has produced one.
    if ((TestStoreOperationHandlerFactory::MODE_THROW == m_mode) ||
        ((TestStoreOperationHandlerFactory::MODE_THROW_LATER == m_mode) && !IsJoin() &&
         (nullptr != dynamic_cast<TestStoreComputedResult*>(m_left.Get()))))
    {
        TestStoreOperationHandlerFactory::Fail(*m_log, offer);
    }
    bool take = (TestStoreOperationHandlerFactory::MODE_NONE != m_mode) &&
                (nullptr != TestStoreRowEvaluator::SeedOf(m_left.Get())) &&
                (!IsJoin() || (nullptr != TestStoreRowEvaluator::SeedOf(m_right.Get())));
    // GetResult keeps the unmatched rows of one side only, and a full outer join needs both.
    if (take && IsJoin() && (AE_FULL_OUTER_JOIN == m_joinType))
    {
        take = false;
    }
    // In this mode a condition with AND at its top is refused whole; other conditions go on to the
    // evaluator.
    if (take && (TestStoreOperationHandlerFactory::MODE_FIRST == m_mode) &&
        (AE_NT_AND == in_condition->GetNodeType()))
    {
        take = false;
    }
    if (take)
    {
        const bool simpleOnly = (TestStoreOperationHandlerFactory::MODE_CLAUSES == m_mode) ||
                                (TestStoreOperationHandlerFactory::MODE_THROW_LATER == m_mode);
        take = m_evaluator.CanEvaluate(in_condition, simpleOnly);
    }
    m_log->Add(offer + (take ? " -> taken" : " -> refused"));
    if (take)
    {
        // The pointer is borrowed, so the condition has to stay alive until GetResult has run.
        m_taken.push_back(in_condition);
    }
    return take;
}

SharedPtr<DSIExtResultSet> TestStoreConditionHandler::GetResult()
{
    if (m_taken.empty())
    {
        m_log->Add(m_name + " result none");
        return SharedPtr<DSIExtResultSet>();
    }
    const std::shared_ptr<const TestStoreSeedTable> leftSeed = TestStoreRowEvaluator::SeedOf(m_left.Get());
    const TestStoreSeedTable& left = *leftSeed;
    std::vector<SharedPtr<DSIExtResultSet>> sources(1, m_left);
    std::vector<std::pair<size_t, uint16_t>> columns = TestStoreComputedResult::AllColumns(left, 0);
    std::vector<std::vector<const TestStoreSeedRow*>> rows;
    auto holds = [this](const std::vector<const TestStoreSeedRow*>& in_rows)
    {
        for (AEBooleanExpr* condition : m_taken)
        {
            // The taken conditions are combined as by AND, and only 1 counts as true; any other
            // value drops the candidate.
            if (1 != m_evaluator.Evaluate(condition, in_rows))
            {
                return false;
            }
        }
        return true;
    };
    // A filter's rows are whole rows of its table: changes made through the result reach the
    // base table those rows come from.
    SharedPtr<TestStoreTable> base;
    // Declared outside the branch because rows keeps raw pointers to these rows until Build has
    // copied the values.
    std::vector<std::pair<TestStoreTableRows::Row, uint64_t>> sourceRows;
    std::vector<uint64_t> baseSlots;
    if (!IsJoin())
    {
        TestStoreComputedResult::RowsOf(m_left.Get(), base, sourceRows);
        for (const std::pair<TestStoreTableRows::Row, uint64_t>& row : sourceRows)
        {
            std::vector<const TestStoreSeedRow*> candidate(1, row.first.get());
            if (holds(candidate))
            {
                rows.push_back(candidate);
                // Pushed in step with rows, so result row i maps to baseSlots[i]. If base slots 0,
                // 1 and 2 are read and 1 fails, the list is {0, 2}.
                baseSlots.push_back(row.second);
            }
        }
    }
    else
    {
        const std::shared_ptr<const TestStoreSeedTable> rightSeed =
            TestStoreRowEvaluator::SeedOf(m_right.Get());
        const TestStoreSeedTable& right = *rightSeed;
        sources.push_back(m_right);
        const std::vector<std::pair<size_t, uint16_t>> rightColumns =
            TestStoreComputedResult::AllColumns(right, 1);
        columns.insert(columns.end(), rightColumns.begin(), rightColumns.end());
        // The outer loop runs over the side whose unmatched rows survive, which is the right one
        // only for a right outer join. An inner join loops like a left one but adds no unmatched
        // rows.
        const bool rightPreserved = (AE_RIGHT_OUTER_JOIN == m_joinType);
        const TestStoreSeedTable& outer = rightPreserved ? right : left;
        const TestStoreSeedTable& inner = rightPreserved ? left : right;
        for (const TestStoreSeedRow& outerRow : outer.rows)
        {
            bool matched = false;
            for (const TestStoreSeedRow& innerRow : inner.rows)
            {
                // Whatever the loop order, the left row comes first, because the evaluator and the
                // column pairs number the sources that way.
                std::vector<const TestStoreSeedRow*> candidate =
                    rightPreserved ? std::vector<const TestStoreSeedRow*>{&innerRow, &outerRow}
                                   : std::vector<const TestStoreSeedRow*>{&outerRow, &innerRow};
                if (holds(candidate))
                {
                    rows.push_back(candidate);
                    matched = true;
                }
            }
            // In a left join of rows 1 and 2 where only 2 finds a match, row 1 is output with a
            // null right row, which Build turns into NULLs.
            if (!matched && (AE_INNER_JOIN != m_joinType))
            {
                rows.push_back(rightPreserved ? std::vector<const TestStoreSeedRow*>{nullptr, &outerRow}
                                              : std::vector<const TestStoreSeedRow*>{&outerRow, nullptr});
            }
        }
    }
    // Drops the last output column, so the result is one column narrower than its sources.
    if (TestStoreOperationHandlerFactory::MODE_WRONG_COLUMNS == m_mode)
    {
        columns.pop_back();
    }
    m_log->Add(m_name + " result " + std::to_string(rows.size()) + " rows");
    SharedPtr<DSIExtResultSet> result = TestStoreComputedResult::Build(sources, columns, rows);
    // PassChangesTo refuses a result whose column count differs from the base table's, so the
    // shortened one is left out. The base is also null when the input's rows are not those of one
    // table.
    if (!IsJoin() && !base.IsNull() && (TestStoreOperationHandlerFactory::MODE_WRONG_COLUMNS != m_mode))
    {
        static_cast<TestStoreComputedResult*>(result.Get())->PassChangesTo(base, std::move(baseSlots));
    }
    return result;
}

} // namespace TestStore
} // namespace Varav
