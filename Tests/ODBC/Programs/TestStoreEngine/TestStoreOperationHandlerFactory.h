// The store's operation handlers, for tests of the optimizer's pass-down. The engine setting
// "engine.operations" chooses how they answer:
//   indexes      (no setting) take only a sort that one of the table's indexes delivers in order
//                (TestStoreIndexOrderedResult), and a TOP of an integer literal over such a sort;
//                everything else is left to the engine
//   off          offer no handlers at all
//   all          take every offer the store can compute (filters, inner, left and right joins of
//                the conditions TestStoreRowEvaluator evaluates; projections of plain columns; sorts
//                on comparable columns; TOP n of an integer literal; DISTINCT; UNION [ALL] of
//                tables with the same column types); everything else is refused
//   none         refuse every offer
//   clauses      take only single "column op literal" comparisons (so a condition is taken
//                clause by clause, in part)
//   first        filters: say after the first clause that no more clauses can be handled
//   fewersorts   sorts: honour one sort specification fewer than asked
//   notop        as all, but every TOP is refused
//   throw        every offer throws
//   throwlater   as clauses, but a filter offered over a result the store computed throws (a
//                join's left-over condition, for instance)
//   noresult     a sort whose specifications were all honoured gives no result set
//   wrongcolumns every result set has one column fewer than the offered operation
// Every handler made and every offer with its answer is written to the offer log (with indexes
// only, just the offers of sorts and of their projections and TOPs).
#ifndef VARAV_TESTS_TESTSTORE_TESTSTOREOPERATIONHANDLERFACTORY_H
#define VARAV_TESTS_TESTSTORE_TESTSTOREOPERATIONHANDLERFACTORY_H

#include "TestStoreOfferLog.h"
#include "TestStoreSwitches.h"

#include "SQLEngine/DSIExt/DSIExtOperationHandlerFactory.h"

#include <sqlext.h>

#include <memory>
#include <string>

namespace Varav
{
namespace TestStore
{

class TestStoreOperationHandlerFactory : public SQLEngine::DSIExtOperationHandlerFactory
{
public:
    enum Mode
    {
        MODE_INDEXES,
        MODE_ALL,
        MODE_NONE,
        MODE_CLAUSES,
        MODE_FIRST,
        MODE_FEWER_SORTS,
        MODE_NO_TOP,
        MODE_THROW,
        MODE_THROW_LATER,
        MODE_NO_RESULT,
        MODE_WRONG_COLUMNS
    };

    // The mode a setting's value names; false for an unknown value.
    static bool ParseMode(const std::string& in_value, Mode& out_mode);

    // in_nullCollation is the connection's SQL_NULL_COLLATION code, which places the NULL keys of
    // a sort; in_switches are the store's (may be empty).
    TestStoreOperationHandlerFactory(Mode in_mode, std::shared_ptr<TestStoreOfferLog> in_log,
                                     uint32_t in_nullCollation = SQL_NC_LOW,
                                     TestStoreSwitches in_switches = TestStoreSwitches());

    Support::AutoPtr<SQLEngine::IAggregationHandler>
    CreateAggregationHandler(Support::SharedPtr<SQLEngine::DSIExtResultSet> in_table) override;
    Support::AutoPtr<SQLEngine::IBooleanExprHandler>
    CreateFilterHandler(Support::SharedPtr<SQLEngine::DSIExtResultSet> in_table) override;
    Support::AutoPtr<SQLEngine::IBooleanExprHandler>
    CreateJoinHandler(Support::SharedPtr<SQLEngine::DSIExtResultSet> in_leftTable,
                      Support::SharedPtr<SQLEngine::DSIExtResultSet> in_rightTable,
                      SQLEngine::AEJoinType in_joinType) override;
    Support::AutoPtr<SQLEngine::IUnionHandler> CreateUnionHandler() override;
    Support::AutoPtr<SQLEngine::IProjectionHandler>
    CreateProjectionHandler(Support::SharedPtr<SQLEngine::DSIExtResultSet> in_table) override;
    Support::AutoPtr<SQLEngine::IDistinctHandler> CreateDistinctHandler() override;
    Support::AutoPtr<SQLEngine::ITopHandler>
    CreateTopHandler(Support::SharedPtr<SQLEngine::DSIExtResultSet> in_table) override;
    Support::AutoPtr<SQLEngine::ISortHandler>
    CreateSortHandler(Support::SharedPtr<SQLEngine::DSIExtResultSet> in_table) override;

    // The name of a store table for the log ("-" for anything else).
    static std::string NameOf(SQLEngine::DSIExtResultSet* in_table);

    // Throws the failure that MODE_THROW asks for, after logging it.
    static void Fail(TestStoreOfferLog& io_log, const std::string& in_offer);

private:
    Mode m_mode;
    std::shared_ptr<TestStoreOfferLog> m_log;
    uint32_t m_nullCollation;
    TestStoreSwitches m_switches;
};

} // namespace TestStore
} // namespace Varav

#endif
