// The catalog functions through the Vidovev data engine against the dialect server: tables,
// columns, the type catalogue and the catalog list, and no server statement left open.

#include "../../DSI/TestSettings.h"
#include "../../Vidovev/CollectingLogger.h"
#include "Common/FaultProxy.h"
#include "Common/TemporaryDirectory.h"
#include "Common/TestPeers.h"

#include "DSI/Client/IColumn.h"
#include "DSI/Client/IColumns.h"
#include "DSI/Client/IResult.h"
#include "DSI/DSIDataEngine.h"
#include "DSI/IStatement.h"
#include "Support/AutoPtr.h"
#include "Support/ErrorException.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlDataFactory.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"
#include "Vidovev/Core/ZORarezidive.h"
#include "Vidovev/POQueryExecutor.h"
#include "Vidovev/VEZoraVadeze.h"

#include <gtest/gtest.h>
#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace Varav::DSI;
using namespace Varav::Vidovev;
using Varav::EndToEnd::FaultProxy;
using Varav::EndToEnd::TemporaryDirectory;
using Varav::EndToEnd::TestPeers;
using Varav::Support::AutoPtr;
using Varav::Support::SqlData;
using Varav::Support::SqlTypeMetadata;
using Varav::Support::varav_wstring;
using Varav::Support::Variant;

namespace
{

std::string PortOf(const std::string& in_url)
{
    const size_t colon = in_url.rfind(':');
    return in_url.substr(colon + 1, in_url.find('/', colon) - colon - 1);
}

// Every row of a result, each column by name as text ("NULL" for NULL).
std::vector<std::map<std::string, std::string>> Rows(IResult& in_result)
{
    std::vector<std::map<std::string, std::string>> rows;
    IColumns* columns = in_result.GetSelectColumns();
    // The result starts before its first row, so the first Move already lands on row one and an
    // empty result gives an empty vector.
    while (in_result.Move(DSI_DIR_NEXT, 0))
    {
        std::map<std::string, std::string> row;
        for (uint16_t i = 0; i < columns->GetColumnCount(); ++i)
        {
            IColumn* column = columns->GetColumn(i);
            varav_wstring name;
            column->GetName(name);
            const int16_t type = column->GetMetadata()->GetSqlType();
            // A fresh buffer is built for each cell from the column's type code and signedness, so
            // no value or NULL flag carries over from the previous cell.
            AutoPtr<SqlTypeMetadata> metadata =
                Varav::Support::SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(
                    type, column->GetMetadata()->IsUnsigned());
            AutoPtr<SqlData> data =
                Varav::Support::SqlDataFactory::GetInstance().CreateNewSqlData(metadata.Get());
            in_result.RetrieveData(i, data.Get(), 0, -1);
            std::string text;
            // NULL is tested before any branch reads the buffer, which holds no value in that
            // case.
            if (data->IsNull())
            {
                text = "NULL";
            }
            else if ((SQL_WVARCHAR == type) || (SQL_WCHAR == type))
            {
                text = varav_wstring(static_cast<const unsigned char*>(data->GetBuffer()),
                                     static_cast<int>(data->GetLength()), metadata->GetEncoding())
                           .GetAsUTF8();
            }
            else if (SQL_SMALLINT == type)
            {
                text = std::to_string(*static_cast<int16_t*>(data->GetBuffer()));
            }
            else
            {
                // Whatever is not wide text or SQL_SMALLINT is read as a 32-bit integer. A catalog
                // result with a column of another type needs its own branch above.
                text = std::to_string(*static_cast<int32_t*>(data->GetBuffer()));
            }
            // Releases the data while the metadata it was created from is still alive.
            data = nullptr;
            // Keyed by name, so two columns of the same name would collapse into one entry. The
            // tests' checks of row.size() therefore count distinct column names.
            row[name.GetAsUTF8()] = text;
        }
        rows.push_back(row);
    }
    return rows;
}

// Only the port is taken from the URL; the host is the loopback address whatever the URL says. The
// Unicode key is added only on request, so otherwise the connection runs with the driver's own
// default.
DSIConnSettingsMap KeysFor(const std::string& in_url, bool in_unicode = false)
{
    DSIConnSettingsMap keys;
    keys[varav_wstring("Host")] = Variant("127.0.0.1");
    keys[varav_wstring("Port")] = Variant(PortOf(in_url).c_str());
    if (in_unicode)
    {
        keys[varav_wstring("UseUnicodeSqlCharacterTypes")] = Variant("1");
    }
    return keys;
}

// Holds one open connection with a statement, an engine and a table of its own for each test. Run
// and Catalog both go through m_engine, so they work only between SetUp and TearDown.
class CatalogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Unicode() is asked here rather than in a constructor, where a derived class's override
        // would not be reached yet.
        const DSIConnSettingsMap keys = KeysFor(TestPeers::Url("DIALECT_PROTOBUF"), Unicode());
        m_connection.reset(new ZORarezidive(nullptr, &m_log));
        m_connection->Connect(keys);
        m_statement = m_connection->CreateStatement();
        m_engine = m_statement->CreateDataEngine();
        // The process id keeps test processes that share the server apart: process 4711 gets
        // V3CAT_4711_T. Tests within one process reuse the name, which works because TearDown
        // drops the table each time.
        m_table = "V3CAT_" + std::to_string(getpid()) + "_T";
        Run("CREATE TABLE " + m_table + " (ID INTEGER, NAME VARCHAR(10), TS TIMESTAMP, D DATE)");
    }

    // Lets a derived fixture run the same setup with wide character types switched on.
    virtual bool Unicode() const { return false; }

    void TearDown() override
    {
        // The drop needs the engine, so it comes first. Then the engine goes before the statement
        // that created it, and both before the connection is closed.
        Run("DROP TABLE " + m_table);
        m_engine = AutoPtr<IDataEngine>();
        m_statement = AutoPtr<IStatement>();
        m_connection->Disconnect();
    }

    void Run(const std::string& in_sql)
    {
        // The downcast is unchecked and relies on m_engine having come from a ZORarezidive
        // connection. The caller owns the executor that Prepare returns, hence the unique_ptr.
        std::unique_ptr<POQueryExecutor> executor(
            static_cast<VEZoraVadeze&>(*m_engine).Prepare(varav_wstring(in_sql)));
        std::vector<POParamSetStatus> statuses;
        executor->Execute({}, statuses);
    }

    // Asks the engine for one kind of catalog result and drains it into text rows. The arguments
    // are positional and differ by kind; a default Variant leaves that filter unset. An
    // ErrorException is recorded as a test failure and gives no rows, so a check for an empty
    // result cannot pass unnoticed on an error.
    std::vector<std::map<std::string, std::string>> Catalog(DSIMetadataTableID in_kind,
                                                            const std::vector<Variant>& in_arguments)
    {
        try
        {
            AutoPtr<IResult> result(m_engine->MakeNewMetadataResult(
                in_kind, in_arguments, varav_wstring("\\"), varav_wstring("\""), false));
            // Reading stays inside the try, so an error raised while rows are fetched is reported
            // the same way as one raised by the request.
            return Rows(*result);
        }
        catch (const Varav::Support::ErrorException& e)
        {
            ADD_FAILURE() << "catalog kind " << in_kind << ": " << e.ToString().GetAsUTF8();
            return {};
        }
    }

    Varav::Tests::ScopedTestSettings m_testSettings;
    // Declared before m_connection, which holds a raw pointer to it, so that the log is destroyed
    // after the connection.
    VaravTest::CollectingLogger m_log{Varav::Support::LOG_WARNING};
    std::unique_ptr<ZORarezidive> m_connection;
    AutoPtr<IStatement> m_statement;
    AutoPtr<IDataEngine> m_engine;
    std::string m_table;
};

} // namespace

TEST_F(CatalogTest, TablesColumnsTypesAndCatalogs)
{
    // Remembers how long the request log is now; the count at the end starts here and so leaves
    // out the requests made by SetUp.
    const size_t logMark = TestPeers::RequestLog("DIALECT_PROTOBUF").size();

    const auto catalogs = Catalog(CATALOG_ONLY_METADATA, {Variant("%")});
    ASSERT_EQ(1u, catalogs.size());
    EXPECT_EQ("VIDOVEV#", catalogs[0].at("TABLE_CAT"));
    EXPECT_EQ("NULL", catalogs[0].at("TABLE_SCHEM"));

    // The same schema is matched in three ways: by the match-all pattern, by its exact name, and
    // by "VIDOVEV_", where the underscore stands for the single character "#".
    for (const char* schema : {"%", "VIDOVEV#", "VIDOVEV_"})
    {
        SCOPED_TRACE(schema);
        const auto tables =
            Catalog(TABLES_METADATA, {Variant(), Variant(schema), Variant(m_table), Variant()});
        ASSERT_EQ(1u, tables.size());
        EXPECT_EQ("VIDOVEV#", tables[0].at("TABLE_CAT"));
        EXPECT_EQ(m_table, tables[0].at("TABLE_NAME"));
        EXPECT_EQ("TABLE", tables[0].at("TABLE_TYPE"));
    }
    // Cuts off "_T" and appends "_%": V3CAT_4711_T gives V3CAT_4711_%, where "_" matches the last
    // underscore and "%" the T.
    const std::string pattern = m_table.substr(0, m_table.size() - 2) + "_%";
    // The type list mixes a bare and a quoted entry with a space after the comma, and the table
    // must still be found. The same pattern with VIEW alone then finds nothing, which shows that
    // the type filter is applied.
    EXPECT_EQ(
        1u,
        Catalog(TABLES_METADATA, {Variant(), Variant(), Variant(pattern), Variant("VIEW, 'TABLE'")}).size());
    EXPECT_TRUE(Catalog(TABLES_METADATA, {Variant(), Variant(), Variant(pattern), Variant("VIEW")}).empty());

    const auto types = Catalog(TABLETYPE_ONLY_METADATA, {});
    ASSERT_EQ(3u, types.size());
    EXPECT_EQ("SYSTEM TABLE", types[1].at("TABLE_TYPE"));

    const auto columns = Catalog(COLUMNS_METADATA, {Variant(), Variant(), Variant(m_table), Variant("%")});
    ASSERT_EQ(4u, columns.size());
    std::map<std::string, std::map<std::string, std::string>> byName;
    // Indexed by column name so that the checks below do not depend on the order of the rows.
    for (const auto& row : columns)
    {
        // ODBC defines 18 columns for SQLColumns; USER_DATA_TYPE is the nineteenth.
        EXPECT_EQ(19u, row.size());
        EXPECT_EQ("0", row.at("USER_DATA_TYPE"));
        byName[row.at("COLUMN_NAME")] = row;
    }
    EXPECT_EQ("12", byName["NAME"].at("DATA_TYPE"));
    EXPECT_EQ("10", byName["NAME"].at("COLUMN_SIZE"));
    EXPECT_EQ("41", byName["NAME"].at("BUFFER_LENGTH"));
    EXPECT_EQ("10", byName["NAME"].at("CHAR_OCTET_LENGTH"));
    EXPECT_EQ("NULL", byName["NAME"].at("NUM_PREC_RADIX"));
    EXPECT_EQ("4", byName["ID"].at("DATA_TYPE"));
    EXPECT_EQ("0", byName["ID"].at("DECIMAL_DIGITS"));
    EXPECT_EQ("10", byName["ID"].at("NUM_PREC_RADIX"));
    // ODBC 3 codes: 93 is a timestamp and 91 a date. SQL_DATA_TYPE instead holds the general
    // datetime code 9, and SQL_DATETIME_SUB tells the two apart, 3 for a timestamp and 1 for a
    // date.
    EXPECT_EQ("93", byName["TS"].at("DATA_TYPE"));
    EXPECT_EQ("3", byName["TS"].at("DECIMAL_DIGITS"));
    EXPECT_EQ("3", byName["TS"].at("SQL_DATETIME_SUB"));
    EXPECT_EQ("9", byName["TS"].at("SQL_DATA_TYPE"));
    EXPECT_EQ("91", byName["D"].at("DATA_TYPE"));
    EXPECT_EQ("1", byName["D"].at("SQL_DATETIME_SUB"));
    EXPECT_EQ("NULL", byName["D"].at("DECIMAL_DIGITS"));

    const auto typeInfo = Catalog(TYPE_INFO_METADATA, {Variant(int16_t(SQL_ALL_TYPES))});
    ASSERT_FALSE(typeInfo.empty());
    // Starts at 1 because each row is compared with the one before it. ODBC orders type
    // information by DATA_TYPE, and equal codes are allowed since several types may share one.
    for (size_t i = 1; i < typeInfo.size(); ++i)
    {
        EXPECT_LE(std::stoi(typeInfo[i - 1].at("DATA_TYPE")), std::stoi(typeInfo[i].at("DATA_TYPE")));
        EXPECT_EQ(20u, typeInfo[i].size());
    }
    const auto varchar = Catalog(TYPE_INFO_METADATA, {Variant(int16_t(SQL_VARCHAR))});
    ASSERT_EQ(1u, varchar.size());
    EXPECT_EQ("VARCHAR", varchar[0].at("TYPE_NAME"));

    // Keys and statistics must come back as empty results rather than errors, as Catalog would
    // report an exception as a failure. The six unset arguments stand for catalog, schema and
    // table on the primary and on the foreign side.
    EXPECT_TRUE(Catalog(PRIMARY_KEYS_METADATA, {Variant(), Variant(), Variant(m_table)}).empty());
    EXPECT_TRUE(Catalog(FOREIGN_KEYS_METADATA, std::vector<Variant>(6)).empty());
    EXPECT_TRUE(Catalog(STATISTICS_METADATA, {Variant(), Variant(), Variant(m_table),
                                              Variant(uint16_t(SQL_INDEX_ALL)), Variant(uint16_t(SQL_QUICK))})
                    .empty());

    // Every statement the catalog answers opened on the server is closed again. Other tests
    // talk to the same server at the same time, so the log is read per connection.
    const std::vector<std::string> log = TestPeers::RequestLog("DIALECT_PROTOBUF");
    // Cuts the quoted value that follows the key: a line with "connectionId":"ab1" gives ab1. A
    // line without the key gives an empty string.
    auto connectionOf = [](const std::string& line) {
        const size_t key = line.find("\"connectionId\"");
        if (std::string::npos == key)
        {
            return std::string();
        }
        const size_t start = line.find('"', line.find(':', key)) + 1;
        return line.substr(start, line.find('"', start) - start);
    };
    // For each connection, first counts catalog requests and second counts closed statements.
    std::map<std::string, std::pair<size_t, size_t>> byConnection;
    for (size_t i = logMark; i < log.size(); ++i)
    {
        // The table name holds "_", a wildcard: it stays out of the request and the rows are
        // filtered here, so the request is found by its kind.
        if (std::string::npos != log[i].find("\"kind\":\"getColumns\""))
        {
            // Indexing alone inserts the connection with both counts at zero. This needs a pass of
            // its own because the table requests were logged before getColumns; counting in the
            // same pass would miss them.
            byConnection[connectionOf(log[i])];
        }
    }
    ASSERT_FALSE(byConnection.empty());
    for (size_t i = logMark; i < log.size(); ++i)
    {
        auto found = byConnection.find(connectionOf(log[i]));
        if (byConnection.end() == found)
        {
            continue;
        }
        // The quotes are part of the search text, so a longer name that merely contains one of
        // these words is not counted.
        for (const char* kind : {"\"getTables\"", "\"getColumns\"", "\"getSchemas\""})
        {
            found->second.first += (std::string::npos != log[i].find(kind)) ? 1 : 0;
        }
        found->second.second += (std::string::npos != log[i].find("\"closeStatement\"")) ? 1 : 0;
    }
    // Another test's connection may still be between a request and its close; this test's
    // own made its six requests and has closed every statement by now.
    bool sawClosedRun = false;
    for (const auto& entry : byConnection)
    {
        // One connection with exactly six requests and six closes is enough; the others may be at
        // any stage.
        sawClosedRun = sawClosedRun || ((6u == entry.second.first) && (6u == entry.second.second));
    }
    EXPECT_TRUE(sawClosedRun);
}

namespace
{

// Repeats the fixture with the one connection key changed, so differences from the narrow results
// come from that key.
class UnicodeCatalogTest : public CatalogTest
{
protected:
    bool Unicode() const override { return true; }
};

} // namespace

TEST_F(UnicodeCatalogTest, CharacterColumnsAndTypesAreWide)
{
    const auto columns = Catalog(COLUMNS_METADATA, {Variant(), Variant(), Variant(m_table), Variant("NAME")});
    ASSERT_EQ(1u, columns.size());
    // -9 is SQL_WVARCHAR, where the narrow connection reports 12 for the same column. The size
    // stays at ten characters, but the octet length becomes 40, four bytes for each, instead of
    // 10.
    EXPECT_EQ("-9", columns[0].at("DATA_TYPE"));
    EXPECT_EQ("WVARCHAR", columns[0].at("TYPE_NAME"));
    EXPECT_EQ("10", columns[0].at("COLUMN_SIZE"));
    EXPECT_EQ("40", columns[0].at("CHAR_OCTET_LENGTH"));
    std::vector<std::string> names;
    for (const auto& row : Catalog(TYPE_INFO_METADATA, {Variant(int16_t(SQL_ALL_TYPES))}))
    {
        names.push_back(row.at("TYPE_NAME"));
    }
    // The wide type must replace the narrow one in the type list, not stand beside it.
    EXPECT_NE(names.end(), std::find(names.begin(), names.end(), "WVARCHAR"));
    EXPECT_EQ(names.end(), std::find(names.begin(), names.end(), "VARCHAR"));
}

// Puts a proxy between the driver and the server and breaks the answers to catalog requests. It
// builds its own connection because the fixture's goes straight to the server.
TEST(CatalogFaultTest, FailedCatalogRequestsBecomeErrors)
{
    Varav::Tests::ScopedTestSettings settings;
    VaravTest::CollectingLogger log{Varav::Support::LOG_WARNING};
    TemporaryDirectory directory;
    FaultProxy proxy;
    const std::string url =
        proxy.Start(directory.Path(), TestPeers::Url("DIALECT_PROTOBUF"), FaultProxy::Options());
    ZORarezidive connection(nullptr, &log);
    connection.Connect(KeysFor(url));
    AutoPtr<IStatement> statement = connection.CreateStatement();
    AutoPtr<IDataEngine> engine = statement->CreateDataEngine();
    // Each call sends a new request through the current engine, captured by reference. The table T
    // need not exist, since the calls are expected to fail.
    const auto columns = [&engine] {
        return AutoPtr<IResult>(engine->MakeNewMetadataResult(COLUMNS_METADATA,
                                                              {Variant(), Variant(), Variant("T"), Variant()},
                                                              varav_wstring("\\"), varav_wstring("\""), false));
    };
    // A failed answer leaves the connection usable.
    for (const char* mode : {"status:500", "garbage", "truncate"})
    {
        SCOPED_TRACE(mode);
        proxy.SetMode(mode);
        // The error must come from creating the result, before any row is fetched. Forwarding is
        // restored after each mode so that the fault touches this one request.
        EXPECT_THROW(columns(), Varav::Support::ErrorException);
        proxy.SetMode("forward");
    }
    // Runs on the same connection after all three failures, and one row shows that it still
    // answers.
    AutoPtr<IResult> catalogs(engine->MakeNewMetadataResult(CATALOG_ONLY_METADATA, {Variant("%")},
                                                            varav_wstring("\\"), varav_wstring("\""), false));
    EXPECT_EQ(1u, Rows(*catalogs).size());
    // A connection the server closed is lost: later requests are refused before anything is sent.
    proxy.SetMode("close");
    EXPECT_THROW(columns(), Varav::Support::ErrorException);
    proxy.SetMode("forward");
    // The proxy forwards again here, so this failure can only come from the connection remembering
    // that it was lost.
    EXPECT_THROW(columns(), Varav::Support::ErrorException);
    engine = AutoPtr<IDataEngine>();
    statement = AutoPtr<IStatement>();
    // Disconnecting a lost connection must not throw, or the test would fail here.
    connection.Disconnect();
}
