// What an application sees of an INSERT executed over an array of three parameter sets
// (SQL_ATTR_PARAMSET_SIZE 3) on a seeded test-store connection through unixODBC: with the
// connection's SQL_PARAM_ARRAY_ROW_COUNTS at 1 one row count per set, read in order through
// SQLMoreResults; at 2 one count for the whole array; and a set that fails (a value too long for
// its column) between others: SQL_SUCCESS_WITH_INFO with 22001, the first set's row kept, the
// failed set marked SQL_PARAM_ERROR and the one after it SQL_PARAM_UNUSED. The driver library,
// the work folder and the corpus seed come from the environment (VARAV_TEST_DRIVER,
// VARAV_TEST_WORK, VARAV_TEST_SEED). A set that fails keeps the sets before it whatever the
// statement (INSERT, UPDATE, DELETE) and however the engine reads its target (a scan, an index
// that hands out bookmarks, an index read in place of the table).
#include "ParamArrays/ParamArraysSupport.h"
#include "SeededOdbcSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace
{

namespace SeededOdbc = Varav::Tests::SeededOdbc;

const SQLULEN kSets = 3;
const SQLLEN kNameSize = 16;

class ParamArraysTest : public ::testing::Test, protected SeededOdbc::Session
{
protected:
    static void SetUpTestSuite()
    {
        SeededOdbc::RegisterSeeded(0);
    }

    // Connects with the connection's SQL_PARAM_ARRAY_ROW_COUNTS answer, on a store that reports
    // CREATE and DROP TABLE, and makes the table PA (ID INTEGER, NAME VARCHAR(3)) to insert into.
    void ConnectAndCreate(int in_rowCounts)
    {
        ASSERT_TRUE(SQL_SUCCEEDED(Connect("DSN=VaravSeeded;CreateTable=5633;DropTable=7;connection.95=" +
                                          std::to_string(in_rowCounts))));
        const SeededOdbc::Diagnostic created = Direct("CREATE TABLE PA (ID INTEGER, NAME VARCHAR(3))");
        ASSERT_EQ(SQL_SUCCESS, created.m_rc) << created.m_state << " " << created.m_message;
    }

    SeededOdbc::Diagnostic Direct(const std::string& in_sql)
    {
        return Outcome(SQLExecDirect(m_statement,
                                     reinterpret_cast<SQLCHAR*>(const_cast<char*>(in_sql.c_str())), SQL_NTS));
    }

    // Executes INSERT INTO PA VALUES (?, ?) over the three sets (IDs 1 to 3 and the names).
    SeededOdbc::Diagnostic InsertArray(const std::vector<std::string>& in_names)
    {
        EXPECT_TRUE(SQL_SUCCEEDED(Prepare("INSERT INTO PA VALUES (?, ?)").m_rc));
        for (SQLULEN i = 0; i < kSets; ++i)
        {
            m_ids[i] = static_cast<SQLINTEGER>(i + 1);
            m_idLengths[i] = sizeof(SQLINTEGER);
            std::strncpy(reinterpret_cast<char*>(m_names[i]), in_names[i].c_str(), kNameSize - 1);
            m_nameLengths[i] = SQL_NTS;
            m_statuses[i] = 9999;
        }
        SQLSetStmtAttr(m_statement, SQL_ATTR_PARAM_BIND_TYPE,
                       reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(SQL_PARAM_BIND_BY_COLUMN)), 0);
        SQLSetStmtAttr(m_statement, SQL_ATTR_PARAMSET_SIZE, reinterpret_cast<SQLPOINTER>(kSets), 0);
        SQLSetStmtAttr(m_statement, SQL_ATTR_PARAM_STATUS_PTR, m_statuses, 0);
        SQLSetStmtAttr(m_statement, SQL_ATTR_PARAMS_PROCESSED_PTR, &m_processed, 0);
        SQLBindParameter(m_statement, 1, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0, m_ids, 0,
                         m_idLengths);
        // The column size names room for the longest value: the store's column decides.
        SQLBindParameter(m_statement, 2, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, kNameSize, 0, m_names,
                         kNameSize, m_nameLengths);
        return Outcome(SQLExecute(m_statement));
    }

    // The row count of every result of the execution, "; " between them, as SQLRowCount gives it
    // before and after each SQLMoreResults.
    std::string RowCounts()
    {
        std::string text;
        for (;;)
        {
            SQLLEN count = -2;
            SQLRowCount(m_statement, &count);
            text += (text.empty() ? "" : "; ") + std::to_string(static_cast<long long>(count));
            if (SQL_NO_DATA == SQLMoreResults(m_statement))
            {
                return text;
            }
        }
    }

    // The rows of PA as "ID:NAME", ordered by ID, "; " between them.
    std::string Rows()
    {
        Varav::Tests::ParamArrays::DropArrayBindings(m_statement);
        std::string text;
        const SeededOdbc::Diagnostic selected = Direct("SELECT ID, NAME FROM PA ORDER BY ID");
        if (!SQL_SUCCEEDED(selected.m_rc))
        {
            return "error " + selected.m_state;
        }
        while (SQL_SUCCEEDED(SQLFetch(m_statement)))
        {
            SQLINTEGER id = 0;
            SQLCHAR name[kNameSize] = {0};
            SQLLEN indicator = 0;
            SQLGetData(m_statement, 1, SQL_C_SLONG, &id, 0, nullptr);
            SQLGetData(m_statement, 2, SQL_C_CHAR, name, sizeof(name), &indicator);
            text += (text.empty() ? "" : "; ") + std::to_string(static_cast<int>(id)) + ":" +
                    reinterpret_cast<const char*>(name);
        }
        SQLFreeStmt(m_statement, SQL_CLOSE);
        return text;
    }

    SQLINTEGER m_ids[kSets] = {};
    SQLLEN m_idLengths[kSets] = {};
    SQLCHAR m_names[kSets][kNameSize] = {};
    SQLLEN m_nameLengths[kSets] = {};
    SQLUSMALLINT m_statuses[kSets] = {};
    SQLULEN m_processed = 0;
};

TEST_F(ParamArraysTest, OneRowCountPerSetThroughMoreResults)
{
    ConnectAndCreate(1);
    const SeededOdbc::Diagnostic executed = InsertArray({"a", "bb", "ccc"});
    ASSERT_EQ(SQL_SUCCESS, executed.m_rc) << executed.m_state << " " << executed.m_message;
    EXPECT_EQ("1; 1; 1", RowCounts());
    EXPECT_EQ(kSets, m_processed);
    for (SQLULEN i = 0; i < kSets; ++i)
    {
        EXPECT_EQ(SQL_PARAM_SUCCESS, m_statuses[i]) << i;
    }
    EXPECT_EQ("1:a; 2:bb; 3:ccc", Rows());
}

TEST_F(ParamArraysTest, OneSummedRowCountForTheArray)
{
    ConnectAndCreate(2);
    const SeededOdbc::Diagnostic executed = InsertArray({"a", "bb", "ccc"});
    ASSERT_EQ(SQL_SUCCESS, executed.m_rc) << executed.m_state << " " << executed.m_message;
    EXPECT_EQ("3", RowCounts());
    EXPECT_EQ("1:a; 2:bb; 3:ccc", Rows());
}

TEST_F(ParamArraysTest, FailingSetKeepsTheSetsBeforeIt)
{
    ConnectAndCreate(1);
    const SeededOdbc::Diagnostic executed = InsertArray({"a", "toolong", "c"});
    EXPECT_EQ(SQL_SUCCESS_WITH_INFO, executed.m_rc) << executed.m_state << " " << executed.m_message;
    EXPECT_EQ("22001", executed.m_state) << executed.m_message;
    EXPECT_EQ(SQL_PARAM_SUCCESS, m_statuses[0]);
    EXPECT_EQ(SQL_PARAM_ERROR, m_statuses[1]);
    EXPECT_EQ(SQL_PARAM_UNUSED, m_statuses[2]);
    EXPECT_EQ("1", RowCounts());
    EXPECT_EQ("1:a", Rows());
}

// Text bound where arithmetic wants a number is converted to that number in every set of the
// array, not only the first: the sets after it are never read as the text's bytes.
TEST_F(ParamArraysTest, EverySetConvertsItsValueToThePlacesType)
{
    ConnectAndCreate(2);
    ASSERT_TRUE(SQL_SUCCEEDED(Prepare("INSERT INTO PA VALUES (? * 2, ?)").m_rc));
    SQLCHAR ids[kSets][kNameSize] = {"1", "22", "333"};
    SQLLEN idLengths[kSets] = {SQL_NTS, SQL_NTS, SQL_NTS};
    for (SQLULEN i = 0; i < kSets; ++i)
    {
        std::strncpy(reinterpret_cast<char*>(m_names[i]), std::string(i + 1, 'n').c_str(), kNameSize - 1);
        m_nameLengths[i] = SQL_NTS;
    }
    SQLSetStmtAttr(m_statement, SQL_ATTR_PARAMSET_SIZE, reinterpret_cast<SQLPOINTER>(kSets), 0);
    SQLSetStmtAttr(m_statement, SQL_ATTR_PARAM_STATUS_PTR, m_statuses, 0);
    SQLBindParameter(m_statement, 1, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, kNameSize, 0, ids, kNameSize,
                     idLengths);
    SQLBindParameter(m_statement, 2, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, kNameSize, 0, m_names,
                     kNameSize, m_nameLengths);
    const SeededOdbc::Diagnostic executed = Outcome(SQLExecute(m_statement));
    ASSERT_EQ(SQL_SUCCESS, executed.m_rc) << executed.m_state << " " << executed.m_message;
    EXPECT_EQ("2:n; 44:nn; 666:nnn", Rows());
}

// A set that would repeat a unique key fails with 23000 and writes nothing; the sets before it
// stay, as their statuses say.
TEST_F(ParamArraysTest, SetThatRepeatsAKeyKeepsTheSetsBeforeIt)
{
    ConnectAndCreate(1);
    const SeededOdbc::Diagnostic indexed = Direct("CREATE UNIQUE INDEX UX_PA ON PA (NAME)");
    ASSERT_EQ(SQL_SUCCESS, indexed.m_rc) << indexed.m_state << " " << indexed.m_message;
    const SeededOdbc::Diagnostic executed = InsertArray({"a", "b", "a"});
    EXPECT_EQ(SQL_SUCCESS_WITH_INFO, executed.m_rc) << executed.m_state << " " << executed.m_message;
    EXPECT_EQ("23000", executed.m_state) << executed.m_message;
    EXPECT_EQ(SQL_PARAM_SUCCESS, m_statuses[0]);
    EXPECT_EQ(SQL_PARAM_SUCCESS, m_statuses[1]);
    EXPECT_EQ(SQL_PARAM_ERROR, m_statuses[2]);
    EXPECT_EQ("1:a; 2:b", Rows());
}

// INSERT, UPDATE and DELETE over three sets, one of which fails (a name too long for its column,
// a division by zero), first, in the middle or last: the sets before it succeed and keep their
// changes, the failing one changes nothing and the ones after it stay unused; with the engine
// reading the store's indexes or not (with engine.9 a DELETE reads the primary key's index in
// place of the table: its sets used to be undone with the failing one).
TEST(ParamArraysFailingSetTest, SetsBeforeTheFailingOneKeepTheirChanges)
{
    namespace PA = Varav::Tests::ParamArrays;
    SeededOdbc::RegisterSeeded(0);
    struct Case
    {
        const char* m_kind;
        const char* m_sql;
        std::vector<SQLSMALLINT> m_types;
        // The sets that succeed, and the set that fails in its place.
        std::vector<std::vector<PA::Value>> m_sets;
        std::vector<PA::Value> m_failing;
        const char* m_state;
    };
    const Case kCases[] = {
        {"insert",
         "INSERT INTO PX VALUES (?, ?, ?)",
         {SQL_INTEGER, SQL_VARCHAR, SQL_INTEGER},
         {{PA::Text("4"), PA::Text("d"), PA::Text("40")},
          {PA::Text("5"), PA::Text("e"), PA::Text("50")},
          {PA::Text("6"), PA::Text("f"), PA::Text("60")}},
         {PA::Text("7"), PA::Text("far too long"), PA::Text("70")},
         "22001"},
        {"update",
         "UPDATE PX SET CODE = CODE + 1 WHERE ID / ? = 1",
         {SQL_INTEGER},
         {{PA::Text("1")}, {PA::Text("2")}, {PA::Text("3")}},
         {PA::Text("0")},
         "22012"},
        {"delete",
         "DELETE FROM PX WHERE ID / ? = 1",
         {SQL_INTEGER},
         {{PA::Text("1")}, {PA::Text("2")}, {PA::Text("3")}},
         {PA::Text("0")},
         "22012"},
    };
    const char* const kModes[] = {"", "engine.9=Y", "engine.9=Y;engine.10=Y", "engine.9=Y;engine.10=N"};
    for (const char* mode : kModes)
    {
        PA::ArrayConnection connection;
        ASSERT_TRUE(connection.Open(mode)) << mode;
        for (const Case& c : kCases)
        {
            for (size_t failing = 0; failing < c.m_sets.size(); ++failing)
            {
                SCOPED_TRACE(std::string(c.m_kind) + ", failing set " + std::to_string(failing) + ", mode '" +
                             mode + "'");
                connection.Direct("DROP TABLE PX");
                ASSERT_EQ(SQL_SUCCESS, connection
                                           .Direct("CREATE TABLE PX (ID INTEGER NOT NULL, NAME VARCHAR(8), "
                                                   "CODE INTEGER, PRIMARY KEY (ID))")
                                           .m_rc);
                for (const char* row : {"1, 'a', 10", "2, 'b', 20", "3, 'c', 30"})
                {
                    const std::string sql = std::string("INSERT INTO PX VALUES (") + row + ")";
                    ASSERT_EQ(SQL_SUCCESS, connection.Direct(sql).m_rc);
                }
                std::vector<std::vector<PA::Value>> sets = c.m_sets;
                sets[failing] = c.m_failing;
                const PA::ArrayOutcome outcome = connection.Execute(c.m_sql, c.m_types, sets);

                // What the sets before the failing one leave, row by row.
                std::map<int, std::pair<std::string, int>> rows = {
                    {1, {"a", 10}}, {2, {"b", 20}}, {3, {"c", 30}}};
                std::vector<SQLUSMALLINT> statuses;
                for (size_t s = 0; s < sets.size(); ++s)
                {
                    statuses.push_back((s < failing) ? SQL_PARAM_SUCCESS
                                                     : ((s == failing) ? SQL_PARAM_ERROR : SQL_PARAM_UNUSED));
                    if (s >= failing)
                    {
                        continue;
                    }
                    const int value = std::stoi(sets[s][0].m_text);
                    if (0 == std::strcmp("insert", c.m_kind))
                    {
                        rows[value] = {sets[s][1].m_text, std::stoi(sets[s][2].m_text)};
                    }
                    else if (0 == std::strcmp("update", c.m_kind))
                    {
                        rows[value].second += 1;
                    }
                    else
                    {
                        rows.erase(value);
                    }
                }
                std::string expected;
                for (const auto& row : rows)
                {
                    expected += std::to_string(row.first) + "|" + row.second.first + "|" +
                                std::to_string(row.second.second) + "\n";
                }
                EXPECT_EQ((0 == failing) ? SQL_ERROR : SQL_SUCCESS_WITH_INFO, outcome.m_rc)
                    << outcome.m_message;
                EXPECT_EQ(c.m_state, outcome.m_state) << outcome.m_message;
                EXPECT_EQ(PA::StatusesText(statuses), PA::StatusesText(outcome.m_statuses));
                EXPECT_EQ(failing + 1, outcome.m_processed);
                EXPECT_EQ(expected, connection.Rows("SELECT ID, NAME, CODE FROM PX ORDER BY ID"));
            }
        }
    }
}

} // namespace
