// FROM lists built from SQL text against the seeded store: base tables opened through the data
// engine, catalog and schema rules, correlation names and column lists, derived tables and cross
// joins, and the errors of each.
#include "AETree/AEAlgebraTestSupport.h"
#include "AETree/AEStoreTables.h"
#include "AETree/AETestPaths.h"
#include "Parser/FakeParserConnection.h"

#include "SQLEngine/AEBuilder/AEQueryScope.h"
#include "SQLEngine/AEBuilder/Relational/AETableNameBuilder.h"
#include "SQLEngine/AEBuilder/Relational/AETableRefBuilder.h"
#include "SQLEngine/AEBuilder/Relational/AETableRefListBuilder.h"
#include "SQLEngine/AETree/Relational/AERelationalExpr.h"
#include "SQLEngine/Parser/PSParser.h"
#include "SQLEngine/Parser/PSRootParseNode.h"

#include <gtest/gtest.h>

#include <sqlext.h>

#include <string>
#include <vector>

namespace Varav
{
namespace Tests
{
namespace
{

using Support::AutoPtr;
using Support::varav_wstring;
using namespace SQLEngine;

// A connection setting of a case: a text or a number.
struct TableRefSetting
{
    DSI::DSIConnPropertyKey m_key;
    const char* m_text;
    uint16_t m_number;
};

// The store's engine with the connection settings the FROM lists are read under.
class TableRefStore
{
public:
    explicit TableRefStore(const std::vector<TableRefSetting>& in_settings = {})
        : m_store(std::string(AETestSourceDir()) + "/Tests/SQLEngine/Corpus/Seeds/Store.seed")
    {
        // As the store's driver connects by default: schemas without catalogs, names compared
        // without regard to case.
        Connection().SetText(DSI::DSI_CONN_CATALOG_NAME, "N");
        Connection().SetText(DSI::DSI_CONN_CURRENT_CATALOG, "");
        Connection().SetText(DSI::DSI_CONN_CATALOG_NAME_SEPARATOR, ".");
        Connection().SetUInt16(DSI::DSI_CONN_IDENTIFIER_CASE, SQL_IC_MIXED);
        for (const TableRefSetting& setting : in_settings)
        {
            if (nullptr != setting.m_text)
            {
                Connection().SetText(setting.m_key, setting.m_text);
            }
            else
            {
                Connection().SetUInt16(setting.m_key, setting.m_number);
            }
        }
        try
        {
            // The engine's context comes with a prepare; the statement itself does not matter.
            m_store.Engine().PrepareQuery(varav_wstring("SELECT 1"));
        }
        catch (const Support::ErrorException&)
        {
        }
    }

    FakeParserConnection& Connection()
    {
        return *dynamic_cast<FakeParserConnection*>(m_store.Statement().GetParentConnection());
    }

    DSIExtSqlDataEngine* Engine() { return &m_store.Engine(); }

    // The parse tree of a statement, owned by the caller.
    PSRootParseNode* Parse(const std::string& in_sql)
    {
        return PSParser::Parse(m_store.Statement().GetParentConnection(), varav_wstring(in_sql.c_str()), false);
    }

private:
    AEStoreTest::StoreEngine m_store;
};

// The FROM list of the statement SELECT * FROM <in_from>, built in a top-most scope: its outline,
// then the output columns, or the refusal.
std::string BuildTableRefList(TableRefStore& io_store, const std::string& in_from)
{
    AutoPtr<PSRootParseNode> root(io_store.Parse("SELECT * FROM " + in_from));
    PSParseNode* select = root->GetRootNode();
    try
    {
        AEQueryScope scope(io_store.Engine());
        AETableRefListBuilder builder(&scope);
        AutoPtr<AERelationalExpr> built = builder.Build(select->GetChild(3));
        return AEStoreTest::StoreOutline(built.Get()) + "columns " + AEStoreTest::StoreColumnsText(built.Get());
    }
    catch (const Support::ErrorException& e)
    {
        return AEAlgebraTest::AlgebraErrorText(e);
    }
}

struct TableRefCase
{
    const char* m_from;
    const char* m_expected;
};

const TableRefCase kBaseTableCases[] = {
    // The default schema and the current catalog are the data engine's to apply.
    {"DEPTS",
     "AETable: STORE.DEPTS\n"
     "columns DEPT_ID INTEGER(10) NOT NULL; TITLE VARCHAR(30) NOT NULL; BUDGET DECIMAL(12)"},
    {"STORE.DEPTS", "AETable: STORE.DEPTS\ncolumns DEPT_ID INTEGER(10) NOT NULL; TITLE VARCHAR(30) NOT NULL; BUDGET DECIMAL(12)"},
    // One table name in two schemas: each schema's own table.
    {"SALES.PEOPLE", "AETable: SALES.PEOPLE\ncolumns PERSON_ID INTEGER(10) NOT NULL; AMOUNT DECIMAL(10)"},
    {"DEPTS AS D", "AETable: D\ncolumns DEPT_ID INTEGER(10) NOT NULL; TITLE VARCHAR(30) NOT NULL; BUDGET DECIMAL(12)"},
    {"DEPTS D (K, T, B)", "AETable: D\ncolumns K INTEGER(10) NOT NULL; T VARCHAR(30) NOT NULL; B DECIMAL(12)"},
    {"\"My Table\"", "AETable: STORE.My Table\ncolumns a b INTEGER(10); SELECT VARCHAR(10); lower INTEGER(10)"},
};

TEST(AETableRefListBuilderTest, BaseTablesOpenThroughTheDataEngine)
{
    TableRefStore store;
    for (const TableRefCase& c : kBaseTableCases)
    {
        SCOPED_TRACE(c.m_from);
        EXPECT_EQ(c.m_expected, BuildTableRefList(store, c.m_from));
    }
}

} // namespace
} // namespace Tests
} // namespace Varav
