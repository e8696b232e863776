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
#include "SQLEngine/AETree/AEColumnInfo.h"
#include "SQLEngine/AETree/AEQColumnName.h"
#include "SQLEngine/AETree/AEUtils.h"
#include "SQLEngine/AETree/Relational/AENamedRelationalExpr.h"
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
        return PSParser::Parse(m_store.Statement().GetParentConnection(), varav_wstring(in_sql.c_str()),
                               false);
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
        return AEStoreTest::StoreOutline(built.Get()) + "columns " +
               AEStoreTest::StoreColumnsText(built.Get());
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
    {"DEPTS", "AETable: STORE.DEPTS\n"
              "columns DEPT_ID INTEGER(10) NOT NULL; TITLE VARCHAR(30) NOT NULL; BUDGET DECIMAL(12)"},
    {"STORE.DEPTS", "AETable: STORE.DEPTS\ncolumns DEPT_ID INTEGER(10) NOT NULL; TITLE VARCHAR(30) NOT NULL; "
                    "BUDGET DECIMAL(12)"},
    // One table name in two schemas: each schema's own table.
    {"SALES.PEOPLE", "AETable: SALES.PEOPLE\ncolumns PERSON_ID INTEGER(10) NOT NULL; AMOUNT DECIMAL(10)"},
    {"DEPTS AS D",
     "AETable: D\ncolumns DEPT_ID INTEGER(10) NOT NULL; TITLE VARCHAR(30) NOT NULL; BUDGET DECIMAL(12)"},
    {"DEPTS D (K, T, B)",
     "AETable: D\ncolumns K INTEGER(10) NOT NULL; T VARCHAR(30) NOT NULL; B DECIMAL(12)"},
    {"\"My Table\"",
     "AETable: STORE.My Table\ncolumns a b INTEGER(10); SELECT VARCHAR(10); lower INTEGER(10)"},
    // Delimited names in every form the parser knows; a keyword and blanks as delimited names.
    {"STORE.[My Table]",
     "AETable: STORE.My Table\ncolumns a b INTEGER(10); SELECT VARCHAR(10); lower INTEGER(10)"},
    {"`My Table`", "AETable: STORE.My Table\ncolumns a b INTEGER(10); SELECT VARCHAR(10); lower INTEGER(10)"},
    {"\"My Table\" AS \"select\" (\"x y\", \"FROM\", \"a\"\"b\")",
     "AETable: select\ncolumns x y INTEGER(10); FROM VARCHAR(10); a\"b INTEGER(10)"},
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

const TableRefCase kCrossJoinCases[] = {
    {"DEPTS, NUMBERS AS N, SALES.PEOPLE",
     "AECrossJoin\n"
     "    AECrossJoin\n"
     "        AETable: STORE.DEPTS\n"
     "        AETable: N\n"
     "    AETable: SALES.PEOPLE\n"
     "columns DEPT_ID INTEGER(10) NOT NULL; TITLE VARCHAR(30) NOT NULL; BUDGET DECIMAL(12); "
     "ID INTEGER(10) NOT NULL; TI TINYINT(3); UTI TINYINT(3) UNSIGNED; SI SMALLINT(5); "
     "USI SMALLINT(5) UNSIGNED; I INTEGER(10); UI INTEGER(10) UNSIGNED; BI BIGINT(19); "
     "UBI BIGINT(20) UNSIGNED; R REAL(7); F FLOAT(15); D DOUBLE(15); DEC DECIMAL(38); NUM NUMERIC(10); "
     "B BIT(1); PERSON_ID INTEGER(10) NOT NULL; AMOUNT DECIMAL(10)"},
    // A table under two names, and one table name in two schemas told apart by a correlation name.
    {"DEPTS, DEPTS AS U",
     "AECrossJoin\n"
     "    AETable: STORE.DEPTS\n"
     "    AETable: U\n"
     "columns DEPT_ID INTEGER(10) NOT NULL; TITLE VARCHAR(30) NOT NULL; BUDGET DECIMAL(12); "
     "DEPT_ID INTEGER(10) NOT NULL; TITLE VARCHAR(30) NOT NULL; BUDGET DECIMAL(12)"},
    {"STORE.PEOPLE P, SALES.PEOPLE",
     "AECrossJoin\n"
     "    AETable: P\n"
     "    AETable: SALES.PEOPLE\n"
     "columns ID INTEGER(10) NOT NULL; NAME VARCHAR(20); CITY VARCHAR(20); AGE SMALLINT(5); "
     "DEPT_ID INTEGER(10); PERSON_ID INTEGER(10) NOT NULL; AMOUNT DECIMAL(10)"},
};

TEST(AETableRefListBuilderTest, EntriesCombineLeftToRightByCrossJoins)
{
    TableRefStore store;
    for (const TableRefCase& c : kCrossJoinCases)
    {
        SCOPED_TRACE(c.m_from);
        EXPECT_EQ(c.m_expected, BuildTableRefList(store, c.m_from));
    }
}

const TableRefCase kNameErrorCases[] = {
    {"NOSUCH", "error TableOrViewNotFound 42S02: NOSUCH"},
    {"\"no depts\"", "error TableOrViewNotFound 42S02: no depts"},
    // Without catalogs the catalog part of the name stays empty.
    {"STORE.NOSUCH", "error TableOrViewNotFound 42S02: .STORE.NOSUCH"},
    {"SALES.DEPTS", "error TableOrViewNotFound 42S02: .SALES.DEPTS"},
    {"CAT.STORE.DEPTS", "error CatalogNotSupported HYC00:"},
    // The name of a FROM entry is its correlation name, or its table name without schema.
    {"DEPTS, DEPTS", "error TableOrCorNameNotUnique 42000: DEPTS"},
    {"DEPTS, STORE.DEPTS", "error TableOrCorNameNotUnique 42000: DEPTS"},
    {"STORE.PEOPLE, SALES.PEOPLE", "error TableOrCorNameNotUnique 42000: PEOPLE"},
    {"DEPTS AS X, PEOPLE AS X", "error TableOrCorNameNotUnique 42000: X"},
    {"DEPTS AS PEOPLE, PEOPLE", "error TableOrCorNameNotUnique 42000: PEOPLE"},
    {"DEPTS, PEOPLE AS depts", "error TableOrCorNameNotUnique 42000: depts"},
    // A column list names every column once.
    {"SALES.PEOPLE AS X (P)", "error CorrelationSpecInvalidNumColumns 42000: X, 2, 1"},
    {"DEPTS AS D (K, T, B, E)", "error CorrelationSpecInvalidNumColumns 42000: D, 3, 4"},
    {"DEPTS AS D (K, T, K)", "error CorrelationSpecNonUniqueColumns 42000: D, K"},
    {"DEPTS AS D (K, T, k)", "error CorrelationSpecNonUniqueColumns 42000: D, k"},
    // The FROM list fails as a whole, whichever entry fails.
    {"DEPTS, PEOPLE, NOSUCH", "error TableOrViewNotFound 42S02: NOSUCH"},
};

TEST(AETableRefListBuilderTest, NameErrorsAreTheUsersSqlErrors)
{
    TableRefStore store;
    for (const TableRefCase& c : kNameErrorCases)
    {
        SCOPED_TRACE(c.m_from);
        EXPECT_EQ(c.m_expected, BuildTableRefList(store, c.m_from));
    }
}

struct TableRefSettingsCase
{
    const char* m_title;
    std::vector<TableRefSetting> m_settings;
    const char* m_from;
    const char* m_expected;
};

const TableRefSettingsCase kSettingsCases[] = {
    // With catalogs, an unqualified name reads in the current catalog, and a missing name is
    // reported with the parts as written and the connection's separator.
    {"catalogs, none current",
     {{DSI::DSI_CONN_CATALOG_NAME, "Y", 0}},
     "DEPTS",
     "AETable: STORE.DEPTS\ncolumns DEPT_ID INTEGER(10) NOT NULL; TITLE VARCHAR(30) NOT NULL; BUDGET "
     "DECIMAL(12)"},
    {"catalogs, missing three-part name",
     {{DSI::DSI_CONN_CATALOG_NAME, "Y", 0}},
     "cat1.sch1.missing",
     "error TableOrViewNotFound 42S02: cat1.sch1.missing"},
    {"catalogs, another separator",
     {{DSI::DSI_CONN_CATALOG_NAME, "Y", 0}, {DSI::DSI_CONN_CATALOG_NAME_SEPARATOR, "@", 0}},
     "cat1.sch1.missing",
     "error TableOrViewNotFound 42S02: cat1@sch1@missing"},
    {"catalogs, current catalog filled in",
     {{DSI::DSI_CONN_CATALOG_NAME, "Y", 0}, {DSI::DSI_CONN_CURRENT_CATALOG, "main", 0}},
     "STORE.DEPTS",
     "error TableOrViewNotFound 42S02: main.STORE.DEPTS"},
    {"catalogs, unqualified name reported bare",
     {{DSI::DSI_CONN_CATALOG_NAME, "Y", 0}, {DSI::DSI_CONN_CURRENT_CATALOG, "main", 0}},
     "DEPTS",
     "error TableOrViewNotFound 42S02: DEPTS"},
    // Without schemas, a lone qualifier is the catalog where there are catalogs.
    {"catalogs without schemas",
     {{DSI::DSI_CONN_CATALOG_NAME, "Y", 0}, {DSI::DSI_CONN_SCHEMA_TERM, "", 0}},
     "X.DEPTS",
     "error TableOrViewNotFound 42S02: X..DEPTS"},
    {"neither catalogs nor schemas",
     {{DSI::DSI_CONN_SCHEMA_TERM, "", 0}},
     "STORE.DEPTS",
     "error SchemaNotSupported HYC00:"},
    {"catalogs without schemas, both parts",
     {{DSI::DSI_CONN_CATALOG_NAME, "Y", 0}, {DSI::DSI_CONN_SCHEMA_TERM, "", 0}},
     "C.STORE.DEPTS",
     "error SchemaNotSupported HYC00:"},
    // Correlation names and column lists compare exactly when identifiers are case-sensitive.
    {"case-sensitive names",
     {{DSI::DSI_CONN_IDENTIFIER_CASE, nullptr, SQL_IC_SENSITIVE}},
     "DEPTS AS x, PEOPLE AS X",
     "AECrossJoin\n"
     "    AETable: x\n"
     "    AETable: X\n"
     "columns DEPT_ID INTEGER(10) NOT NULL; TITLE VARCHAR(30) NOT NULL; BUDGET DECIMAL(12); "
     "ID INTEGER(10) NOT NULL; NAME VARCHAR(20); CITY VARCHAR(20); AGE SMALLINT(5); DEPT_ID INTEGER(10)"},
    {"case-insensitive names",
     {{DSI::DSI_CONN_IDENTIFIER_CASE, nullptr, SQL_IC_MIXED}},
     "DEPTS AS x, PEOPLE AS X",
     "error TableOrCorNameNotUnique 42000: X"},
    {"case-sensitive column list",
     {{DSI::DSI_CONN_IDENTIFIER_CASE, nullptr, SQL_IC_SENSITIVE}},
     "DEPTS AS D (K, T, k)",
     "AETable: D\ncolumns K INTEGER(10) NOT NULL; T VARCHAR(30) NOT NULL; k DECIMAL(12)"},
};

TEST(AETableRefListBuilderTest, CatalogSchemaAndCaseFollowTheConnection)
{
    for (const TableRefSettingsCase& c : kSettingsCases)
    {
        SCOPED_TRACE(c.m_title);
        TableRefStore store(c.m_settings);
        EXPECT_EQ(c.m_expected, BuildTableRefList(store, c.m_from));
    }
}

// The names the FROM list registered in its scope, then how each given column reference resolves
// there once the FROM list is built: the relation's name and the column number, or the refusal.
std::string TableRefScopeText(TableRefStore& io_store, const std::string& in_from,
                              const std::vector<AEQColumnName>& in_columns)
{
    AutoPtr<PSRootParseNode> root(io_store.Parse("SELECT * FROM " + in_from));
    AEQueryScope scope(io_store.Engine());
    AETableRefListBuilder builder(&scope);
    AutoPtr<AERelationalExpr> built = builder.Build(root->GetRootNode()->GetChild(3));
    std::string text = "symbols";
    for (AENamedRelationalExpr* table : scope.GetTableSymbols().GetTables())
    {
        varav_wstring name;
        table->GetTableName(name);
        text += " " + name.GetAsUTF8();
    }
    scope.SetCurrentClause(AE_QS_WHERE);
    for (const AEQColumnName& column : in_columns)
    {
        text += "\n" + AEUtils::GetQColString(column).GetAsUTF8() + ": ";
        try
        {
            AEColumnInfo info;
            scope.ResolveColumn(column, info);
            varav_wstring name;
            info.m_namedRelationalExpr->GetTableName(name);
            text += name.GetAsUTF8() + "#" + std::to_string(info.m_columnNum);
        }
        catch (const Support::ErrorException& e)
        {
            text += AEAlgebraTest::AlgebraErrorText(e);
        }
    }
    return text;
}

AEQColumnName TableRefColumn(const char* in_table, const char* in_column)
{
    return AEQColumnName(AEQTableName(varav_wstring(L""), varav_wstring(L""), varav_wstring(in_table)),
                         varav_wstring(in_column));
}

struct TableRefScopeCase
{
    const char* m_from;
    std::vector<AEQColumnName> m_columns;
    const char* m_expected;
};

const TableRefScopeCase kScopeCases[] = {
    {"DEPTS",
     {TableRefColumn("DEPTS", "TITLE"), TableRefColumn("", "BUDGET")},
     "symbols DEPTS\nDEPTS.TITLE: DEPTS#1\nBUDGET: DEPTS#2"},
    // A correlation name hides the table's own name.
    {"DEPTS AS D",
     {TableRefColumn("D", "TITLE"), TableRefColumn("DEPTS", "TITLE")},
     "symbols D\nD.TITLE: D#1\n"
     "DEPTS.TITLE: error MultiPartColNameNotBound 42S22: DEPTS.TITLE"},
    // A column list hides the columns' own names.
    {"DEPTS AS D (K, T, B)",
     {TableRefColumn("D", "T"), TableRefColumn("", "B"), TableRefColumn("", "TITLE")},
     "symbols D\nD.T: D#1\nB: D#2\nTITLE: error ColumnNotFound 42S22: TITLE"},
    {"DEPTS, PEOPLE P, SALES.PEOPLE",
     {TableRefColumn("", "AMOUNT"), TableRefColumn("P", "DEPT_ID"), TableRefColumn("", "DEPT_ID")},
     "symbols DEPTS P PEOPLE\nAMOUNT: PEOPLE#1\nP.DEPT_ID: P#4\n"
     "DEPT_ID: error NonUniqueColRef 42000: DEPT_ID"},
};

TEST(AETableRefListBuilderTest, EntriesAreRegisteredInTheScopeUnderTheirNames)
{
    TableRefStore store;
    for (const TableRefScopeCase& c : kScopeCases)
    {
        SCOPED_TRACE(c.m_from);
        EXPECT_EQ(c.m_expected, TableRefScopeText(store, c.m_from, c.m_columns));
    }
}

TEST(AETableRefListBuilderTest, TableNameLeavesAnEntryWithCorrelationNameToItsCaller)
{
    TableRefStore store;
    AutoPtr<PSRootParseNode> root(store.Parse("SELECT * FROM STORE.DEPTS AS D"));
    // FROM list, its first entry, the entry's table name.
    PSParseNode* tableName = root->GetRootNode()->GetChild(3)->GetChild(0)->GetChild(0);
    for (const bool hasCorrelationName : {true, false})
    {
        SCOPED_TRACE(hasCorrelationName);
        AEQueryScope scope(store.Engine());
        AETableNameBuilder builder(&scope, hasCorrelationName);
        AutoPtr<AERelationalExpr> table = builder.Build(tableName);
        EXPECT_EQ("AETable: STORE.DEPTS\n", AEStoreTest::StoreOutline(table.Get()));
        EXPECT_EQ(hasCorrelationName ? 0u : 1u, scope.GetTableSymbolCount());
    }
}

TEST(AETableRefListBuilderTest, BuildersRefuseWhatTheParserNeverGives)
{
    TableRefStore store;
    AutoPtr<PSRootParseNode> root(store.Parse("SELECT * FROM DEPTS"));
    PSParseNode* fromList = root->GetRootNode()->GetChild(3);
    PSParseNode* tableRef = fromList->GetChild(0);
    AEQueryScope scope(store.Engine());
    {
        // A table name needs its two parts; a leaf is no FROM list.
        AETableNameBuilder builder(&scope, false);
        EXPECT_EQ("InvalidParseTree",
                  AEAlgebraTest::CatchAlgebraError([&] { builder.Build(tableRef); }).m_key);
        AETableRefListBuilder listBuilder(&scope);
        EXPECT_EQ("InvalidParseTree", AEAlgebraTest::CatchAlgebraError(
                                          [&] { listBuilder.Build(tableRef->GetChild(0)->GetChild(1)); })
                                          .m_key);
        EXPECT_EQ("InvalidArgument",
                  AEAlgebraTest::CatchAlgebraError([&] { listBuilder.Build(nullptr); }).m_key);
    }
    EXPECT_EQ("InvalidArgument",
              AEAlgebraTest::CatchAlgebraError([] { AETableRefBuilder builder(nullptr); }).m_key);
    EXPECT_EQ("InvalidArgument",
              AEAlgebraTest::CatchAlgebraError([] { AETableRefListBuilder builder(nullptr); }).m_key);
    // A scope without a data engine cannot open tables.
    AEQueryScope bare;
    EXPECT_EQ("InvalidArgument",
              AEAlgebraTest::CatchAlgebraError([&] { AETableNameBuilder builder(&bare, false); }).m_key);
    EXPECT_EQ(0u, scope.GetTableSymbolCount());
}

TEST(AETableRefListBuilderTest, AFailedOnConditionLeavesNoCurrentJoinInTheScope)
{
    TableRefStore store;
    const char* const kFroms[] = {
        "PEOPLE P JOIN DEPTS D ON NOSUCH = 1",
        "PEOPLE P LEFT JOIN DEPTS D ON P.DEPT_ID = D.DEPT_ID RIGHT JOIN NUMBERS N ON N.NOSUCH = 1",
        "PEOPLE P JOIN (DEPTS D JOIN NUMBERS N ON D.NOSUCH = 1) ON 1 = 1",
        "PEOPLE P JOIN DEPTS D ON EXISTS (SELECT 1 FROM NUMBERS N JOIN TEXTS T ON T.NOSUCH = 1)",
    };
    for (const char* from : kFroms)
    {
        SCOPED_TRACE(from);
        AutoPtr<PSRootParseNode> root(store.Parse(std::string("SELECT * FROM ") + from));
        AEQueryScope scope(store.Engine());
        AETableRefListBuilder builder(&scope);
        const AEAlgebraTest::CaughtAlgebraError error =
            AEAlgebraTest::CatchAlgebraError([&] { builder.Build(root->GetRootNode()->GetChild(3)); });
        EXPECT_EQ("42S22", error.m_sqlState) << error.m_key;
        // The join that named itself current was freed with the failed build.
        EXPECT_EQ(nullptr, scope.GetCurrentJoinExpr());
    }
}

std::string TableRefRepeat(const std::string& in_text, int in_count)
{
    std::string text;
    for (int i = 0; i < in_count; ++i)
    {
        text += in_text;
    }
    return text;
}

struct TableRefNestingCase
{
    const char* m_name;
    // The FROM list nested n levels deep.
    std::string (*m_from)(int);
    // The nesting that must still build on a small stack.
    int m_atLeast;
};

std::string TableRefNestedJoins(int in_depth)
{
    std::string from;
    for (int i = 0; i < in_depth; ++i)
    {
        from += "PEOPLE T" + std::to_string(i) + " JOIN (";
    }
    return from + "PEOPLE U JOIN DEPTS ON 1 = 1" + TableRefRepeat(") ON 1 = 1", in_depth);
}

std::string TableRefNestedDerivedTables(int in_depth)
{
    std::string from = TableRefRepeat("(SELECT * FROM ", in_depth) + "DEPTS";
    for (int i = 0; i < in_depth; ++i)
    {
        from += ") AS D" + std::to_string(i);
    }
    return from;
}

// A chain of outer joins nests to the left, inside the ODBC escape.
std::string TableRefNestedOuterJoins(int in_depth)
{
    std::string from = "{oj DEPTS";
    for (int i = 0; i < in_depth; ++i)
    {
        from += " LEFT OUTER JOIN PEOPLE T" + std::to_string(i) + " ON 1 = 1";
    }
    return from + "}";
}

const TableRefNestingCase kNestingCases[] = {
    {"parenthesized joins", TableRefNestedJoins, 100},
    {"derived tables", TableRefNestedDerivedTables, 60},
    {"outer joins", TableRefNestedOuterJoins, 100},
};

bool TableRefParses(TableRefStore& io_store, const std::string& in_from)
{
    try
    {
        delete io_store.Parse("SELECT * FROM " + in_from);
        return true;
    }
    catch (const Support::ErrorException&)
    {
        return false;
    }
}

TEST(AETableRefListBuilderTest, NestingAsDeepAsTheParserAllowsBuildsOrIsRefusedOnASmallStack)
{
    TableRefStore store;
    for (const TableRefNestingCase& c : kNestingCases)
    {
        SCOPED_TRACE(c.m_name);
        // The deepest nesting the parser accepts.
        int good = 1;
        int bad = 2000;
        ASSERT_TRUE(TableRefParses(store, c.m_from(good)));
        ASSERT_FALSE(TableRefParses(store, c.m_from(bad)));
        while (bad - good > 1)
        {
            const int middle = good + (bad - good) / 2;
            (TableRefParses(store, c.m_from(middle)) ? good : bad) = middle;
        }
        for (const int depth : {c.m_atLeast, good})
        {
            SCOPED_TRACE(depth);
            std::string result;
            const std::string failure = AEAlgebraTest::RunAlgebraOnSmallStack(
                [&] { result = BuildTableRefList(store, c.m_from(depth)); });
            EXPECT_EQ("", failure);
            if (depth == c.m_atLeast)
            {
                EXPECT_EQ(std::string::npos, result.find("error")) << result.substr(0, 200);
            }
            else
            {
                const bool isRefusedAsTooDeep = (0 == result.find("error StatementNestedTooDeeply 42000"));
                EXPECT_TRUE(isRefusedAsTooDeep || (0 == result.find("AE"))) << result.substr(0, 200);
            }
        }
    }
}

} // namespace
} // namespace Tests
} // namespace Varav
