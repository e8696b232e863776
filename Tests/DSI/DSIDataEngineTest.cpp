// The data engine's catalog pipeline, from catalog arguments to the rows of a filtered result,
// over a source held in memory: column layouts, filtering, derived columns, restrictions and
// failures.

#include "FakeMetadataSource.h"
#include "TestDSIObjects.h"
#include "TestSettings.h"

#include "DSI/BadColumnException.h"
#include "DSI/Client/BasicFilteredMetadataResult.h"
#include "DSI/Client/DSICustomMetadataColumn.h"
#include "DSI/Client/FilteredMetadataResult.h"
#include "DSI/Client/OLEDB/SchemaResultAdapter.h"
#include "DSI/Client/IColumn.h"
#include "DSI/Client/IColumns.h"
#include "DSI/DSIDataEngine.h"
#include "DSI/DSIDriverPropertyKey.h"
#include "DSI/DSIEnvPropertyKey.h"
#include "DSI/DSIException.h"
#include "DSI/DSIMetadataFilter.h"
#include "DSI/DSIOutputMetadataColumnFactory.h"
#include "DSI/DSITableTypeOnlyMetadataSource.h"
#include "Support/AttributeData.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlDataFactory.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"

#include <gtest/gtest.h>

#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

#include <string>
#include <vector>

using namespace Varav::DSI;
using namespace Varav::Support;
using Varav::Tests::TestDSIConnection;
using Varav::Tests::TestDSIDriver;
using Varav::Tests::TestDSIEnvironment;
using Varav::Tests::TestDSIStatement;
using VaravTest::FakeCell;
using VaravTest::FakeMetadataSource;
using VaravTest::FakeRow;

namespace
{

// Data engine whose catalog source is chosen by the test. MakeNewMetadataResult calls the override
// below for a source, then lays out columns and filters on top of it. The restrictions passed to
// the override are kept, so a test can tell what was handed to the source from what the engine
// filters itself.
class TestDataEngine : public DSIDataEngine
{
public:
    explicit TestDataEngine(Varav::DSI::IStatement* in_statement) : DSIDataEngine(in_statement) {}

    DSIMetadataSource* MakeNewMetadataTable(DSIMetadataTableID in_tableId,
                                            DSIMetadataRestrictions& in_restrictions, const varav_wstring&,
                                            const varav_wstring&, bool) override
    {
        // Copied first, so the restrictions can be read even when the source is refused or absent.
        m_restrictions = in_restrictions;
        if (m_fail)
        {
            throw DSIException(L"FuncNotSupported", -1, -1);
        }
        if (TABLETYPE_ONLY_METADATA == in_tableId)
        {
            // Table types need no rows from the test: the real source for them is used here, ahead
            // of the check for empty rows.
            return new DSITableTypeOnlyMetadataSource(in_restrictions);
        }
        if (m_rows.empty())
        {
            // A null source is a valid answer: the engine still builds a result with the columns
            // of the kind and no rows.
            return nullptr;
        }
        // The result outlives this engine in some tests: the source counts nothing here.
        FakeMetadataSource* source = new FakeMetadataSource(in_restrictions, m_rows);
        // Set before the source is handed over, because the engine describes text columns by these
        // lengths.
        source->m_maxTextLengths = m_maxTextLengths;
        return source;
    }

    using DSIDataEngine::IsODBCVersion3;

    std::vector<FakeRow> m_rows;
    // Longest text the source can serve, by column tag; a tag left out says nothing about its
    // column.
    std::map<int, uint32_t> m_maxTextLengths;
    DSIMetadataRestrictions m_restrictions;
    bool m_fail = false;
};

// Holds the object chain a data engine needs, plus the rows and text lengths that Run() gives to a
// new engine. A test fills m_rows, calls Run() and reads the result through Rows() or Cell().
class DSIDataEngineTest : public ::testing::Test
{
protected:
    DSIDataEngineTest() : m_environment(&m_driver), m_connection(&m_environment), m_statement(&m_connection)
    {
    }

    AutoPtr<IResult> Run(DSIMetadataTableID in_kind, const std::vector<Variant>& in_arguments,
                         bool in_identifiers = false)
    {
        // The engine is local and gone before the caller reads the first row, so the result has to
        // own its source, columns and filters.
        TestDataEngine engine(&m_statement);
        engine.m_rows = m_rows;
        engine.m_maxTextLengths = m_maxTextLengths;
        AutoPtr<IResult> result(engine.MakeNewMetadataResult(in_kind, in_arguments, varav_wstring("\\"),
                                                             varav_wstring("\""), in_identifiers));
        // Taken over while the engine still exists. If the call above throws, the previous
        // restrictions stay in the fixture.
        m_restrictions = engine.m_restrictions;
        return result;
    }

    // Every row, each column as text ("NULL" for NULL).
    static std::vector<std::string> Rows(IResult& in_result)
    {
        std::vector<std::string> rows;
        IColumns* columns = in_result.GetSelectColumns();
        // Starts before the first row and runs to the end, so a second call on the same result
        // gives no rows unless the cursor is closed in between.
        while (in_result.Move(DSI_DIR_NEXT, 0))
        {
            std::string row;
            for (uint16_t i = 0; i < columns->GetColumnCount(); ++i)
            {
                row += (0 == i) ? "" : "|";
                row += Cell(in_result, i);
            }
            rows.push_back(row);
        }
        return rows;
    }

    static std::string Cell(IResult& in_result, uint16_t in_column)
    {
        SqlTypeMetadata* type = in_result.GetSelectColumns()->GetColumn(in_column)->GetMetadata();
        // Builds a separate type object and data holder for each cell from the column's type, so
        // the result's own metadata is not touched by the read.
        AutoPtr<SqlTypeMetadata> metadata = SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(
            type->GetSqlType(), type->IsUnsigned());
        AutoPtr<SqlData> data = SqlDataFactory::GetInstance().CreateNewSqlData(metadata.Get());
        in_result.RetrieveData(in_column, data.Get(), 0, -1);
        std::string text;
        // Tested before the buffer is looked at, since a NULL has no value to read. The text
        // "NULL" in a row therefore also stands for a real string of that name; the test rows
        // avoid it.
        if (data->IsNull())
        {
            text = "NULL";
        }
        else if ((SQL_WVARCHAR == type->GetSqlType()) || (SQL_WCHAR == type->GetSqlType()))
        {
            // The buffer holds raw bytes in the encoding the type names, so it is decoded with
            // that encoding and the byte length before it becomes UTF-8.
            text = varav_wstring(static_cast<const unsigned char*>(data->GetBuffer()),
                                 static_cast<int>(data->GetLength()), metadata->GetEncoding())
                       .GetAsUTF8();
        }
        else if (SQL_SMALLINT == type->GetSqlType())
        {
            // The cast must match the width of the SQL type. Anything that is neither text nor
            // SMALLINT is read as 32 bits below, so a column of another width needs its own
            // branch.
            text = std::to_string(*static_cast<int16_t*>(data->GetBuffer()));
        }
        else
        {
            text = std::to_string(*static_cast<int32_t*>(data->GetBuffer()));
        }
        // Releases the data while the metadata it was made from still exists.
        data = nullptr;
        return text;
    }

    Varav::Tests::ScopedTestSettings m_settings;
    TestDSIDriver m_driver;
    TestDSIEnvironment m_environment;
    TestDSIConnection m_connection;
    TestDSIStatement m_statement;
    std::vector<FakeRow> m_rows;
    std::map<int, uint32_t> m_maxTextLengths;
    DSIMetadataRestrictions m_restrictions;
};

// A row for the tables catalog, in the catalog "CAT". The remarks cell is a default FakeCell,
// which reads as NULL, hence the "|NULL" at the end of the expected rows.
FakeRow Table(const char* in_schema, const char* in_name, const char* in_type)
{
    return FakeRow{{TAG_TABLE_CAT, FakeCell::Text("CAT")},
                   {TAG_TABLE_SCHEM, FakeCell::Text(in_schema)},
                   {TAG_TABLE_NAME, FakeCell::Text(in_name)},
                   {TAG_TABLE_TYPE, FakeCell::Text(in_type)},
                   {TAG_REMARKS, FakeCell()}};
}

} // namespace

TEST_F(DSIDataEngineTest, TablesAreFilteredByPatternAndTypeList)
{
    m_rows = {Table("S", "ORDERS", "TABLE"), Table("S", "ORDER_LINES", "TABLE"),
              Table("S", "ORDERXLINES", "VIEW"), Table("T", "ORDERS_V", "VIEW"),
              Table("S", "CUSTOMERS", "SYSTEM TABLE")};
    struct Case
    {
        const char* schema; // null: NULL
        const char* table;
        const char* types;
        std::vector<std::string> rows;
    };
    // With the escape, "ORDER\_%" finds only the literal underscore. "ORDER__%" needs at least
    // seven characters, so "ORDERS" with six drops out. The type list takes quoted and bare names,
    // ignores case and blanks, and gains no extra entry from the trailing comma; "TABLE" does not
    // match "SYSTEM TABLE". The last row shows that a name pattern, unlike the type list, respects
    // case.
    const Case cases[] = {
        {nullptr,
         "%",
         nullptr,
         {"CAT|S|ORDERS|TABLE|NULL", "CAT|S|ORDER_LINES|TABLE|NULL", "CAT|S|ORDERXLINES|VIEW|NULL",
          "CAT|T|ORDERS_V|VIEW|NULL", "CAT|S|CUSTOMERS|SYSTEM TABLE|NULL"}},
        {"S", "ORDER\\_%", nullptr, {"CAT|S|ORDER_LINES|TABLE|NULL"}},
        {"S", "ORDER__%", "'TABLE' , view", {"CAT|S|ORDER_LINES|TABLE|NULL", "CAT|S|ORDERXLINES|VIEW|NULL"}},
        {"S", "ORDER_%", "view", {"CAT|S|ORDERXLINES|VIEW|NULL"}},
        {nullptr, "%", "TABLE,", {"CAT|S|ORDERS|TABLE|NULL", "CAT|S|ORDER_LINES|TABLE|NULL"}},
        {"%", "orders", nullptr, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.table);
        // The arguments stand in the order catalog, schema, table, types. A null text becomes an
        // empty Variant, which restricts nothing.
        AutoPtr<IResult> result =
            Run(TABLES_METADATA, {Variant(), c.schema ? Variant(c.schema) : Variant(), Variant(c.table),
                                  c.types ? Variant(c.types) : Variant()});
        EXPECT_EQ(c.rows, Rows(*result));
    }
}

// A text column the source can serve longer values of than the catalog's own length is
// described with the source's length; a shorter one keeps the catalog's.
TEST_F(DSIDataEngineTest, TextColumnsAreDescribedByWhatTheSourceServes)
{
    m_rows = {Table("S", "ORDERS", "TABLE")};
    m_maxTextLengths = {{TAG_REMARKS, 300}, {TAG_TABLE_TYPE, 10}};
    AutoPtr<IResult> result = Run(TABLES_METADATA, {Variant(), Variant(), Variant("%"), Variant()});
    IColumns* columns = result->GetSelectColumns();
    struct Case
    {
        uint16_t column;
        uint32_t size;
    };
    // Column 3 is the table type: the source offers 10, below the catalog's 32, so 32 stays.
    // Column 4 is the remarks, where the source's 300 is longer and wins.
    const Case kCases[] = {{3, 32}, {4, 300}};
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.column);
        EXPECT_EQ(c.size, columns->GetColumn(c.column)->GetColumnSize());
        // The size is kept in the column and again in its type metadata. Both must carry the new
        // length, or a buffer sized from one would not fit the other.
        EXPECT_EQ(c.size, columns->GetColumn(c.column)->GetMetadata()->GetLengthOrIntervalPrecision());
    }
}

TEST_F(DSIDataEngineTest, IdentifierArgumentsIgnoreCaseAndLoseQuotes)
{
    m_rows = {Table("S", "My Table", "TABLE"), Table("S", "MYTABLE", "TABLE"),
              Table("S", "ORDER_LINES", "TABLE")};
    AutoPtr<IResult> quoted =
        Run(TABLES_METADATA, {Variant(), Variant(), Variant("\"my table\""), Variant()}, true);
    EXPECT_EQ((std::vector<std::string>{"CAT|S|My Table|TABLE|NULL"}), Rows(*quoted));
    // The restriction has lost its quotes but keeps the caller's case; case is ignored in the
    // comparison and not by rewriting the argument.
    EXPECT_EQ(varav_wstring("my table"), m_restrictions[TAG_TABLE_NAME]);
    // The blanks after an unquoted name do not count, while the blank inside the quoted name above
    // is part of it.
    AutoPtr<IResult> blanks =
        Run(TABLES_METADATA, {Variant(), Variant(), Variant("mytable  "), Variant()}, true);
    EXPECT_EQ((std::vector<std::string>{"CAT|S|MYTABLE|TABLE|NULL"}), Rows(*blanks));
    // As an identifier, "_" is no wildcard.
    AutoPtr<IResult> literal =
        Run(TABLES_METADATA, {Variant(), Variant(), Variant("ORDER_%"), Variant()}, true);
    EXPECT_TRUE(Rows(*literal).empty());
}

TEST_F(DSIDataEngineTest, WithoutEngineFilteringTheSourceGetsEveryRestriction)
{
    // Has to be set before Run(), which builds the engine and the result.
    m_driver.SetProperty(DSI_PERFORM_FILTERING, AttributeData::MakeNewUInt32AttributeData(0));
    m_rows = {Table("S", "ORDERS", "TABLE"), Table("S", "CUSTOMERS", "VIEW")};
    AutoPtr<IResult> result = Run(TABLES_METADATA, {Variant(), Variant(), Variant("ORD%"), Variant("VIEW")});
    // No row satisfies both restrictions: ORDERS is a table and CUSTOMERS does not start with
    // "ORD". Both still come back, because with filtering off the engine leaves the selection to
    // the source and this one serves its rows regardless.
    EXPECT_EQ(2u, Rows(*result).size());
    EXPECT_EQ(varav_wstring("ORD%"), m_restrictions[TAG_TABLE_NAME]);
    EXPECT_EQ(varav_wstring("VIEW"), m_restrictions[TAG_TABLE_TYPE]);
}

TEST_F(DSIDataEngineTest, TableTypesComeWithoutAServerAndWithDerivedNulls)
{
    AutoPtr<IResult> result = Run(TABLETYPE_ONLY_METADATA, {Variant(), Variant(), Variant(), Variant("%")});
    // The source knows only the type names; the other four columns are derived as NULL to keep the
    // layout of the tables catalog.
    EXPECT_EQ((std::vector<std::string>{"NULL|NULL|NULL|TABLE|NULL", "NULL|NULL|NULL|SYSTEM TABLE|NULL",
                                        "NULL|NULL|NULL|VIEW|NULL"}),
              Rows(*result));
    EXPECT_FALSE(result->Move(DSI_DIR_NEXT, 0));
    // Closing the cursor puts it back before the first row, so the next Move finds "TABLE" again.
    // Without it the result stays at its end.
    result->CloseCursor();
    ASSERT_TRUE(result->Move(DSI_DIR_NEXT, 0));
    EXPECT_EQ("TABLE", Cell(*result, 3));
}

TEST_F(DSIDataEngineTest, ScopeAndDataTypeFilters)
{
    const auto special = [](int in_scope, const char* in_name)
    {
        FakeRow row{{TAG_COLUMN_NAME, FakeCell::Text(in_name)}, {TAG_TABLE_NAME, FakeCell::Text("T")}};
        // A negative scope stands for a row whose scope is NULL.
        row[TAG_SCOPE] = (in_scope < 0) ? FakeCell() : FakeCell::Number(in_scope);
        return row;
    };
    m_rows = {special(SQL_SCOPE_CURROW, "A"), special(SQL_SCOPE_TRANSACTION, "B"),
              special(SQL_SCOPE_SESSION, "C"), special(-1, "D")};
    // The requested scope is a minimum: transaction (1) drops the current-row scope (0) and keeps
    // session (2). The row with a NULL scope is kept as well.
    AutoPtr<IResult> scoped = Run(SPECIAL_COLUMNS_METADATA,
                                  {Variant(uint16_t(SQL_BEST_ROWID)), Variant(), Variant(), Variant("T"),
                                   Variant(int16_t(SQL_SCOPE_TRANSACTION)), Variant(uint16_t(SQL_NULLABLE))});
    std::vector<std::string> names;
    while (scoped->Move(DSI_DIR_NEXT, 0))
    {
        // Column 0 is the scope, so the column name is at index 1.
        names.push_back(Cell(*scoped, 1));
    }
    EXPECT_EQ((std::vector<std::string>{"B", "C", "D"}), names);

    const auto type = [](int in_dataType, const char* in_name)
    {
        FakeRow row{{TAG_TYPE_NAME, FakeCell::Text(in_name)}};
        // The limit lies well below zero because ODBC has valid negative type codes, such as -9
        // for SQL_WVARCHAR. Only -1000 is used here to ask for a NULL type.
        row[TAG_DATA_TYPE] = (in_dataType < -100) ? FakeCell() : FakeCell::Number(in_dataType);
        return row;
    };
    m_rows = {type(SQL_INTEGER, "INTEGER"), type(SQL_TYPE_DATE, "DATE"), type(-1000, "NULLTYPE"),
              type(SQL_VARCHAR, "VARCHAR")};
    // SQL_DATE is the ODBC 2 code 9. The environment is not set to version 2 here, so it is
    // translated to 91 before it reaches the source and the filter, and it finds the SQL_TYPE_DATE
    // row.
    AutoPtr<IResult> dates = Run(TYPE_INFO_METADATA, {Variant(int16_t(SQL_DATE))});
    ASSERT_TRUE(dates->Move(DSI_DIR_NEXT, 0));
    EXPECT_EQ("DATE", Cell(*dates, 0));
    EXPECT_FALSE(dates->Move(DSI_DIR_NEXT, 0));
    EXPECT_EQ(varav_wstring("91"), m_restrictions[TAG_DATA_TYPE]);
    AutoPtr<IResult> all = Run(TYPE_INFO_METADATA, {Variant(int16_t(SQL_ALL_TYPES))});
    // SQL_ALL_TYPES lifts the restriction, so even the row with a NULL type is returned.
    EXPECT_EQ(4u, Rows(*all).size());
}

TEST_F(DSIDataEngineTest, OdbcTwoApplicationsGetTheirOwnDateCodes)
{
    // For an ODBC 2 application the translation runs the other way: 91 is asked for and 9 reaches
    // the source, whose row carries the old code too.
    m_environment.SetProperty(DSI_ENV_ODBC_VERSION, AttributeData::MakeNewInt32AttributeData(2));
    m_rows = {FakeRow{{TAG_TYPE_NAME, FakeCell::Text("DATE")}, {TAG_DATA_TYPE, FakeCell::Number(SQL_DATE)}}};
    AutoPtr<IResult> result = Run(TYPE_INFO_METADATA, {Variant(int16_t(SQL_TYPE_DATE))});
    EXPECT_EQ(varav_wstring("9"), m_restrictions[TAG_DATA_TYPE]);
    EXPECT_EQ(1u, Rows(*result).size());
}

TEST_F(DSIDataEngineTest, KindsWithoutASourceHaveTheirColumnsAndNoRows)
{
    struct Case
    {
        DSIMetadataTableID kind;
        uint16_t columns;
        const char* first;
    };
    const Case cases[] = {
        {TABLES_METADATA, 5, "TABLE_CAT"},           {COLUMNS_METADATA, 19, "TABLE_CAT"},
        {FOREIGN_KEYS_METADATA, 14, "PKTABLE_CAT"},  {PRIMARY_KEYS_METADATA, 6, "TABLE_CAT"},
        {SPECIAL_COLUMNS_METADATA, 8, "SCOPE"},      {STATISTICS_METADATA, 13, "TABLE_CAT"},
        {PROCEDURES_METADATA, 8, "PROCEDURE_CAT"},   {PROCEDURE_COLUMNS_METADATA, 21, "PROCEDURE_CAT"},
        {TYPE_INFO_METADATA, 20, "TYPE_NAME"},       {TABLE_PRIVILEGES_METADATA, 7, "TABLE_CAT"},
        {COLUMN_PRIVILEGES_METADATA, 8, "TABLE_CAT"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.kind);
        // One list of six zero arguments serves each kind in the table. m_rows is empty, so the
        // engine gets a null source each time.
        AutoPtr<IResult> result = Run(c.kind, std::vector<Variant>(6, Variant(int16_t(0))));
        IColumns* columns = result->GetSelectColumns();
        // Stops here on a wrong count, since the lookups below index by it.
        ASSERT_EQ(c.columns, columns->GetColumnCount());
        varav_wstring name;
        columns->GetColumn(0)->GetName(name);
        EXPECT_EQ(c.first, name.GetAsUTF8());
        EXPECT_FALSE(result->Move(DSI_DIR_NEXT, 0));
        // Indexes start at 0, so the column count itself is the first invalid one.
        EXPECT_THROW(columns->GetColumn(c.columns), BadColumnException);
    }
}

TEST_F(DSIDataEngineTest, FailuresAreLoggedAndNothingLeaks)
{
    TestDataEngine engine(&m_statement);
    engine.m_fail = true;
    // Errors are counted from here, as the log belongs to the driver and may hold earlier entries.
    const size_t before = m_driver.m_log.Errors().size();
    // Fails inside the source factory, while the next call fails on a table kind that is refused.
    // The AutoPtr around each call frees the result should one come back after all.
    EXPECT_THROW(
        AutoPtr<IResult>(engine.MakeNewMetadataResult(TABLES_METADATA, std::vector<Variant>(4),
                                                      varav_wstring("\\"), varav_wstring("\""), false)),
        DSIException);
    EXPECT_THROW(
        AutoPtr<IResult>(engine.MakeNewMetadataResult(static_cast<DSIMetadataTableID>(15), {},
                                                      varav_wstring("\\"), varav_wstring("\""), false)),
        DSIException);
    const std::vector<std::string> errors = m_driver.m_log.Errors();
    // One entry for each failure: an error logged both where it is thrown and where it is caught
    // would make the count too high.
    ASSERT_EQ(before + 2, errors.size());
    EXPECT_NE(std::string::npos, errors[before].find("DSIDataEngine::MakeNewMetadataResult"));
}

TEST_F(DSIDataEngineTest, ResultRefusalsAndDerivedColumns)
{
    m_rows = {Table("S", "A", "TABLE")};
    std::vector<DSIOutputMetadataColumn*> columns;
    DSIOutputMetadataColumnFactory::PopulateDSIOutputMetadataColumnList(&m_statement, TABLES_METADATA, false,
                                                                        columns);
    // A sixth column with a derivation the result does not know. It can be created and listed
    // without complaint and fails only when its cell is read, as column 5 below.
    AutoPtr<DSIOutputMetadataColumn> odd = DSIOutputMetadataColumnFactory::CreateDSIMetadataColumn(
        &m_statement, TABLES_METADATA, TAG_REMARKS, static_cast<DSIDerivedMetadataColumnID>(202), false);
    // Detach gives up ownership, so the column is not freed twice once the result has taken over
    // the list.
    columns.push_back(odd.Detach());
    std::vector<DSIMetadataFilter*> filters;
    int destroyed = 0;
    FilteredMetadataResult result(new FakeMetadataSource(DSIMetadataRestrictions(), m_rows, &destroyed),
                                  columns, filters, nullptr, true);
    // The emptied list shows that the result now owns the columns; the caller has nothing left to
    // delete.
    EXPECT_TRUE(columns.empty());
    ASSERT_TRUE(result.Move(DSI_DIR_NEXT, 0));
    EXPECT_EQ("A", Cell(result, 2));
    EXPECT_THROW(Cell(result, 5), DSIException);
    // Index 6 is past the six columns and gives BadColumnException, unlike column 5, which exists
    // but cannot be derived.
    EXPECT_THROW(Cell(result, 6), BadColumnException);
    EXPECT_THROW(result.MarkCell(0), DSIException);
    EXPECT_THROW(result.SetCursorType(static_cast<DSICursorType>(1)), DSIException);
    result.SetCursorType(DSI_FORWARD_ONLY);
    EXPECT_FALSE(result.HasRowCount());
    EXPECT_EQ(DSI_RESULT_SET, result.GetResultType());
    result.SetDataNeeded(5, true);
    EXPECT_TRUE(result.GetDataNeeded(5));
    EXPECT_FALSE(result.GetDataNeeded(4));
    // Asking about a column that does not exist answers false instead of throwing.
    EXPECT_FALSE(result.GetDataNeeded(6));
    // None of the refusals above may cost the result its source, which has to live as long as the
    // result does.
    EXPECT_EQ(0, destroyed);

    std::vector<DSIOutputMetadataColumn*> statisticsColumns;
    DSIOutputMetadataColumnFactory::PopulateDSIOutputMetadataColumnList(&m_statement, STATISTICS_METADATA,
                                                                        false, statisticsColumns);
    const std::vector<FakeRow> index = {
        FakeRow{{TAG_ASC_OR_DESC, FakeCell::Text("A")}, {TAG_COLUMN_NAME, FakeCell::Text("ID")}}};
    FilteredMetadataResult statistics(new FakeMetadataSource(DSIMetadataRestrictions(), index),
                                      statisticsColumns, filters, nullptr, true);
    ASSERT_TRUE(statistics.Move(DSI_DIR_NEXT, 0));
    EXPECT_EQ("A", Cell(statistics, 9));
    // Takes effect on the row already under the cursor: the sort order in column 9 turns NULL
    // without another Move, and the column name in column 8 is unaffected.
    statistics.SetIsSqlStatistics(true);
    EXPECT_EQ("NULL", Cell(statistics, 9));
    EXPECT_EQ("ID", Cell(statistics, 8));

    std::vector<DSIOutputMetadataColumn*> none;
    // A result cannot be built without a source, so the constructor throws; a kind without a
    // source needs another way to an empty result.
    EXPECT_THROW(FilteredMetadataResult(nullptr, none, filters, nullptr, true), DSIException);
    std::vector<DSIOutputMetadataColumn*> basicColumns;
    DSIOutputMetadataColumnFactory::PopulateDSIOutputMetadataColumnList(&m_statement, CATALOG_ONLY_METADATA,
                                                                        false, basicColumns);
    BasicFilteredMetadataResult basic(new FakeMetadataSource(DSIMetadataRestrictions(), m_rows, &destroyed),
                                      basicColumns, filters, nullptr, true);
    ASSERT_TRUE(basic.Move(DSI_DIR_NEXT, 0));
    EXPECT_EQ("CAT", Cell(basic, 0));
    EXPECT_THROW(Cell(basic, 1), DSIException);
}

TEST_F(DSIDataEngineTest, RejectedRowsAreNotAskedForLaterFilters)
{
    m_rows = {Table("S", "A", "TABLE"), Table("X", "B", "TABLE")};
    TestDataEngine engine(&m_statement);
    engine.m_rows = m_rows;
    AutoPtr<IResult> result(engine.MakeNewMetadataResult(TABLES_METADATA,
                                                         {Variant(), Variant("X"), Variant("B"), Variant()},
                                                         varav_wstring("\\"), varav_wstring("\""), false));
    // The first row fails on schema "X" already, so this single Move has to step over it and stop
    // on the second.
    ASSERT_TRUE(result->Move(DSI_DIR_NEXT, 0));
    EXPECT_EQ("B", Cell(*result, 2));
}

// An OLE DB client (environment property 4 is 3) gets the adapter of the catalog kind, but only
// for identifier arguments; every other client, and kinds without an adapter, get the filtered
// result itself. The adapted type catalogue asks its source for every type. The columns are
// still laid out for ODBC: an adapter that needs an OLE DB column refuses, and nothing leaks.
TEST_F(DSIDataEngineTest, OLEDBClientsGetAdaptedResultsForIdentifierArguments)
{
    // What a case expects: the plain filtered result, an adapter around it, or an exception while
    // the adapter is being built.
    enum Outcome
    {
        FILTERED,
        ADAPTED,
        REFUSED
    };
    struct Case
    {
        int32_t clientKind;
        bool identifiers;
        DSIMetadataTableID kind;
        Outcome outcome;
        bool isTypeRestricted;
    };
    // The two conditions are varied one at a time. Primary keys stay filtered for client 0 and for
    // client 3 without identifiers, and reach the adapter only with both. The tables kind has no
    // adapter and stays filtered even then.
    const Case kCases[] = {
        {0, true, PRIMARY_KEYS_METADATA, FILTERED, false}, {3, false, PRIMARY_KEYS_METADATA, FILTERED, false},
        {3, true, PRIMARY_KEYS_METADATA, REFUSED, false},  {3, true, TABLES_METADATA, FILTERED, false},
        {0, true, TYPE_INFO_METADATA, FILTERED, true},     {3, false, TYPE_INFO_METADATA, FILTERED, true},
        {3, true, TYPE_INFO_METADATA, ADAPTED, false},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(std::to_string(c.clientKind) + (c.identifiers ? " identifiers " : " ") +
                     std::to_string(static_cast<int>(c.kind)));
        m_environment.SetProperty(DSI_ENV_CLIENT_API, AttributeData::MakeNewInt32AttributeData(c.clientKind));
        // The cases share the fixture, so rows left from the tables case would otherwise feed the
        // type catalogue that follows it.
        m_rows.clear();
        m_restrictions.clear();
        std::vector<Variant> arguments;
        if (TYPE_INFO_METADATA == c.kind)
        {
            // A real type is asked for, so a missing type restriction afterwards can only mean
            // that it was dropped for the adapter.
            arguments.push_back(Variant(int16_t(SQL_VARCHAR)));
        }
        else if (TABLES_METADATA == c.kind)
        {
            m_rows = {Table("S", "T", "TABLE")};
            arguments = {Variant("CAT"), Variant("S"), Variant("T"), Variant()};
        }
        else
        {
            m_rows = {FakeRow{{TAG_PKTABLE_CAT, FakeCell::Text("CAT")},
                              {TAG_PKTABLE_SCHEM, FakeCell::Text("S")},
                              {TAG_PKTABLE_NAME, FakeCell::Text("T")},
                              {TAG_PKCOLUMN_NAME, FakeCell::Text("ID")},
                              {TAG_KEY_SEQ, FakeCell::Number(1)},
                              {TAG_PK_NAME, FakeCell::Text("PK_T")}}};
            arguments = {Variant("CAT"), Variant("S"), Variant("T")};
        }
        if (REFUSED == c.outcome)
        {
            EXPECT_THROW(Run(c.kind, arguments, c.identifiers), ErrorException);
            continue;
        }
        AutoPtr<IResult> result = Run(c.kind, arguments, c.identifiers);
        ASSERT_NE(nullptr, result.Get());
        // Both casts are checked because an unexpected third result class would pass either one
        // alone in some cases.
        EXPECT_EQ(ADAPTED == c.outcome, nullptr != dynamic_cast<SchemaResultAdapter*>(result.Get()));
        EXPECT_EQ(FILTERED == c.outcome, nullptr != dynamic_cast<FilteredMetadataResult*>(result.Get()));
        // Looks at what reached the source: a plain type catalogue is restricted to SQL_VARCHAR,
        // while the adapted one has no entry for the data type.
        EXPECT_EQ(c.isTypeRestricted, m_restrictions.end() != m_restrictions.find(TAG_DATA_TYPE));
    }
}
