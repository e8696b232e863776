// Evaluates, over rows of the store's tables, the conditions that the store's operation handlers
// take: comparisons of integer columns with each other or with integer literals, equality and
// inequality of variable-length character columns (case-sensitive) with each other (both narrow or
// both wide) or with character literals, IS NULL, and AND, OR and NOT over those (three-valued).
// Anything else (parameters, expressions, outer references, other types, a narrow column with a
// wide one) it cannot compute, and the handlers refuse it.
#ifndef VARAV_TESTS_TESTSTORE_TESTSTOREROWEVALUATOR_H
#define VARAV_TESTS_TESTSTORE_TESTSTOREROWEVALUATOR_H

#include "TestStoreKeyOrder.h"
#include "TestStoreSeed.h"

#include "SQLEngine/DSIExt/DSIExtResultSet.h"
#include "Support/SharedPtr.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Varav
{
namespace SQLEngine
{
class AEBooleanExpr;
class AEValueExpr;
} // namespace SQLEngine

namespace TestStore
{

class TestStoreRowEvaluator
{
public:
    // The result sets whose columns a condition may read, each a store table.
    explicit TestStoreRowEvaluator(std::vector<SQLEngine::DSIExtResultSet*> in_tables);

    // The seed table behind a result set, for as long as the caller holds it; null when it is
    // not one of the store's.
    static std::shared_ptr<const TestStoreSeedTable> SeedOf(SQLEngine::DSIExtResultSet* in_table);

    // Whether the condition can be computed here; with in_simpleOnly, only a single comparison of
    // a column with a literal.
    bool CanEvaluate(SQLEngine::AEBooleanExpr* in_condition, bool in_simpleOnly) const;

    // 1 true, 0 false, -1 unknown, for one row of each table (a null row reads as NULLs).
    int Evaluate(SQLEngine::AEBooleanExpr* in_condition,
                 const std::vector<const TestStoreSeedRow*>& in_rows) const;

    // The table index and column of a column reference of one of the tables; false otherwise.
    bool FindColumn(SQLEngine::AEValueExpr* in_value, size_t& out_table, uint16_t& out_column) const;

    // Orders two values of one column: negative, 0 or positive; NULL first. Text compares as the
    // engine compares it, trailing blanks ignored.
    static int CompareValues(const Support::SqlData* in_left, const Support::SqlData* in_right,
                             const TestStoreSeedColumn& in_column);

    // The rows, of in_table's columns, that equal no row before them in every column, in their
    // order. Values are equal as the engine finds them equal: NULL to NULL, text under the
    // column's collation (case-blind for COLLATE NOCASE) without trailing blanks, 0.0 to -0.0 and
    // NaN to NaN. Sorts once: no pairwise comparison of all rows.
    static std::vector<const TestStoreSeedRow*>
    DistinctRows(const std::vector<const TestStoreSeedRow*>& in_rows, const TestStoreSeedTable& in_table);

    // Whether the column's values can be compared here.
    static bool IsComparableColumn(const TestStoreSeedColumn& in_column);

private:
    // The value as an index order reads it (null bytes for NULL).
    static TestStoreKeyOrder::Value ValueOf(const Support::SqlData* in_value);

    bool IsComparableOperand(SQLEngine::AEValueExpr* in_value, int& io_kind) const;

    std::vector<SQLEngine::DSIExtResultSet*> m_tables;
    std::vector<std::shared_ptr<const TestStoreSeedTable>> m_seeds;
};

} // namespace TestStore
} // namespace Varav

#endif
