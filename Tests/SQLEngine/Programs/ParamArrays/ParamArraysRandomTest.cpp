// Random INSERT, UPDATE and DELETE statements over random arrays of parameter sets, some of which
// fail (a division by zero, a value too long for its column, a repeated or NULL key), each
// checked against the same sets executed one by one on the same rows: every set's status, the
// sets processed and the table's rows afterwards must agree. The statements reach their target
// by a scan, by a seek of the primary key or of another index and by an index read in place of
// the table, on connections with the engine's use of the store's indexes off, on with covering
// indexes read on their own, and on with only indexes that seek. VARAV_PARAM_ARRAYS_SEED and
// VARAV_PARAM_ARRAYS_COUNT choose the checks (a small fixed run by default); each mismatch is
// reported with the check's number, its statement and its sets.
#include "ParamArrays/ParamArraysSupport.h"
#include "SeededOdbcSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iostream>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace
{

namespace PA = Varav::Tests::ParamArrays;
namespace SeededOdbc = Varav::Tests::SeededOdbc;

// A statement shape: its text over the table T (replaced by the connection's table), the SQL
// types of its parameters, and how each parameter's values are drawn.
enum class Draw
{
    Id,      // 0 to 9, now and then NULL
    Divisor, // 0 to 3, mostly not 0
    Code,    // 0 to 3 or NULL
    Name     // one or two letters, NULL, or too long for the column
};

struct Shape
{
    const char* m_sql;
    std::vector<SQLSMALLINT> m_types;
    std::vector<Draw> m_draws;
};

const Shape kShapes[] = {
    // An index read in place of the table (the primary key covers ID) or a scan.
    {"DELETE FROM T WHERE ID / ? = 1", {SQL_INTEGER}, {Draw::Divisor}},
    {"DELETE FROM T WHERE ID / ? > ?", {SQL_INTEGER, SQL_INTEGER}, {Draw::Divisor, Draw::Code}},
    // A seek of the primary key, of the index on CODE, and a scan.
    {"DELETE FROM T WHERE ID = ? AND CODE / ? >= 0", {SQL_INTEGER, SQL_INTEGER}, {Draw::Id, Draw::Divisor}},
    {"DELETE FROM T WHERE CODE = ? AND ID / ? > 0", {SQL_INTEGER, SQL_INTEGER}, {Draw::Code, Draw::Divisor}},
    {"DELETE FROM T WHERE CODE + ID / ? > ?", {SQL_INTEGER, SQL_INTEGER}, {Draw::Divisor, Draw::Code}},
    {"DELETE FROM T WHERE ID > ? AND ID < 10 / ?", {SQL_INTEGER, SQL_INTEGER}, {Draw::Id, Draw::Divisor}},
    {"UPDATE T SET CODE = CODE + 1 WHERE ID / ? = 1", {SQL_INTEGER}, {Draw::Divisor}},
    {"UPDATE T SET NAME = ? WHERE ID = ?", {SQL_VARCHAR, SQL_INTEGER}, {Draw::Name, Draw::Id}},
    {"UPDATE T SET ID = ID + ? WHERE CODE = ?", {SQL_INTEGER, SQL_INTEGER}, {Draw::Id, Draw::Code}},
    {"UPDATE T SET CODE = ID / ? WHERE CODE >= ?", {SQL_INTEGER, SQL_INTEGER}, {Draw::Divisor, Draw::Code}},
    {"UPDATE T SET NAME = ? WHERE CODE = ? AND ID / ? > 0",
     {SQL_VARCHAR, SQL_INTEGER, SQL_INTEGER},
     {Draw::Name, Draw::Code, Draw::Divisor}},
    {"INSERT INTO T VALUES (?, ?, ?)",
     {SQL_INTEGER, SQL_VARCHAR, SQL_INTEGER},
     {Draw::Id, Draw::Name, Draw::Code}},
    {"INSERT INTO T (ID, CODE) VALUES (?, 6 / ?)", {SQL_INTEGER, SQL_INTEGER}, {Draw::Id, Draw::Divisor}},
};

// The connections' settings: indexes off, covering indexes read on their own, only seeks.
const char* const kModes[] = {"engine.9=N", "engine.9=Y;engine.10=Y", "engine.9=Y;engine.10=N"};

uint64_t EnvironmentNumber(const char* in_name, uint64_t in_default)
{
    const std::string text = SeededOdbc::Environment(in_name);
    return text.empty() ? in_default : std::stoull(text);
}

class ParamArraysRandomTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { SeededOdbc::RegisterSeeded(0); }

    PA::Value DrawValue(Draw in_draw)
    {
        const uint32_t roll = static_cast<uint32_t>(m_random() % 100);
        switch (in_draw)
        {
        case Draw::Id:
            return (roll < 4) ? PA::Null() : PA::Text(std::to_string(roll % 10));
        case Draw::Divisor:
            return PA::Text(std::to_string((roll < 15) ? 0 : 1 + roll % 3));
        case Draw::Code:
            return (roll < 10) ? PA::Null() : PA::Text(std::to_string(roll % 4));
        case Draw::Name:
        default:
            if (roll < 10)
            {
                return PA::Null();
            }
            if (roll < 22)
            {
                return PA::Text("too long");
            }
            return PA::Text(std::string(1 + roll % 2, static_cast<char>('a' + roll % 5)));
        }
    }

    // Fills the table anew with the rows (INSERT statements' values); false when that fails.
    bool Fill(PA::ArrayConnection& io_connection, const std::string& in_table,
              const std::vector<std::string>& in_rows)
    {
        const SQLRETURN deleted = io_connection.Direct("DELETE FROM " + in_table).m_rc;
        if (!SQL_SUCCEEDED(deleted) && (SQL_NO_DATA != deleted))
        {
            return false;
        }
        for (const std::string& row : in_rows)
        {
            const std::string sql = "INSERT INTO " + in_table + " VALUES (" + row + ")";
            if (!SQL_SUCCEEDED(io_connection.Direct(sql).m_rc))
            {
                return false;
            }
        }
        return true;
    }

    std::mt19937_64 m_random;
};

TEST_F(ParamArraysRandomTest, ArraysAnswerAsTheirSetsOneByOne)
{
    const uint64_t seed = EnvironmentNumber("VARAV_PARAM_ARRAYS_SEED", 1);
    const uint64_t count = EnvironmentNumber("VARAV_PARAM_ARRAYS_COUNT", 400);
    m_random.seed(seed);

    std::vector<std::unique_ptr<PA::ArrayConnection>> connections;
    std::vector<std::string> tables;
    for (size_t m = 0; m < sizeof(kModes) / sizeof(kModes[0]); ++m)
    {
        connections.emplace_back(new PA::ArrayConnection());
        ASSERT_TRUE(connections.back()->Open(kModes[m])) << kModes[m];
        tables.push_back("RX" + std::to_string(m));
        connections.back()->Direct("DROP TABLE " + tables.back());
        const SeededOdbc::Diagnostic created =
            connections.back()->Direct("CREATE TABLE " + tables.back() +
                                       " (ID INTEGER NOT NULL, NAME VARCHAR(4), CODE INTEGER, "
                                       "PRIMARY KEY (ID))");
        ASSERT_EQ(SQL_SUCCESS, created.m_rc) << created.m_state << " " << created.m_message;
        const SeededOdbc::Diagnostic indexed = connections.back()->Direct(
            "CREATE INDEX IX_" + tables.back() + " ON " + tables.back() + " (CODE)");
        ASSERT_EQ(SQL_SUCCESS, indexed.m_rc) << indexed.m_state << " " << indexed.m_message;
    }

    uint64_t failures = 0;
    uint64_t failedSets = 0;
    uint64_t check = 0;
    for (; (check < count) && (failures < 20); ++check)
    {
        const size_t mode = static_cast<size_t>(m_random() % connections.size());
        PA::ArrayConnection& connection = *connections[mode];
        const std::string& table = tables[mode];
        const Shape& shape = kShapes[m_random() % (sizeof(kShapes) / sizeof(kShapes[0]))];

        // The rows: distinct IDs from 1 to 8, a name and a code each.
        std::vector<std::string> rows;
        for (int id = 1; id <= 8; ++id)
        {
            if (0 == m_random() % 2)
            {
                continue;
            }
            const uint32_t code = static_cast<uint32_t>(m_random() % 5);
            const std::string name =
                (0 == m_random() % 6) ? std::string("NULL") : "'n" + std::to_string(id) + "'";
            rows.push_back(std::to_string(id) + ", " + name + ", " +
                           ((4 == code) ? std::string("NULL") : std::to_string(code)));
        }
        std::vector<std::vector<PA::Value>> sets(1 + m_random() % 5);
        for (std::vector<PA::Value>& set : sets)
        {
            for (const Draw draw : shape.m_draws)
            {
                set.push_back(DrawValue(draw));
            }
        }
        std::string sql = shape.m_sql;
        sql.replace(sql.find(" T "), 3, " " + table + " ");
        std::string described = "check " + std::to_string(check) + " (seed " + std::to_string(seed) + ", " +
                                kModes[mode] + "): " + sql + " over";
        for (const std::vector<PA::Value>& set : sets)
        {
            described += " (";
            for (size_t p = 0; p < set.size(); ++p)
            {
                described += std::string((0 == p) ? "" : ", ") + (set[p].m_isNull ? "NULL" : set[p].m_text);
            }
            described += ")";
        }

        ASSERT_TRUE(Fill(connection, table, rows)) << described;
        const PA::ArrayOutcome array = connection.Execute(sql, shape.m_types, sets);
        const std::string arrayRows = connection.Rows("SELECT ID, NAME, CODE FROM " + table + " ORDER BY ID");

        ASSERT_TRUE(Fill(connection, table, rows)) << described;
        std::vector<SQLUSMALLINT> statuses(sets.size(), SQL_PARAM_UNUSED);
        SQLULEN processed = 0;
        for (size_t s = 0; s < sets.size(); ++s)
        {
            const PA::ArrayOutcome single = connection.Execute(sql, shape.m_types, {sets[s]});
            statuses[s] = single.m_statuses.empty() ? SQL_PARAM_UNUSED : single.m_statuses[0];
            ++processed;
            if (SQL_PARAM_ERROR == statuses[s])
            {
                ++failedSets;
                break;
            }
        }
        const std::string singleRows =
            connection.Rows("SELECT ID, NAME, CODE FROM " + table + " ORDER BY ID");

        const bool agrees = (PA::StatusesText(statuses) == PA::StatusesText(array.m_statuses)) &&
                            (processed == array.m_processed) && (singleRows == arrayRows);
        if (!agrees)
        {
            ++failures;
            ADD_FAILURE() << described << "\n  array: " << PA::StatusesText(array.m_statuses)
                          << ", processed " << array.m_processed << ", " << array.m_state << " "
                          << array.m_message << "\n"
                          << arrayRows << "  one by one: " << PA::StatusesText(statuses) << ", processed "
                          << processed << "\n"
                          << singleRows;
        }
    }
    std::cout << "ParamArraysRandomTest: seed " << seed << ", " << check << " checks, " << failedSets
              << " with a failing set, " << failures << " mismatches\n";
}

} // namespace
