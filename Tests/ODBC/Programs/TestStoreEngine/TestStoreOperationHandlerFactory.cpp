/*
 * Makes one handler for each kind of operation the SQL engine asks about, and passes it the mode,
 * the shared offer log and the table or tables it answers for. The creators only settle whether a
 * handler exists: under MODE_INDEXES the aggregate, filter, join, union and distinct creators
 * return an empty pointer, while projection, TOP and sort handlers are made in every mode. How a
 * handler then answers an offer is its own matter, steered by the mode it was given. Factory and
 * handlers hold the same log through a shared_ptr, so creations and answers land in one sequence.
 */
#include "TestStoreOperationHandlerFactory.h"

#include "TestStoreAggregationHandler.h"
#include "TestStoreConditionHandler.h"
#include "TestStoreDistinctHandler.h"
#include "TestStoreProjectionHandler.h"
#include "TestStoreSortHandler.h"
#include "TestStoreTopHandler.h"
#include "TestStoreUnionHandler.h"
#include "TestStoreRowEvaluator.h"
#include "TestStoreTable.h"

#include "Support/ErrorException.h"

using namespace Varav::Support;
using namespace Varav::SQLEngine;

namespace Varav
{
namespace TestStore
{

namespace
{

struct FactoryModeName
{
    const char* m_name;
    TestStoreOperationHandlerFactory::Mode m_mode;
};

// Setting values and their modes, compared whole and with case, so "All" matches nothing. "off"
// has no entry, so ParseMode returns false for it as for an unknown word.
const FactoryModeName kFactoryModes[] = {
    {"indexes", TestStoreOperationHandlerFactory::MODE_INDEXES},
    {"all", TestStoreOperationHandlerFactory::MODE_ALL},
    {"none", TestStoreOperationHandlerFactory::MODE_NONE},
    {"clauses", TestStoreOperationHandlerFactory::MODE_CLAUSES},
    {"first", TestStoreOperationHandlerFactory::MODE_FIRST},
    {"fewersorts", TestStoreOperationHandlerFactory::MODE_FEWER_SORTS},
    {"notop", TestStoreOperationHandlerFactory::MODE_NO_TOP},
    {"throw", TestStoreOperationHandlerFactory::MODE_THROW},
    {"throwlater", TestStoreOperationHandlerFactory::MODE_THROW_LATER},
    {"noresult", TestStoreOperationHandlerFactory::MODE_NO_RESULT},
    {"wrongcolumns", TestStoreOperationHandlerFactory::MODE_WRONG_COLUMNS},
};

} // namespace

// Leaves out_mode untouched when it returns false, so a caller must test the result before using
// the mode.
bool TestStoreOperationHandlerFactory::ParseMode(const std::string& in_value, Mode& out_mode)
{
    for (const FactoryModeName& mode : kFactoryModes)
    {
        if (in_value == mode.m_name)
        {
            out_mode = mode.m_mode;
            return true;
        }
    }
    return false;
}

// in_log must not be null: the creators write through it without a test. Log and switches are
// moved into the members, and later copied from there into the handlers.
TestStoreOperationHandlerFactory::TestStoreOperationHandlerFactory(Mode in_mode,
                                                                   std::shared_ptr<TestStoreOfferLog> in_log,
                                                                   uint32_t in_nullCollation,
                                                                   TestStoreSwitches in_switches)
    : m_mode(in_mode), m_log(std::move(in_log)), m_nullCollation(in_nullCollation),
      m_switches(std::move(in_switches))
{
}

// The dynamic_cast yields null both for a null pointer and for a result set of another class, such
// as one the store computed, so both give "-" and callers need no test of their own.
std::string TestStoreOperationHandlerFactory::NameOf(DSIExtResultSet* in_table)
{
    // The table's name, without the copy of its rows that its seed table may take.
    TestStoreTable* table = dynamic_cast<TestStoreTable*>(in_table);
    if (nullptr == table)
    {
        return std::string("-");
    }
    varav_wstring name;
    table->GetTableName(name);
    return name.GetAsUTF8();
}

// Writes the log line before throwing, since nothing after the throw would run. It never returns,
// so a caller needs no return after it. An offer "project T" is logged as "project T -> thrown".
void TestStoreOperationHandlerFactory::Fail(TestStoreOfferLog& io_log, const std::string& in_offer)
{
    io_log.Add(in_offer + " -> thrown");
    throw ErrorException(DIAG_GENERAL_ERROR, 0, varav_wstring("TestStoreOfferFailed"));
}

AutoPtr<IAggregationHandler>
TestStoreOperationHandlerFactory::CreateAggregationHandler(SharedPtr<DSIExtResultSet> in_table)
{
    // The empty pointer means no handler, and returning before the log call keeps the log free of
    // creations when only indexes are in use.
    if (MODE_INDEXES == m_mode)
    {
        return AutoPtr<IAggregationHandler>();
    }
    m_log->Add("create aggregate " + NameOf(in_table.Get()));
    return AutoPtr<IAggregationHandler>(new TestStoreAggregationHandler(m_mode, m_log, in_table));
}

AutoPtr<IBooleanExprHandler>
TestStoreOperationHandlerFactory::CreateFilterHandler(SharedPtr<DSIExtResultSet> in_table)
{
    if (MODE_INDEXES == m_mode)
    {
        return AutoPtr<IBooleanExprHandler>();
    }
    m_log->Add("create filter " + NameOf(in_table.Get()));
    // A filter is handled as a condition over one table: the right table is an empty pointer, and
    // the join type is inner because a filter adds no NULL-extended rows for those that fail.
    return AutoPtr<IBooleanExprHandler>(
        new TestStoreConditionHandler(m_mode, m_log, in_table, SharedPtr<DSIExtResultSet>(), AE_INNER_JOIN));
}

AutoPtr<IBooleanExprHandler> TestStoreOperationHandlerFactory::CreateJoinHandler(
    SharedPtr<DSIExtResultSet> in_leftTable, SharedPtr<DSIExtResultSet> in_rightTable, AEJoinType in_joinType)
{
    if (MODE_INDEXES == m_mode)
    {
        return AutoPtr<IBooleanExprHandler>();
    }
    m_log->Add("create join " + NameOf(in_leftTable.Get()) + " " + NameOf(in_rightTable.Get()));
    // Same handler class as for a filter, but with both tables set. Left and right must keep their
    // order here, because in_joinType tells left and right joins apart.
    return AutoPtr<IBooleanExprHandler>(
        new TestStoreConditionHandler(m_mode, m_log, in_leftTable, in_rightTable, in_joinType));
}

AutoPtr<IUnionHandler> TestStoreOperationHandlerFactory::CreateUnionHandler()
{
    if (MODE_INDEXES == m_mode)
    {
        return AutoPtr<IUnionHandler>();
    }
    m_log->Add("create union");
    // No table is known at this point, so neither the log line nor the handler gets one.
    return AutoPtr<IUnionHandler>(new TestStoreUnionHandler(m_mode, m_log));
}

AutoPtr<IProjectionHandler>
TestStoreOperationHandlerFactory::CreateProjectionHandler(SharedPtr<DSIExtResultSet> in_table)
{
    // Here the mode decides only the logging. The handler is made even for MODE_INDEXES, because a
    // projection may sit between a sort and the table, and the index order must then be found
    // through it.
    if (MODE_INDEXES != m_mode)
    {
        m_log->Add("create project " + NameOf(in_table.Get()));
    }
    // The null collation and the switches go along because the projection handler may itself build
    // an index-ordered result, where the place of NULL keys decides whether an index fits.
    return AutoPtr<IProjectionHandler>(
        new TestStoreProjectionHandler(m_mode, m_log, in_table, m_nullCollation, m_switches));
}

AutoPtr<IDistinctHandler> TestStoreOperationHandlerFactory::CreateDistinctHandler()
{
    if (MODE_INDEXES == m_mode)
    {
        return AutoPtr<IDistinctHandler>();
    }
    m_log->Add("create distinct");
    return AutoPtr<IDistinctHandler>(new TestStoreDistinctHandler(m_mode, m_log));
}

AutoPtr<ITopHandler> TestStoreOperationHandlerFactory::CreateTopHandler(SharedPtr<DSIExtResultSet> in_table)
{
    if (MODE_INDEXES != m_mode)
    {
        m_log->Add("create top " + NameOf(in_table.Get()));
    }
    // Made in every mode, since with indexes only a TOP can still be taken over a sort that an
    // index delivers.
    return AutoPtr<ITopHandler>(new TestStoreTopHandler(m_mode, m_log, in_table));
}

AutoPtr<ISortHandler> TestStoreOperationHandlerFactory::CreateSortHandler(SharedPtr<DSIExtResultSet> in_table)
{
    if (MODE_INDEXES != m_mode)
    {
        m_log->Add("create sort " + NameOf(in_table.Get()));
    }
    // Needs the null collation because an order is right only if its NULL keys also stand where
    // the connection says they do.
    return AutoPtr<ISortHandler>(
        new TestStoreSortHandler(m_mode, m_log, in_table, m_nullCollation, m_switches));
}

} // namespace TestStore
} // namespace Varav
