// Sorts and row limits built by hand over the seeded store's tables give the rows SQLite gave
// for the same statements (the corpus file ExecutionSort.test): the key sequence of each ORDER BY
// and the multiset of its rows, NULLs low as the connection's SQL_NULL_COLLATION 1 says.
#include "Executor/ETree/ETTreeFixture.h"

#include "DSI/Client/DSIResultSetColumns.h"
#include "SQLEngine/Executor/ETree/Relational/ETSort.h"
#include "SQLEngine/Executor/ETree/Relational/ETTop.h"
#include "SQLEngine/Executor/ETree/Value/ETLiteral.h"
#include "SQLEngine/Executor/ETree/Value/ETLiteralFactory.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"

#include <gtest/gtest.h>
#include <sqlext.h>

#include <atomic>
#include <string>
#include <vector>

using namespace Varav::SQLEngine;
using namespace Varav::Support;

namespace Varav
{
namespace Tests
{
namespace ETTreeTest
{
namespace
{

class ETSortTreeTest : public ETTreeFixture
{
protected:
    ETSortTreeTest() : ETTreeFixture("Store.seed", {{"connection.89", "1"}})
    {
        try
        {
            m_store.Engine().PrepareQuery(varav_wstring("SELECT ID FROM STORE.PEOPLE"));
        }
        catch (const ErrorException&)
        {
            // Only the statement's data-engine context is wanted.
        }
        m_context = m_store.Engine().GetContext();
    }

    // A sort over the store's table by the specifications; its output columns are the table's.
    AutoPtr<ETRelationalExpr> Sort(const char* in_table, const std::vector<SESortSpec>& in_specs)
    {
        AutoPtr<ETRelationalExpr> table = Table("STORE", in_table);
        AutoPtr<DSI::DSIResultSetColumns> columns(new DSI::DSIResultSetColumns(false));
        for (uint16_t i = 0; i < table->GetColumnCount(); ++i)
        {
            columns->AddColumn(table->GetColumn(i));
        }
        return AutoPtr<ETRelationalExpr>(new ETSort(std::move(table),
                                                    AutoPtr<DSI::IColumns>(columns.Detach()), in_specs,
                                                    m_isCanceled, m_context.Get()));
    }

    // TOP n over the node, n an unsigned BIGINT literal.
    static AutoPtr<ETRelationalExpr> Top(AutoPtr<ETRelationalExpr> in_child, const char* in_count)
    {
        AutoPtr<SqlTypeMetadata> type =
            SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(SQL_BIGINT, true);
        SharedPtr<ETValueExpr> count(ETLiteralFactory::MakeNewLiteral(varav_wstring(in_count), type.Get()));
        return AutoPtr<ETRelationalExpr>(new ETTop(std::move(in_child), count, false));
    }

    // Opens the node, reads the columns (0-based, one letter each) of every row and closes it.
    static std::vector<ETTextRow> Run(ETRelationalExpr* in_node, const std::vector<uint16_t>& in_columns,
                                      const std::string& in_letters)
    {
        std::vector<ETTextRow> rows;
        in_node->Open(DSI::DSI_FORWARD_ONLY);
        while (ETMoveNext(in_node))
        {
            ETTextRow row;
            for (size_t i = 0; i < in_columns.size(); ++i)
            {
                row.push_back(ETReadValue(in_node, in_columns[i], in_letters[i]));
            }
            rows.push_back(row);
        }
        in_node->Close();
        return rows;
    }

    std::atomic<bool> m_isCanceled{false};
    SharedPtr<DSIExtDataEngineContext> m_context;
};

TEST_F(ETSortTreeTest, SortsGiveSQLitesKeySequence)
{
    struct Case
    {
        const char* m_record;
        const char* m_table;
        std::vector<SESortSpec> m_specs;
        // The columns the record shows, and which of them are the keys.
        std::vector<uint16_t> m_columns;
        std::vector<size_t> m_keys;
    };
    const Case kCases[] = {
        {"sort-two-keys", "PEOPLE", {SESortSpec(2, true), SESortSpec(3, false)}, {0, 2, 3}, {1, 2}},
        {"sort-descending-with-nulls", "PEOPLE", {SESortSpec(3, false), SESortSpec(0, true)}, {0, 3}, {1, 0}},
        {"sort-text-descending", "PEOPLE", {SESortSpec(1, false), SESortSpec(0, true)}, {0, 1}, {1, 0}},
        {"sort-double", "NUMBERS", {SESortSpec(10, true)}, {0, 10}, {1}},
        {"sort-decimal", "DEPTS", {SESortSpec(2, false)}, {0, 2}, {1}},
        {"sort-binary", "TEXTS", {SESortSpec(8, true)}, {0, 8}, {1}},
        {"sort-integer-extremes", "NUMBERS", {SESortSpec(7, false)}, {0, 7}, {1}},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_record);
        const ETCorpusRecord record = ETReadCorpusRecord("ExecutionSort.test", c.m_record);
        try
        {
            AutoPtr<ETRelationalExpr> sort = Sort(c.m_table, c.m_specs);
            ETExpectKeySequence(Run(sort.Get(), c.m_columns, record.letters), record, c.m_keys);
        }
        catch (const ErrorException& e)
        {
            std::string params;
            for (const varav_wstring& param : e.GetMessageParams())
            {
                params += " " + param.GetAsUTF8();
            }
            ADD_FAILURE() << e.GetMessageKeyOrText().GetAsUTF8() << params;
        }
    }
}

TEST_F(ETSortTreeTest, TopsOverSortsGiveSQLitesRows)
{
    struct Case
    {
        const char* m_record;
        std::vector<SESortSpec> m_specs;
        const char* m_count;
        std::vector<uint16_t> m_columns;
    };
    const Case kCases[] = {
        {"top-zero", {SESortSpec(0, true)}, "0", {0}},
        {"top-beyond-input", {SESortSpec(0, false)}, "10", {0}},
        {"top-two-of-sorted", {SESortSpec(3, false)}, "2", {0, 3}},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_record);
        const ETCorpusRecord record = ETReadCorpusRecord("ExecutionSort.test", c.m_record);
        AutoPtr<ETRelationalExpr> top = Top(Sort("PEOPLE", c.m_specs), c.m_count);
        ETExpectRecordRows(Run(top.Get(), c.m_columns, record.letters), record);
    }
}

} // namespace
} // namespace ETTreeTest
} // namespace Tests
} // namespace Varav
