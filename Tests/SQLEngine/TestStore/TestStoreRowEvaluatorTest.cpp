// The rows the store's DISTINCT and UNION handlers keep: values the engine finds equal are one
// value, whatever their bytes (0.0 and -0.0, NaNs, text of a case-blind column, trailing blanks).
#include "Executor/ETQueryHarness.h"

#include "TestStoreRowEvaluator.h"
#include "TestStoreSeedLoader.h"

#include "Support/TypedDataWrapper/SqlDataFactory.h"

#include <gtest/gtest.h>

#include <sql.h>
#include <sqlext.h>

#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

using namespace Varav::Support;
using namespace Varav::TestStore;

namespace TestStoreRowEvaluatorTest
{

// Has no rows: the table serves as a column layout for MakeRow and DistinctRows, and each case
// makes its own rows.
const char kSeed[] = "table S.V\n"
                     "  column D DOUBLE\n"
                     "  column R REAL\n"
                     "  column F FLOAT\n"
                     "  column N VARCHAR(5) COLLATE NOCASE\n"
                     "  column T VARCHAR(5)\n"
                     "end\n";

// Positions of the columns in kSeed; they must follow any change of order there.
const uint16_t kDouble = 0;
const uint16_t kReal = 1;
const uint16_t kFloat = 2;
const uint16_t kNoCase = 3;
const uint16_t kText = 4;

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInfinity = std::numeric_limits<double>::infinity();

// One value of the tested column: NULL, a number or text.
struct Cell
{
    // Read in this order: a set m_isNull wins, then a non-null m_text makes it text, and otherwise
    // m_number counts. An empty string is thus text and not NULL.
    bool m_isNull;
    double m_number;
    const char* m_text;
};

Cell Null()
{
    return Cell{true, 0, nullptr};
}

Cell Number(double in_number)
{
    return Cell{false, in_number, nullptr};
}

// Keeps the pointer and copies nothing, so the text must outlive the cell; the cases pass
// literals.
Cell Text(const char* in_text)
{
    return Cell{false, 0, in_text};
}

// Values for one column, in row order, and the positions that should survive. Of equal values the
// first is the one kept.
struct DistinctCase
{
    const char* m_name;
    uint16_t m_column;
    std::vector<Cell> m_values;
    // The rows kept, by position.
    std::vector<size_t> m_kept;
};

// A row whose tested column holds the cell, every other column NULL.
TestStoreSeedRow MakeRow(const TestStoreSeedTable& in_table, uint16_t in_column, const Cell& in_cell)
{
    TestStoreSeedRow row;
    for (uint16_t c = 0; c < in_table.columns.size(); ++c)
    {
        std::unique_ptr<SqlData> value(
            SqlDataFactory::GetInstance().CreateNewSqlData(in_table.columns[c]->metadata.Get()).Detach());
        // The NULL state is set first because the branches below read it back to decide whether
        // there are bytes to write.
        value->SetNull((c != in_column) || in_cell.m_isNull);
        if (!value->IsNull() && (nullptr != in_cell.m_text))
        {
            const size_t length = std::strlen(in_cell.m_text);
            // The length excludes the terminator. Trailing blanks count, so "B  " is stored with 3
            // characters and it is left to the comparison to ignore them.
            value->SetLength(static_cast<uint32_t>(length));
            std::memcpy(value->GetBuffer(), in_cell.m_text, length);
        }
        else if (!value->IsNull() && (SQL_REAL == in_table.columns[c]->sqlType))
        {
            // A REAL is stored as a 4-byte float, so the number is narrowed before its bytes are
            // copied. FLOAT and DOUBLE take the 8 bytes of the double as they are.
            const float number = static_cast<float>(in_cell.m_number);
            std::memcpy(value->GetBuffer(), &number, sizeof(number));
        }
        else if (!value->IsNull())
        {
            std::memcpy(value->GetBuffer(), &in_cell.m_number, sizeof(in_cell.m_number));
        }
        row.push_back(std::move(value));
    }
    return row;
}

TEST(TestStoreRowEvaluatorTest, DistinctRowsAreTheRowsTheEngineFindsDistinct)
{
    const std::shared_ptr<const TestStoreSeed> seed = TestStoreSeedLoader::Parse(kSeed, "distinct.seed");
    const TestStoreSeedTable& table = *seed->m_tables[0];
    // In "-0.0 first", row 2 (0.0) equals row 0 and row 4 repeats row 1, which leaves 0, 1 and 3.
    // In "text", "A" differs from "a" but "a  " equals it, so rows 0, 1 and 3 stay.
    const DistinctCase kCases[] = {
        {"0.0 and -0.0", kDouble, {Number(0.0), Number(-0.0)}, {0}},
        {"-0.0 first",
         kDouble,
         {Number(-0.0), Number(1.0), Number(0.0), Number(-1.0), Number(1.0)},
         {0, 1, 3}},
        {"NaN equals NaN only",
         kDouble,
         {Number(kNaN), Number(2.0), Number(-kNaN), Null(), Number(kInfinity)},
         {0, 1, 3, 4}},
        {"NULL equals NULL", kDouble, {Null(), Number(0.0), Null(), Number(-0.0)}, {0, 1}},
        {"REAL", kReal, {Number(0.0), Number(-0.0), Number(kNaN), Number(kNaN), Number(0.5)}, {0, 2, 4}},
        {"FLOAT", kFloat, {Number(-0.0), Number(0.0), Number(kNaN), Number(-kNaN)}, {0, 2}},
        {"case-blind text", kNoCase, {Text("a"), Text("A"), Text("b"), Text("B  "), Text("")}, {0, 2, 4}},
        {"text", kText, {Text("a"), Text("A"), Text("a  "), Text("")}, {0, 1, 3}},
    };
    for (const DistinctCase& c : kCases)
    {
        SCOPED_TRACE(c.m_name);
        std::vector<TestStoreSeedRow> rows;
        for (const Cell& cell : c.m_values)
        {
            rows.push_back(MakeRow(table, c.m_column, cell));
        }
        // Gathered in a second loop, once rows has stopped growing: a push_back can move the
        // elements and leave earlier pointers dangling.
        std::vector<const TestStoreSeedRow*> all;
        for (const TestStoreSeedRow& row : rows)
        {
            all.push_back(&row);
        }
        std::vector<size_t> kept;
        for (const TestStoreSeedRow* row : TestStoreRowEvaluator::DistinctRows(all, table))
        {
            // The subtraction gives a position just because DistinctRows returns the pointers it
            // was given and not copies of the rows.
            kept.push_back(static_cast<size_t>(row - rows.data()));
        }
        EXPECT_EQ(c.m_kept, kept);
    }
}

// Through the engine, with every operation passed down to the store, and without: a zero of
// either sign, written through a bound parameter, is one value to DISTINCT and UNION. The seed's
// NUMBERS holds -1e300, 1e300, 0, NULL and 7.5 in each floating column (REAL, FLOAT, DOUBLE);
// the NULL becomes -0.0.
TEST(TestStoreRowEvaluatorTest, DistinctAndUnionOfSignedZerosGiveOneRowInEveryMode)
{
    // The expected results are the same in both modes. Each has its own harness and runs the
    // update itself.
    for (bool passedDown : {true, false})
    {
        SCOPED_TRACE(passedDown ? "passed down" : "in the engine");
        Varav::Tests::ETQueryOptions options;
        options.m_hasTypeInfo = true;
        if (passedDown)
        {
            options.m_engineSettings["engine.3"] = "Y";
            options.m_engineSettings["engine.operations"] = "all";
        }
        Varav::Tests::ETQueryHarness harness(options);
        Varav::Tests::ETQueryParameter zero;
        // As a double, 0 * -1 gives -0.0; an exact number type has no negative zero to give.
        zero.m_sqlType = SQL_DOUBLE;
        zero.m_text = "0";
        const Varav::Tests::ETQueryOutcome updated = harness.Run(
            "UPDATE NUMBERS SET R = ? * -1, F = ? * -1, D = ? * -1 WHERE ID = 4", {{zero, zero, zero}});
        // The counts below depend on this update, so the test stops if it fails.
        ASSERT_FALSE(updated.m_isError) << updated.Text();
        // Both signs are stored.
        EXPECT_EQ("0|0|0\n-0|-0|-0\n",
                  harness.RunText("SELECT CAST(R AS VARCHAR(20)), CAST(F AS VARCHAR(20)), "
                                  "CAST(D AS VARCHAR(20)) FROM NUMBERS WHERE ID IN (3, 4) ORDER BY ID"));
        for (const char* column : {"R", "F", "D"})
        {
            SCOPED_TRACE(column);
            const std::string c(column);
            // The five rows are now -1e300, 1e300, 0, -0.0 and 7.5. The two zeros count as one,
            // which gives 4; telling them apart would give 5.
            EXPECT_EQ(4u, harness.Run("SELECT DISTINCT " + c + " FROM NUMBERS").Rows().size());
            // Each value comes in twice, once from either side, and UNION must still reduce the
            // ten rows to 4.
            EXPECT_EQ(4u, harness.Run("SELECT " + c + " FROM NUMBERS UNION SELECT " + c + " FROM NUMBERS")
                              .Rows()
                              .size());
            EXPECT_EQ("4\n",
                      harness.RunText("SELECT COUNT(*) FROM (SELECT DISTINCT " + c + " FROM NUMBERS) X"));
            // COUNT(DISTINCT) skips NULL, but the update removed the one there was, so the result
            // matches the row counts above.
            EXPECT_EQ("4\n", harness.RunText("SELECT COUNT(DISTINCT " + c + ") FROM NUMBERS"));
            // Plain comparison has to agree with DISTINCT: both zeros equal 0, so both rows are
            // counted.
            EXPECT_EQ("2\n", harness.RunText("SELECT COUNT(*) FROM NUMBERS WHERE " + c + " = 0"));
        }
    }
}

} // namespace TestStoreRowEvaluatorTest
