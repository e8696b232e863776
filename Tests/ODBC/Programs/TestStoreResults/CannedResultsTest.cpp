// The statements the test store answers and the rows of their results, read through the
// forward-only cursor into C buffers as an application reads them.
#include "TestStoreCannedExecutor.h"
#include "TestStoreCannedResults.h"

#include "DSI/Client/IColumns.h"
#include "DSI/Client/IResults.h"
#include "ODBC/DiagManager.h"
#include "ODBC/ForwardOnlyCursor.h"
#include "ODBC/NoDataException.h"
#include "Support/ErrorException.h"
#include "Support/TypedDataWrapper/SqlCData.h"

#include "Common/ScopedPlatform.h"
#include "KeyEchoMessageSource.h"

#include <gtest/gtest.h>

#include <sql.h>
#include <sqlext.h>

#include <cstring>
#include <string>

using namespace Varav;
using namespace Varav::ODBC;
using namespace Varav::Support;
using namespace Varav::TestStore;

namespace
{

// Letter case does not matter, and blanks or a tab around the words are skipped: "  rows\t0 "
// gives CANNED_ROWS with 0. The number has to be unsigned and has to end the text, so "-1", "3x"
// and "3 4" are refused. The largest number taken is 1000000.
TEST(CannedResults, StatementTexts)
{
    struct Case
    {
        const char* text;
        bool isKnown;
        // Kind and number are compared only for known texts; in the refused cases they are
        // fillers.
        TestStoreCannedKind kind;
        uint32_t number;
    };
    const Case cases[] = {
        {"ROWS 3", true, CANNED_ROWS, 3},
        {"  rows\t0 ", true, CANNED_ROWS, 0},
        {"Count 12", true, CANNED_COUNT, 12},
        {"ROWS 1000000", true, CANNED_ROWS, 1000000},
        {"ROWS 1000001", false, CANNED_ROWS, 0}, // past the limit
        {"ROWS 99999999999", false, CANNED_ROWS, 0},
        {"ROWS -1", false, CANNED_ROWS, 0},
        {"ROWS 3x", false, CANNED_ROWS, 0},
        {"ROWS", false, CANNED_ROWS, 0},
        {"ROWS 3 4", false, CANNED_ROWS, 0},
        {"SELECT 1", false, CANNED_ROWS, 0},
        {"", false, CANNED_ROWS, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        if (!c.isKnown)
        {
            // Parse() reports a text it does not know by throwing, so reaching the line after it
            // is the failure. An exception of another type is not caught here and fails the test
            // through gtest.
            try
            {
                TestStoreCannedResults::Parse(c.text);
                ADD_FAILURE() << "accepted";
            }
            catch (ErrorException& e)
            {
                EXPECT_EQ(DIAG_OPTIONAL_FEATURE_NOT_IMPLEMENTED, e.GetStateKey());
            }
            // The comparison below would call Parse() again outside the try block, and the refused
            // text would throw out of the test.
            continue;
        }
        const TestStoreCannedQuery query = TestStoreCannedResults::Parse(c.text);
        EXPECT_EQ(c.kind, query.kind);
        EXPECT_EQ(c.number, query.number);
    }
}

// For CANNED_COUNT the number is the row count itself: {CANNED_COUNT, 12} gives a result that
// reports 12 rows affected and is not a result set.
TEST(CannedResults, CountHasNoCursor)
{
    AutoPtr<DSI::IResult> result = TestStoreCannedResults::MakeResult({CANNED_COUNT, 12});
    EXPECT_EQ(DSI::DSI_ROW_COUNT, result->GetResultType());
    EXPECT_TRUE(result->HasRowCount());
    EXPECT_EQ(12u, result->GetRowCount());
}

class CannedRowsTest : public ::testing::Test
{
protected:
    CannedRowsTest() : m_diag(SharedPtr<IMessageSource>(new Tests::KeyEchoMessageSource()))
    {
        m_diag.SetLocale("en-US");
    }

    // Declared before m_diag, so the platform is set up before the diagnostics manager is built
    // and torn down after it is gone.
    Tests::ScopedPlatform m_platform;
    DiagManager m_diag;
};

// Row i carries the id i, the name "row" followed by i, and the amount i * 1.5; the name of the
// third row is NULL. With four rows the test passes one NULL name and then a row with a name
// again, which shows that the indicator is written anew for each row.
TEST_F(CannedRowsTest, BoundColumnsOfEveryRowThenNoData)
{
    AutoPtr<DSI::IResult> result = TestStoreCannedResults::MakeResult({CANNED_ROWS, 4});
    ASSERT_EQ(DSI::DSI_RESULT_SET, result->GetResultType());
    EXPECT_FALSE(result->HasRowCount());
    // The cursor gets a plain pointer while the AutoPtr keeps the result, so the result has to be
    // declared first to outlive the cursor.
    ForwardOnlyCursor cursor(result.Get(), m_diag, 0, true);
    ASSERT_EQ(3, cursor.GetColumnCount());

    SQLINTEGER id = 0;
    char name[8];
    SQLLEN nameIndicator = 0;
    double amount = 0;
    RowsetRequest request;
    // Id and amount are bound without a length or indicator, which works because neither is NULL
    // in these rows.
    request.bindings.push_back({1, SQL_C_SLONG, &id, 4, nullptr, nullptr});
    // One variable serves as both length and indicator: it receives the byte length of a name, or
    // SQL_NULL_DATA for the NULL one.
    request.bindings.push_back({2, SQL_C_CHAR, name, sizeof(name), &nameIndicator, &nameIndicator});
    request.bindings.push_back({3, SQL_C_DOUBLE, &amount, sizeof(amount), nullptr, nullptr});

    struct Row
    {
        SQLINTEGER id;
        const char* name; // null: NULL
        double amount;
    };
    const Row rows[] = {{1, "row1", 1.5}, {2, "row2", 3.0}, {3, nullptr, 4.5}, {4, "row4", 6.0}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.id);
        // An assertion rather than an expectation: after a failed fetch the buffers would still
        // hold the previous row and the checks below would mislead.
        ASSERT_EQ(SQL_SUCCESS, cursor.FetchRowset(request));
        EXPECT_EQ(row.id, id);
        if (nullptr == row.name)
        {
            // The name buffer is not looked at for a NULL, since it may still hold the text of the
            // row before, here "row2".
            EXPECT_EQ(SQL_NULL_DATA, nameIndicator);
        }
        else
        {
            // The length leaves out the terminator: "row1" reports 4 although 5 bytes are written.
            EXPECT_EQ(static_cast<SQLLEN>(std::strlen(row.name)), nameIndicator);
            EXPECT_STREQ(row.name, name);
        }
        EXPECT_DOUBLE_EQ(row.amount, amount);
    }
    EXPECT_EQ(SQL_NO_DATA, cursor.FetchRowset(request));
}

// A result without rows is still a result set a cursor can open; the very first fetch reports the
// end.
TEST_F(CannedRowsTest, NoRows)
{
    AutoPtr<DSI::IResult> result = TestStoreCannedResults::MakeResult({CANNED_ROWS, 0});
    ForwardOnlyCursor cursor(result.Get(), m_diag, 0, true);
    RowsetRequest request;
    EXPECT_EQ(SQL_NO_DATA, cursor.FetchRowset(request));
}

TEST_F(CannedRowsTest, GetDataInPartsAndAsText)
{
    AutoPtr<DSI::IResult> result = TestStoreCannedResults::MakeResult({CANNED_ROWS, 12});
    ForwardOnlyCursor cursor(result.Get(), m_diag, 0, false);
    // Nothing is bound, so a fetch only moves the cursor and the values are read with GetData()
    // afterwards.
    RowsetRequest request;
    // Stops on row 11, whose name is not NULL and, at five characters, is too long for the small
    // buffer below.
    for (int i = 0; i < 11; ++i)
    {
        ASSERT_EQ(SQL_SUCCESS, cursor.FetchRowset(request));
    }

    // "row11" into 4 bytes: "row", then "11".
    SqlCData text(SQL_C_CHAR);
    // Room for three characters and the terminator, so the five characters of "row11" need two
    // calls.
    char buffer[4];
    text.GetMetadata()->SetOctetLength(sizeof(buffer));
    text.SetDataPointer(buffer);
    SQLLEN length = 0;
    cursor.GetData(2, text, &length);
    EXPECT_STREQ("row", buffer);
    // A repeated call for the same column goes on where the last one stopped. The length now
    // counts what was left before this call, 2 bytes.
    cursor.GetData(2, text, &length);
    EXPECT_STREQ("11", buffer);
    EXPECT_EQ(2, length);
    // Once the last part is delivered, a further call for the same column throws instead of
    // starting the value over.
    EXPECT_THROW(cursor.GetData(2, text, &length), NoDataException);

    // Numbers read as text.
    char digits[16];
    // A second target with a larger buffer, so the numbers arrive whole. Column 1 is read after
    // column 2, so this cursor has to allow going back to an earlier column; the amount of row 11
    // is 11 * 1.5 = 16.5.
    SqlCData number(SQL_C_CHAR);
    number.GetMetadata()->SetOctetLength(sizeof(digits));
    number.SetDataPointer(digits);
    cursor.GetData(1, number, &length);
    EXPECT_STREQ("11", digits);
    cursor.GetData(3, number, &length);
    EXPECT_STREQ("16.5", digits);

    // The twelfth row's name is NULL, then the rows end.
    ASSERT_EQ(SQL_SUCCESS, cursor.FetchRowset(request));
    // The new row ends the exhausted state of column 2: the call reports SQL_NULL_DATA where it
    // would otherwise throw NoDataException.
    cursor.GetData(2, text, &length);
    EXPECT_EQ(SQL_NULL_DATA, length);
    EXPECT_EQ(SQL_NO_DATA, cursor.FetchRowset(request));
}

TEST_F(CannedRowsTest, EveryRunStartsAgainFromTheFirstRow)
{
    TestStoreCannedExecutor executor({CANNED_ROWS, 2});
    // Prepared, the statement already describes its result.
    ASSERT_NE(nullptr, executor.GetResults());
    // The columns can be described before Execute() has run, which an application relies on when
    // it asks about a prepared statement.
    EXPECT_EQ(3, executor.GetResults()->GetCurrentResult()->GetSelectColumns()->GetColumnCount());
    for (int run = 0; run < 2; ++run)
    {
        SCOPED_TRACE(run);
        executor.Execute();
        // Asked for again after each Execute(), so the test does not depend on a pointer from an
        // earlier run staying valid.
        DSI::IResults* results = executor.GetResults();
        ASSERT_NE(nullptr, results);
        ASSERT_EQ(1u, results->GetResultsCount());
        // The cursor lives for one turn of the loop, so it is gone before the next Execute()
        // touches the results it reads.
        ForwardOnlyCursor cursor(results->GetCurrentResult(), m_diag, 0, true);
        SQLINTEGER id = 0;
        RowsetRequest request;
        request.bindings.push_back({1, SQL_C_SLONG, &id, 4, nullptr, nullptr});
        ASSERT_EQ(SQL_SUCCESS, cursor.FetchRowset(request));
        // In the second run this is the check that matters: had the rows stayed at their end, the
        // fetch would have found no row with id 1.
        EXPECT_EQ(1, id);
        ASSERT_EQ(SQL_SUCCESS, cursor.FetchRowset(request));
        EXPECT_EQ(2, id);
        EXPECT_EQ(SQL_NO_DATA, cursor.FetchRowset(request));
    }
}

// The same count as from MakeResult(), but reached through the executor, where Execute() has to
// leave it as the current result.
TEST(CannedResults, CountRun)
{
    TestStoreCannedExecutor executor({CANNED_COUNT, 7});
    executor.Execute();
    DSI::IResult* result = executor.GetResults()->GetCurrentResult();
    ASSERT_NE(nullptr, result);
    EXPECT_EQ(DSI::DSI_ROW_COUNT, result->GetResultType());
    EXPECT_EQ(7u, result->GetRowCount());
}

} // namespace
