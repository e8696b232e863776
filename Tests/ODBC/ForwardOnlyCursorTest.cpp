/*
 * Drives a ForwardOnlyCursor over rows held in a FakeResult and checks what an ODBC application
 * would see: bound buffers, lengths and indicators, row statuses, return codes and SQLSTATEs. A
 * test fills the result's columns and rows, rewinds it, hands it to a cursor, then calls
 * FetchRowset with a RowsetRequest and, for columns read afterwards, GetData with an SqlCData
 * target. Warnings and row errors collect in the fixture's DiagManager, which the cursors share,
 * so it has to be cleared before a step whose states are compared. The result carries the row
 * position, so a second cursor over the same result needs a Rewind or SetRow first. Where a bulk
 * converter factory is given and the result takes block fetches, the same request goes through
 * BulkFetch instead of cell reads.
 */
#include "ODBC/ForwardOnlyCursor.h"

#include "DSI/DSISqlToCBulkConverterFactory.h"
#include "ODBC/DataWarningOrError.h"
#include "ODBC/DiagManager.h"
#include "ODBC/NoDataException.h"
#include "Support/ErrorException.h"
#include "Support/TypedDataWrapper/ConversionUtilities.h"
#include "Support/TypedDataWrapper/SqlCData.h"
#include "Support/TypedDataWrapper/ZOVExactNumericType.h"

#include "Common/EncodingTestUtils.h"
#include "Common/NumericStructTestUtils.h"
#include "Common/ScopedPlatform.h"
#include "FakeResult.h"
#include "KeyEchoMessageSource.h"
#include "ScopedChunkSizes.h"
#include "StubConnection.h"

#include <gtest/gtest.h>

#include <sqlext.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

using namespace Varav::ODBC;
using namespace Varav::Support;
using Varav::Tests::FakeResult;
using Varav::Tests::KeyEchoMessageSource;
using Varav::Tests::MagnitudeDigits;
using Varav::Tests::ScopedChunkSizes;
using Varav::Tests::ScopedEncoding;
using Varav::Tests::ScopedPlatform;

namespace
{

// Gives the four bytes of the integer in the machine's own order, which is the form
// FakeResult::RetrieveData copies unchanged into the buffer of an INTEGER value. Building the
// string with an explicit size keeps the zero bytes: Int(1) is four bytes long, not cut at its
// first zero.
std::string Int(int32_t in_value)
{
    return std::string(reinterpret_cast<const char*>(&in_value), sizeof(in_value));
}

// Holds the diagnostics, the encodings and a result for the tests. Members are constructed in the
// order they are declared, so the platform and the encodings are in place before the DiagManager
// and the result, and m_source exists when m_diag is built from it. Keep that order when adding
// members.
class ForwardOnlyCursorTest : public ::testing::Test
{
protected:
    // Pins the driver manager's encoding to UTF-16 LE and the application's narrow encoding to
    // UTF-8. The wide expectations below depend on this: they count two bytes per character and
    // look for the ASCII code in the lower byte.
    ForwardOnlyCursorTest()
        : m_source(new KeyEchoMessageSource()), m_wide(varav_wstring::s_driverManagerEncoding, ENC_UTF16_LE),
          m_narrow(varav_wstring::s_appCharEncoding, ENC_UTF8), m_chunks(65532, 65532), m_diag(m_source)
    {
        m_diag.SetLocale("en-US");
    }

    // An INTEGER and a VARCHAR column with the given number of rows: i + 1 and "row<i + 1>".
    void MakeRows(int in_rows)
    {
        m_result.Columns().Add(SQL_INTEGER).Add(SQL_VARCHAR, 40);
        // GetColumn counts from 0 while bindings and GetData count from 1, so this is the VARCHAR
        // column that the tests bind as column 2.
        m_result.Columns().GetColumn(1)->GetMetadata()->SetEncoding(ENC_UTF8);
        for (int i = 0; i < in_rows; ++i)
        {
            m_result.AddRow({Int(i + 1), "row" + std::to_string(i + 1)});
        }
        // Puts the result back before its first row, so that the cursor's first move lands on row
        // 1.
        m_result.Rewind();
    }

    // Collects the SQLSTATEs of the posted records in record order. Reading removes nothing, so
    // states from an earlier step stay in the list until m_diag.Clear() is called.
    std::vector<std::string> States()
    {
        std::vector<std::string> states;
        // Diagnostic records count from 1, hence the inclusive upper bound.
        for (SQLSMALLINT i = 1; i <= m_diag.GetNumberOfRecords(); ++i)
        {
            // A SQLSTATE is five characters; the sixth byte is for the terminator.
            SQLCHAR state[6] = {0};
            m_diag.SQLGetDiagRec(i, state, nullptr, nullptr, 0, nullptr);
            states.push_back(reinterpret_cast<const char*>(state));
        }
        return states;
    }

    ScopedPlatform m_platform;
    SharedPtr<KeyEchoMessageSource> m_source;
    ScopedEncoding m_wide;
    ScopedEncoding m_narrow;
    ScopedChunkSizes m_chunks;
    DiagManager m_diag;
    FakeResult m_result;
};

// Walks whole results through rowsets of several sizes. The request is reused from call to call,
// so what is checked after a call is what that call wrote over the values of the one before.
TEST_F(ForwardOnlyCursorTest, RowsetsRowStatusesAndMaximumRows)
{
    struct Case
    {
        int rows;
        SQLULEN rowsetSize;
        // The most rows the cursor returns over all its calls; 0 sets no limit, as the first case
        // shows by returning its 4 rows.
        SQLULEN maxRows;
        std::vector<SQLULEN> fetchedPerCall; // until SQL_NO_DATA
    };
    // With 10 rows, a rowset of 2 and a maximum of 5, two calls return 2 rows each and the third
    // has one row left under the maximum, so it returns 1 although the result holds more. A result
    // without rows expects no successful call at all: the first one is already SQL_NO_DATA.
    const Case kCases[] = {
        {4, 10, 0, {4}}, {5, 2, 0, {2, 2, 1}}, {10, 2, 5, {2, 2, 1}}, {3, 1, 0, {1, 1, 1}}, {0, 3, 0, {}},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(::testing::Message()
                     << c.rows << " rows, rowset " << c.rowsetSize << ", max " << c.maxRows);
        FakeResult result;
        result.Columns().Add(SQL_INTEGER);
        for (int i = 0; i < c.rows; ++i)
        {
            result.AddRow({Int(i + 1)});
        }
        result.Rewind();
        ForwardOnlyCursor cursor(&result, m_diag, c.maxRows, true);
        // The buffers start with values the cursor would not write here (-1, -7 and 99), so an
        // element that was skipped shows up in the comparisons.
        std::vector<SQLINTEGER> values(c.rowsetSize, -1);
        std::vector<SQLLEN> indicators(c.rowsetSize, -7);
        std::vector<SQLUSMALLINT> statuses(c.rowsetSize, 99);
        SQLULEN fetched = 99;
        RowsetRequest request;
        request.rowsetSize = c.rowsetSize;
        request.rowStatus = statuses.data();
        request.rowsFetched = &fetched;
        // The fields are the column, the C type, the data buffer, the length of one element, the
        // length pointer and the indicator pointer. Length and indicator share one array here, as
        // an application does when it passes a single pointer to SQLBindCol.
        request.bindings.push_back({1, SQL_C_SLONG, values.data(), 4, indicators.data(), indicators.data()});
        // Runs on across the calls and is not reset for a rowset, so a row skipped or returned
        // twice between two rowsets breaks the sequence.
        SQLINTEGER expected = 1;
        for (SQLULEN count : c.fetchedPerCall)
        {
            EXPECT_EQ(SQL_SUCCESS, cursor.FetchRowset(request));
            EXPECT_EQ(count, fetched);
            // Looks at the whole status array, not just the fetched rows. For 5 rows in rowsets of
            // 2, the third call must leave SQL_ROW_SUCCESS in the first element and overwrite the
            // second, which still says success from the call before, with SQL_ROW_NOROW.
            for (SQLULEN i = 0; i < c.rowsetSize; ++i)
            {
                EXPECT_EQ((i < count) ? SQL_ROW_SUCCESS : SQL_ROW_NOROW, statuses[i]) << i;
                if (i < count)
                {
                    EXPECT_EQ(expected++, values[i]);
                    EXPECT_EQ(4, indicators[i]);
                }
            }
        }
        // The end must be stable: the first call past the last row sets the fetched count to 0, a
        // further one gives SQL_NO_DATA again, and the cursor is then on no row.
        EXPECT_EQ(SQL_NO_DATA, cursor.FetchRowset(request));
        EXPECT_EQ(0u, fetched);
        EXPECT_EQ(SQL_NO_DATA, cursor.FetchRowset(request));
        EXPECT_FALSE(cursor.IsOnRow());
    }
}

// Checks how the address of a row's element is worked out. Row-wise it is the bound address plus
// the bind offset plus the row number times bindType; column-wise the step is the size of the
// element instead.
TEST_F(ForwardOnlyCursorTest, RowWiseAndColumnWiseBindingWithBindOffset)
{
    MakeRows(3);
    // One application row. The compiler may pad it, so both the stride and the offset below are
    // taken from sizeof(Row) and not added up from the fields.
    struct Row
    {
        SQLINTEGER id;
        SQLLEN idIndicator;
        char name[8];
        SQLLEN nameLength;
    };
    // Row-wise: two spare rows in front, reached through the bind offset.
    {
        std::vector<Row> rows(5);
        std::memset(rows.data(), 0, rows.size() * sizeof(Row));
        // The bindings point into rows[0] and the offset is added at fetch time, so the three rows
        // of the result land in rows[2] to rows[4].
        const SQLLEN offset = 2 * sizeof(Row);
        ForwardOnlyCursor cursor(&m_result, m_diag, 0, true);
        RowsetRequest request;
        request.rowsetSize = 3;
        request.bindType = sizeof(Row);
        request.bindOffset = &offset;
        // The buffer length is 0 because a fixed-size C type brings its own size; the character
        // binding after it has to give its 8 bytes.
        request.bindings.push_back(
            {1, SQL_C_SLONG, &rows[0].id, 0, &rows[0].idIndicator, &rows[0].idIndicator});
        request.bindings.push_back(
            {2, SQL_C_CHAR, rows[0].name, 8, &rows[0].nameLength, &rows[0].nameLength});
        EXPECT_EQ(SQL_SUCCESS, cursor.FetchRowset(request));
        // The element just before the first target keeps its zero, which shows that the offset was
        // applied from the first row on.
        EXPECT_EQ(0, rows[1].id);
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_EQ(i + 1, rows[2 + i].id);
            EXPECT_EQ(4, rows[2 + i].idIndicator);
            EXPECT_STREQ(("row" + std::to_string(i + 1)).c_str(), rows[2 + i].name);
            EXPECT_EQ(4, rows[2 + i].nameLength);
        }
    }
    // Column-wise: the same offset moves every array.
    m_result.Rewind();
    {
        // Four elements for three rows: with an offset of one element, ids[0] must stay 0 and the
        // values 1 to 3 fill ids[1] to ids[3].
        SQLINTEGER ids[4] = {0, 0, 0, 0};
        // The offset counts bytes: one element moves the array one row on.
        const SQLLEN offset = sizeof(SQLINTEGER);
        ForwardOnlyCursor cursor(&m_result, m_diag, 0, true);
        RowsetRequest request;
        request.rowsetSize = 3;
        request.bindOffset = &offset;
        request.bindings.push_back({1, SQL_C_SLONG, ids, 0, nullptr, nullptr});
        EXPECT_EQ(SQL_SUCCESS, cursor.FetchRowset(request));
        EXPECT_EQ(0, ids[0]);
        EXPECT_EQ(1, ids[1]);
        EXPECT_EQ(3, ids[3]);
    }
    // The cursor before this one left the shared result on its last row; without the rewind the
    // new cursor would find no data.
    m_result.Rewind();
    {
        char names[3][6] = {};
        SQLLEN nameLengths[3] = {0, 0, 0};
        ForwardOnlyCursor cursor(&m_result, m_diag, 0, true);
        RowsetRequest request;
        request.rowsetSize = 3;
        // A column-wise character array steps by the buffer length given in the binding, so that 6
        // must equal the inner dimension of names for "row3" to land in names[2].
        request.bindings.push_back({2, SQL_C_CHAR, names, 6, nameLengths, nameLengths});
        EXPECT_EQ(SQL_SUCCESS, cursor.FetchRowset(request));
        EXPECT_STREQ("row1", names[0]);
        EXPECT_STREQ("row3", names[2]);
        EXPECT_EQ(4, nameLengths[2]);
    }
}

// One rowset mixes good, cut, failing and NULL rows. A problem in one row must not stop the rows
// after it, and the return code sums them up: with good rows beside the one in error, the call
// gives SQL_SUCCESS_WITH_INFO and not SQL_ERROR.
TEST_F(ForwardOnlyCursorTest, ProblemsAtFetchBecomeRowStatuses)
{
    // Row 1 fits, row 2 is truncated, row 3 is out of range, row 4 is NULL.
    m_result.Columns().Add(SQL_INTEGER).Add(SQL_VARCHAR, 40);
    m_result.Columns().GetColumn(1)->GetMetadata()->SetEncoding(ENC_UTF8);
    m_result.AddRow({Int(1), std::string("ab")});
    m_result.AddRow({Int(2), std::string("abcdefgh")});
    m_result.AddRow({Int(300), std::string("c")});
    m_result.AddRow({std::nullopt, std::nullopt});
    m_result.Rewind();
    struct Case
    {
        // Whether the bindings have an indicator pointer. Without one there is nowhere to report a
        // NULL, so the fourth row turns from a success into an error.
        bool withIndicators;
        SQLRETURN rc;
        std::vector<SQLUSMALLINT> statuses;
        std::vector<std::string> states;
    };
    // The value 300 does not fit the signed byte it is bound to, which gives 22003. In the second
    // case the fourth row is NULL in both columns, and each of the two bindings posts its own
    // 22002, so that state appears twice for one row.
    const Case kCases[] = {
        {true,
         SQL_SUCCESS_WITH_INFO,
         {SQL_ROW_SUCCESS, SQL_ROW_SUCCESS_WITH_INFO, SQL_ROW_ERROR, SQL_ROW_SUCCESS},
         {"01004", "22003"}},
        {false,
         SQL_SUCCESS_WITH_INFO,
         {SQL_ROW_SUCCESS, SQL_ROW_SUCCESS_WITH_INFO, SQL_ROW_ERROR, SQL_ROW_ERROR},
         {"01004", "22003", "22002", "22002"}},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.withIndicators);
        m_diag.Clear();
        m_result.Rewind();
        ForwardOnlyCursor cursor(&m_result, m_diag, 0, true);
        SQLSCHAR tiny[4] = {};
        char text[4][5] = {};
        SQLLEN lengths[4] = {};
        SQLLEN tinyIndicators[4] = {};
        SQLUSMALLINT statuses[4] = {};
        RowsetRequest request;
        request.rowsetSize = 4;
        request.rowStatus = statuses;
        request.bindings.push_back(
            {1, SQL_C_STINYINT, tiny, 1, nullptr, c.withIndicators ? tinyIndicators : nullptr});
        // The length pointer stays in both cases and only the indicator goes, so the full length
        // of the cut text can be checked either way.
        request.bindings.push_back({2, SQL_C_CHAR, text, 5, lengths, c.withIndicators ? lengths : nullptr});
        EXPECT_EQ(c.rc, cursor.FetchRowset(request));
        EXPECT_EQ(c.statuses, std::vector<SQLUSMALLINT>(statuses, statuses + 4));
        EXPECT_EQ(c.states, States());
        // Five bytes hold four characters and the terminator, so "abcdefgh" is cut to "abcd" while
        // its length still tells the 8 bytes of the whole value.
        EXPECT_STREQ("abcd", text[1]);
        EXPECT_EQ(8, lengths[1]);
        if (c.withIndicators)
        {
            EXPECT_EQ(SQL_NULL_DATA, tinyIndicators[3]);
            EXPECT_EQ(SQL_NULL_DATA, lengths[3]);
        }
    }

    // One row, in error: the fetch fails.
    m_diag.Clear();
    // Sets the position to the second row, so the cursor's next move goes to the third, the one
    // that holds 300.
    m_result.SetRow(1);
    ForwardOnlyCursor cursor(&m_result, m_diag, 0, true);
    SQLSCHAR tiny = 0;
    RowsetRequest request;
    request.bindings.push_back({1, SQL_C_STINYINT, &tiny, 1, nullptr, nullptr});
    // With no other row in the rowset to succeed, the row's error becomes the return code of the
    // call.
    EXPECT_EQ(SQL_ERROR, cursor.FetchRowset(request));
    EXPECT_EQ(std::vector<std::string>{"22003"}, States());
}

// A binding that cannot work at all is an error of the request, not of a row: FetchRowset throws
// instead of filling a status. The cursor must still be off any row afterwards, which shows that
// the bindings were checked before the result was moved.
TEST_F(ForwardOnlyCursorTest, BindingsThatCannotBeFetchedAreRefusedBeforeMoving)
{
    m_result.Columns().Add(SQL_TYPE_DATE).Add(SQL_INTEGER);
    m_result.AddRow({std::string(6, '\0'), Int(1)});
    m_result.Rewind();
    struct Case
    {
        uint16_t column;
        int16_t cType;
        DiagState state;
    };
    // The first two cases ask for a conversion that a DATE does not have. The third names column 3
    // of a result with two columns, which is a wrong index whatever the C type.
    const Case kCases[] = {
        {1, SQL_C_SLONG, DIAG_RESTRICTED_DATA_TYPE_ATTR_VIOLATION},
        {1, SQL_C_GUID, DIAG_RESTRICTED_DATA_TYPE_ATTR_VIOLATION},
        {3, SQL_C_SLONG, DIAG_INVALID_DESC_INDEX},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(::testing::Message() << c.column << " " << c.cType);
        ForwardOnlyCursor cursor(&m_result, m_diag, 0, true);
        SQLINTEGER value = 0;
        RowsetRequest request;
        request.bindings.push_back({c.column, c.cType, &value, 16, nullptr, nullptr});
        try
        {
            cursor.FetchRowset(request);
            ADD_FAILURE() << "no refusal";
        }
        catch (ErrorException& e)
        {
            EXPECT_EQ(c.state, e.GetStateKey());
        }
        EXPECT_FALSE(cursor.IsOnRow());
    }
}

// Follows one row through GetData under the ordering restriction: columns are read from left to
// right after the last bound one, and a long value continues where the call before stopped. The
// calls build on each other, since each one moves the read position that the next check relies on.
TEST_F(ForwardOnlyCursorTest, GetDataInPartsAndItsColumnOrder)
{
    m_result.Columns().Add(SQL_INTEGER).Add(SQL_VARCHAR, 40).Add(SQL_INTEGER).Add(SQL_VARCHAR, 40);
    m_result.Columns().GetColumn(1)->GetMetadata()->SetEncoding(ENC_UTF8);
    m_result.Columns().GetColumn(3)->GetMetadata()->SetEncoding(ENC_UTF8);
    m_result.AddRow({Int(7), std::string("abcdefghijklmnopqrstuvwxy"), Int(9), std::nullopt});
    m_result.Rewind();
    ForwardOnlyCursor cursor(&m_result, m_diag, 0, true);

    SqlCData text(SQL_C_CHAR);
    char buffer[10];
    // The octet length is the capacity of the target, terminator included, so a call can deliver
    // at most nine characters.
    text.GetMetadata()->SetOctetLength(sizeof(buffer));
    text.SetDataPointer(buffer);
    SQLLEN length = 0;
    EXPECT_THROW(cursor.GetData(2, text, &length), ErrorException); // before the first fetch

    SQLINTEGER id = 0;
    RowsetRequest request;
    // Binding column 1 makes it the last bound column; it is then refused by GetData further down,
    // while columns 2 to 4 are open to it.
    request.bindings.push_back({1, SQL_C_SLONG, &id, 4, nullptr, nullptr});
    ASSERT_EQ(SQL_SUCCESS, cursor.FetchRowset(request));

    // 25 characters into 10 bytes: 9, 9 and 7, then no data.
    const char* const parts[] = {"abcdefghi", "jklmnopqr", "stuvwxy"};
    // The result does not report whole values here (HasWholeValues() is false), and RetrieveData
    // says only whether more bytes follow. The total is therefore given as SQL_NO_TOTAL until the
    // last part, whose 7 bytes are known.
    const SQLLEN lengths[] = {SQL_NO_TOTAL, SQL_NO_TOTAL, 7};
    for (int i = 0; i < 3; ++i)
    {
        cursor.GetData(2, text, &length);
        EXPECT_STREQ(parts[i], buffer);
        EXPECT_EQ(lengths[i], length);
    }
    // The end of a value is told by an exception of its own and not by an empty part, so a reader
    // can tell a finished value from an empty string.
    EXPECT_THROW(cursor.GetData(2, text, &length), NoDataException);

    // An INTEGER read twice: the second read has no data.
    SqlCData number(SQL_C_SLONG);
    SQLINTEGER value = 0;
    number.SetDataPointer(&value);
    cursor.GetData(3, number, &length);
    EXPECT_EQ(9, value);
    EXPECT_THROW(cursor.GetData(3, number, &length), NoDataException);

    // An earlier column, a bound column, column 0 and one past the result: 07009.
    for (uint16_t column : {2, 1, 0, 5})
    {
        try
        {
            cursor.GetData(column, text, &length);
            ADD_FAILURE() << column;
        }
        catch (ErrorException& e)
        {
            EXPECT_EQ(DIAG_INVALID_DESC_INDEX, e.GetStateKey()) << column;
        }
    }

    // NULL without an indicator: 22002.
    try
    {
        cursor.GetData(4, text, nullptr);
        ADD_FAILURE() << "no error";
    }
    catch (DataWarningOrError& e)
    {
        EXPECT_EQ(DIAG_INDICATOR_VAR_REQUIRED, e.GetStateKey());
    }
    // The failed call has not used up the column: the same NULL is reported once an indicator is
    // supplied.
    cursor.GetData(4, text, &length);
    EXPECT_EQ(SQL_NULL_DATA, length);
}

// A number read as text through SQLGetData comes in parts as text does, narrow and wide, where
// only its fraction passes the buffer: each call fills the buffer, posts 01004 and tells what
// remains, SQL_NO_DATA follows the last part, and every digit arrives. Where a bound buffer of
// the same length gets 22003 (the whole digits with the sign, a double's exponent and the
// terminator do not fit) the first call fails with 22003 and hands out nothing, again when it
// is retried; a call with room then reads the value from its start. A bound buffer has no
// later parts and keeps the conversion's cut.
TEST_F(ForwardOnlyCursorTest, NumbersReadAsTextComeInPartsThroughGetData)
{
    // Makes a cell from the object bytes of the numeric type, the form in which the cursor finds
    // DECIMAL and NUMERIC values in the result.
    const auto exact = [](const std::string& in_text)
    {
        const ZOVExactNumericType value(in_text, true);
        return std::string(reinterpret_cast<const char*>(&value), sizeof(value));
    };
    const auto real = [](double in_value)
    { return std::string(reinterpret_cast<const char*>(&in_value), 8); };
    const auto single = [](float in_value)
    { return std::string(reinterpret_cast<const char*>(&in_value), 4); };
    const auto smallint = [](int16_t in_value)
    { return std::string(reinterpret_cast<const char*>(&in_value), 2); };
    // A decimal's text has no zero before its point unless the driver's settings ask for one.
    const std::string point = ConversionUtilities::s_keepNumstringLeadingZero ? "0." : ".";
    // With the bare point the text has 2048 characters. A wide buffer of 4096 bytes holds 2048
    // units, one of them the terminator, so 2047 characters come first and one remains; the narrow
    // buffer of the same length takes the whole text. With a leading zero two characters remain,
    // which the substr calls in the table allow for.
    const std::string tiny = point + std::string(2046, '0') + "1"; // 1E-2047
    struct Case
    {
        const char* what;
        int16_t sqlType;
        std::string cell;
        int16_t cType;
        // Counted in bytes for wide targets too. For 12345.67, 11 bytes are five wide units and a
        // spare byte: too few for five digits and a terminator, so 22003; 12 bytes are just
        // enough.
        SQLLEN bufferLength;
        std::string text;               // the whole text, in ASCII
        // A part is a plain slice of the text, so it may end in the point: 12345.67 into 7 bytes
        // gives "12345." and then "67".
        std::vector<std::string> parts; // SQLGetData's; none: 22003 at the first call
        // Can differ from the first part, because a bound value is cut as a number: 12345.67 into
        // 7 bytes drops the bare point and holds "12345", and 1.5e+300 into 7 bytes gives up a
        // digit to keep its exponent and holds "1e+300".
        std::string bound;              // what a bound buffer holds, in ASCII
        const char* boundState;         // "", "01004", "01S07" (a double's digits) or "22003"
    };
    // clang-format off
    const Case kCases[] = {
        {"integer digits past the buffer", SQL_DECIMAL, exact("-12345.678"), SQL_C_CHAR, 4, "-12345.678", {}, "",
         "22003"},
        {"wide, an odd buffer", SQL_DECIMAL, exact("-12345.678"), SQL_C_WCHAR, 9, "-12345.678", {}, "", "22003"},
        {"the fraction past the buffer", SQL_NUMERIC, exact("12345.678"), SQL_C_CHAR, 8, "12345.678",
         {"12345.6", "78"}, "12345.6", "01004"},
        {"a text as long as the buffer", SQL_DECIMAL, exact("12345.678"), SQL_C_CHAR, 9, "12345.678",
         {"12345.67", "8"}, "12345.67", "01004"},
        {"a text and its terminator as long as the buffer", SQL_DECIMAL, exact("12345.678"), SQL_C_WCHAR, 20,
         "12345.678", {"12345.678"}, "12345.678", ""},
        {"1E-2047 into pyodbc's wide buffer", SQL_DECIMAL, exact("1E-2047"), SQL_C_WCHAR, 4096, tiny,
         {tiny.substr(0, 2047), tiny.substr(2047)}, tiny.substr(0, 2047), "01004"},
        {"1E-2047 into a narrow one", SQL_DECIMAL, exact("1E-2047"), SQL_C_CHAR, 4096, tiny, {tiny}, tiny, ""},
        // DECIMAL(10,2) 12345.67: the whole digits and the terminator are due; the point goes
        // with the fraction.
        {"12345.67 into 3", SQL_DECIMAL, exact("12345.67"), SQL_C_CHAR, 3, "12345.67", {}, "", "22003"},
        {"12345.67 into 5", SQL_DECIMAL, exact("12345.67"), SQL_C_CHAR, 5, "12345.67", {}, "", "22003"},
        {"12345.67 into 6", SQL_DECIMAL, exact("12345.67"), SQL_C_CHAR, 6, "12345.67", {"12345", ".67"}, "12345",
         "01004"},
        {"12345.67 into 7", SQL_DECIMAL, exact("12345.67"), SQL_C_CHAR, 7, "12345.67", {"12345.", "67"}, "12345",
         "01004"},
        {"12345.67 into 5 wide units and a byte", SQL_DECIMAL, exact("12345.67"), SQL_C_WCHAR, 11, "12345.67", {},
         "", "22003"},
        {"12345.67 into 6 wide units", SQL_DECIMAL, exact("12345.67"), SQL_C_WCHAR, 12, "12345.67",
         {"12345", ".67"}, "12345", "01004"},
        {"12345.67 into 6 wide units and a byte", SQL_DECIMAL, exact("12345.67"), SQL_C_WCHAR, 13, "12345.67",
         {"12345", ".67"}, "12345", "01004"},
        {"12345.67 into 7 wide units", SQL_DECIMAL, exact("12345.67"), SQL_C_WCHAR, 14, "12345.67",
         {"12345.", "67"}, "12345", "01004"},
        {"12.5 into 2", SQL_DECIMAL, exact("12.5"), SQL_C_CHAR, 2, "12.5", {}, "", "22003"},
        {"12.5 into 3", SQL_DECIMAL, exact("12.5"), SQL_C_CHAR, 3, "12.5", {"12", ".5"}, "12", "01004"},
        {"-12.5 into 3", SQL_DECIMAL, exact("-12.5"), SQL_C_CHAR, 3, "-12.5", {}, "", "22003"},
        {"-12.5 into 4", SQL_DECIMAL, exact("-12.5"), SQL_C_CHAR, 4, "-12.5", {"-12", ".5"}, "-12", "01004"},
        {"-1.5 into 2", SQL_NUMERIC, exact("-1.5"), SQL_C_CHAR, 2, "-1.5", {}, "", "22003"},
        {"-1.5 into 3", SQL_NUMERIC, exact("-1.5"), SQL_C_CHAR, 3, "-1.5", {"-1", ".5"}, "-1", "01004"},
        {"-1.5 into 4", SQL_NUMERIC, exact("-1.5"), SQL_C_CHAR, 4, "-1.5", {"-1.", "5"}, "-1", "01004"},
        // Below 1 the whole digits are those the text shows: none, or the zero the settings ask for.
        {"0.5 into 2", SQL_DECIMAL, exact("0.5"), SQL_C_CHAR, 2, point + "5",
         {point.substr(0, 1), point.substr(1) + "5"}, point.substr(0, point.size() - 1), "01004"},
        {"-0.5 into 3", SQL_NUMERIC, exact("-0.5"), SQL_C_CHAR, 3, "-" + point + "5",
         {("-" + point).substr(0, 2), ("-" + point + "5").substr(2)}, "-" + point.substr(0, point.size() - 1),
         "01004"},
        // A double's text keeps its exponent when a bound buffer cuts its digits.
        {"an exponent form", SQL_DOUBLE, real(1.5e300), SQL_C_CHAR, 7, "1.5e+300", {"1.5e+3", "00"}, "1e+300",
         "01S07"},
        {"an exponent that does not fit", SQL_DOUBLE, real(-1.5e300), SQL_C_WCHAR, 9, "-1.5e+300", {}, "",
         "22003"},
        {"1.0E300 into 4", SQL_DOUBLE, real(1.0e300), SQL_C_CHAR, 4, "1e+300", {}, "", "22003"},
        {"1.0E300 into 6", SQL_DOUBLE, real(1.0e300), SQL_C_CHAR, 6, "1e+300", {}, "", "22003"},
        {"1.0E300 into 7", SQL_DOUBLE, real(1.0e300), SQL_C_CHAR, 7, "1e+300", {"1e+300"}, "1e+300", ""},
        {"1.0E300 into 6 wide units", SQL_DOUBLE, real(1.0e300), SQL_C_WCHAR, 13, "1e+300", {}, "", "22003"},
        {"-1.0E300 into 8 wide units", SQL_DOUBLE, real(-1.0e300), SQL_C_WCHAR, 16, "-1e+300", {"-1e+300"},
         "-1e+300", ""},
        {"a REAL's exponent form", SQL_REAL, single(-1.5e30f), SQL_C_CHAR, 8, "-1.5e+030", {"-1.5e+0", "30"},
         "-1e+030", "01S07"},
        {"a REAL's exponent that does not fit", SQL_REAL, single(-1.5e30f), SQL_C_CHAR, 7, "-1.5e+030", {}, "",
         "22003"},
        {"a negative integer", SQL_INTEGER, Int(-2147483647 - 1), SQL_C_CHAR, 5, "-2147483648", {}, "", "22003"},
        {"an integer that fits", SQL_INTEGER, Int(-7), SQL_C_WCHAR, 6, "-7", {"-7"}, "-7", ""},
        {"12345 into 3", SQL_INTEGER, Int(12345), SQL_C_CHAR, 3, "12345", {}, "", "22003"},
        {"12345 into 5", SQL_INTEGER, Int(12345), SQL_C_CHAR, 5, "12345", {}, "", "22003"},
        {"12345 into 6", SQL_INTEGER, Int(12345), SQL_C_CHAR, 6, "12345", {"12345"}, "12345", ""},
        {"-12345 into 6", SQL_INTEGER, Int(-12345), SQL_C_CHAR, 6, "-12345", {}, "", "22003"},
        {"-12345 into 7", SQL_INTEGER, Int(-12345), SQL_C_CHAR, 7, "-12345", {"-12345"}, "-12345", ""},
        {"-12345 into 6 wide units and a byte", SQL_INTEGER, Int(-12345), SQL_C_WCHAR, 13, "-12345", {}, "",
         "22003"},
        {"-12345 into 7 wide units", SQL_INTEGER, Int(-12345), SQL_C_WCHAR, 14, "-12345", {"-12345"}, "-12345",
         ""},
        {"SMALLINT 32000 into 4", SQL_SMALLINT, smallint(32000), SQL_C_CHAR, 4, "32000", {}, "", "22003"},
        {"SMALLINT 32000 into 5 wide units", SQL_SMALLINT, smallint(32000), SQL_C_WCHAR, 10, "32000", {}, "",
         "22003"},
        {"SMALLINT 32000 into 6", SQL_SMALLINT, smallint(32000), SQL_C_CHAR, 6, "32000", {"32000"}, "32000", ""},
        {"zero into 1", SQL_INTEGER, Int(0), SQL_C_CHAR, 1, "0", {}, "", "22003"},
        {"zero into 2", SQL_INTEGER, Int(0), SQL_C_CHAR, 2, "0", {"0"}, "0", ""},
        {"zero into 3 bytes wide", SQL_INTEGER, Int(0), SQL_C_WCHAR, 3, "0", {}, "", "22003"},
        {"zero into 2 wide units", SQL_INTEGER, Int(0), SQL_C_WCHAR, 4, "0", {"0"}, "0", ""},
    };
    // clang-format on
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.what);
        // Bytes per character of the target. The table is written in ASCII, so lengths and
        // positions in it are multiplied by this before they are compared with the buffer.
        const size_t unit = (SQL_C_WCHAR == c.cType) ? 2 : 1;
        // Reduces the buffer to one byte per character by taking the first byte of every unit,
        // which in UTF-16 LE is the ASCII code. An incomplete unit at the end is left out.
        const auto ascii = [&](const uint8_t* in_bytes, size_t in_length)
        {
            std::string text;
            for (size_t i = 0; i + unit <= in_length; i += unit)
            {
                text.push_back(static_cast<char>(in_bytes[i]));
            }
            return text;
        };
        FakeResult result;
        // The tested value is put in the second column, behind a bound INTEGER, so that GetData
        // may read it under the ordering restriction.
        result.Columns().Add(SQL_INTEGER).Add(c.sqlType);
        result.AddRow({Int(1), c.cell});
        result.Rewind();
        ForwardOnlyCursor cursor(&result, m_diag, 0, true);
        SQLINTEGER id = 0;
        RowsetRequest request;
        request.bindings.push_back({1, SQL_C_SLONG, &id, 4, nullptr, nullptr});
        ASSERT_EQ(SQL_SUCCESS, cursor.FetchRowset(request));
        // The fill byte is none that the texts contain, so a write to the buffer can be seen even
        // when the call fails.
        std::vector<uint8_t> buffer(static_cast<size_t>(c.bufferLength), 0xEE);
        SqlCData target(c.cType);
        target.GetMetadata()->SetOctetLength(static_cast<uint32_t>(c.bufferLength));
        target.SetDataPointer(buffer.data());
        std::string whole;
        for (const std::string& part : c.parts)
        {
            whole += part;
        }
        if (c.parts.empty())
        {
            // The second attempt shows that a refusal neither consumes the value nor changes the
            // outcome: it fails with the same state and not with "no data".
            for (int attempt = 0; attempt < 2; ++attempt)
            {
                SCOPED_TRACE(attempt);
                SQLLEN length = 0;
                try
                {
                    cursor.GetData(2, target, &length);
                    ADD_FAILURE() << "no 22003";
                }
                catch (ErrorException& e)
                {
                    EXPECT_EQ(DIAG_NUMERIC_VAL_OUT_OF_RANGE, e.GetStateKey());
                }
                // A refused call must leave the caller's buffer as it was, without even a
                // terminator.
                EXPECT_EQ(std::vector<uint8_t>(buffer.size(), 0xEE), buffer);
            }
            // Room for the text and its terminator: the value from its start, whole.
            whole = c.text;
            buffer.assign((c.text.size() + 1) * unit, 0xEE);
            target.GetMetadata()->SetOctetLength(static_cast<uint32_t>(buffer.size()));
            target.SetDataPointer(buffer.data());
        }
        // For the cases read in parts this checks the table itself: the parts joined must be the
        // full text, without a gap or an overlap.
        EXPECT_EQ(c.text, whole);
        // A case that failed first is now read in one piece, so the loop below serves both kinds.
        const std::vector<std::string> parts = c.parts.empty() ? std::vector<std::string>{c.text} : c.parts;
        size_t delivered = 0;
        for (size_t i = 0; i < parts.size(); ++i)
        {
            SCOPED_TRACE(i);
            m_diag.Clear();
            SQLLEN length = 0;
            cursor.GetData(2, target, &length);
            // What remained before this part, in the buffer's bytes.
            EXPECT_EQ(static_cast<SQLLEN>((whole.size() - delivered) * unit), length);
            EXPECT_EQ(parts[i], ascii(buffer.data(), static_cast<size_t>(target.GetConvertedLength())));
            // Every part ends in a terminator one unit wide, so a wide part needs two zero bytes
            // behind its last character.
            EXPECT_EQ(
                std::string(unit, '\0'),
                std::string(reinterpret_cast<const char*>(buffer.data()) + parts[i].size() * unit, unit));
            // Builds a list of one 01004 when another part follows and an empty list for the last
            // part, which must come without a warning.
            EXPECT_EQ(std::vector<std::string>((i + 1 < parts.size()) ? 1 : 0, "01004"), States());
            delivered += parts[i].size();
        }
        EXPECT_THROW(cursor.GetData(2, target, nullptr), NoDataException);

        // The same value bound: one cut, and no second part.
        FakeResult again;
        // The bound run needs a result and a cursor of its own, because the first cursor has
        // already read its only row. The value is column 1 here.
        again.Columns().Add(c.sqlType);
        again.AddRow({c.cell});
        again.Rewind();
        ForwardOnlyCursor bound(&again, m_diag, 0, true);
        buffer.assign(static_cast<size_t>(c.bufferLength), 0);
        SQLLEN length = 0;
        // Replaces the whole list, so the INTEGER binding of the earlier request is gone and the
        // value is the only bound column.
        request.bindings = {{1, c.cType, buffer.data(), c.bufferLength, &length, &length}};
        m_diag.Clear();
        bound.FetchRowset(request);
        EXPECT_EQ(std::vector<std::string>(('\0' == c.boundState[0]) ? 0 : 1, c.boundState), States());
        // After 22003 only the state is compared; the length and the buffer are checked for the
        // cases that delivered something.
        if ('2' != c.boundState[0])
        {
            // A cut value still reports the length of its full text: 1.5e+300 into 7 bytes leaves
            // "1e+300" in the buffer and 8 in the length.
            EXPECT_EQ(static_cast<SQLLEN>(c.text.size() * unit), length);
            EXPECT_EQ(c.bound, ascii(buffer.data(), c.bound.size() * unit));
        }
    }
}

// A call without room even for the terminator asks for the length of a number's text: it gets
// it, with 01004, whatever the digits; the next call with a buffer is the first that must take
// the whole digits, and gets 22003 when it cannot.
TEST_F(ForwardOnlyCursorTest, AskingTheLengthOfANumbersTextLeavesTheCheckToTheFirstBuffer)
{
    for (const int16_t cType : {SQL_C_CHAR, SQL_C_WCHAR})
    {
        SCOPED_TRACE(cType);
        const SQLLEN unit = (SQL_C_WCHAR == cType) ? 2 : 1;
        FakeResult result;
        result.Columns().Add(SQL_INTEGER);
        result.AddRow({Int(-12345)});
        result.Rewind();
        ForwardOnlyCursor cursor(&result, m_diag, 0, true);
        RowsetRequest request;
        // A request without bindings just moves the cursor onto the row, which leaves column 1
        // free for GetData.
        ASSERT_EQ(SQL_SUCCESS, cursor.FetchRowset(request));
        std::vector<uint8_t> buffer(16, 0xEE);
        SqlCData target(cType);
        target.SetDataPointer(buffer.data());
        // For narrow text both lengths are 0, so the question is asked twice. For wide text the
        // second is a single byte, which is not enough for a terminator and must be treated like
        // no buffer at all.
        for (const SQLLEN bufferLength : {SQLLEN(0), unit - 1})
        {
            m_diag.Clear();
            target.GetMetadata()->SetOctetLength(static_cast<uint32_t>(bufferLength));
            SQLLEN length = 0;
            cursor.GetData(1, target, &length);
            EXPECT_EQ(6 * unit, length);
            EXPECT_EQ(std::vector<std::string>{"01004"}, States());
            // With no room for a terminator, nothing may be written, although the call succeeds
            // with a warning.
            EXPECT_EQ(std::vector<uint8_t>(16, 0xEE), buffer);
        }
        // Six units are the text without its terminator. Since a number's whole digits may not be
        // cut, one unit too few is an error here and not a first part.
        target.GetMetadata()->SetOctetLength(static_cast<uint32_t>(6 * unit));
        SQLLEN length = 0;
        try
        {
            cursor.GetData(1, target, &length);
            ADD_FAILURE() << "no 22003";
        }
        catch (ErrorException& e)
        {
            EXPECT_EQ(DIAG_NUMERIC_VAL_OUT_OF_RANGE, e.GetStateKey());
        }
        // One unit more makes room for the terminator. The value is still there from its start
        // after the two length calls and the failed one.
        target.GetMetadata()->SetOctetLength(static_cast<uint32_t>(7 * unit));
        m_diag.Clear();
        cursor.GetData(1, target, &length);
        EXPECT_EQ(6 * unit, length);
        EXPECT_TRUE(States().empty());
        // An octal escape takes at most three digits, so "\0001" is a zero byte followed by the
        // character 1; the literal thus spells out UTF-16 LE. It has 13 bytes written out, and its
        // own terminator is the fourteenth of the 7 * 2 compared.
        EXPECT_EQ(0, std::memcmp(buffer.data(),
                                 (SQL_C_WCHAR == cType) ? "-\0001\0002\0003\0004\0005\0\0" : "-12345",
                                 static_cast<size_t>(7 * unit)));
    }
}

// An SQL_C_NUMERIC converts with the precision and scale its binding or SQLGetData target gives,
// row after row of one cursor as they change: the fraction kept, cut with 01S07, or 22003 for
// more digits than the precision; a binding without them, and a target left as made, take the
// type's defaults (precision 38, scale 0).
TEST_F(ForwardOnlyCursorTest, NumericTargetsTakeTheirPrecisionAndScale)
{
    // One row of the shared cursor. The steps run in table order on the same cursor, so a
    // precision or scale wrongly kept from the step before would show in the next one.
    struct Step
    {
        const char* what;
        bool isBound;
        bool isDescribed; // the precision and scale below are given
        int16_t precision;
        int16_t scale;
        const char* state;
        uint8_t wantPrecision;
        int8_t wantScale;
        // The digits without the point at the wanted scale. For 2.675 this is 2675 at scale 3 and
        // 267500 at scale 5; at scale 2 it is 267, since digits are cut and not rounded, and at
        // scale 0 it is 2. With precision 3 the four digits of scale 3 do not fit, hence 22003.
        uint32_t wantMagnitude;
    };
    // clang-format off
    const Step kSteps[] = {
        {"bound, scale 3", true, true, 38, 3, "", 38, 3, 2675},
        {"bound, scale 0", true, true, 38, 0, "01S07", 38, 0, 2},
        {"bound, scale 2", true, true, 38, 2, "01S07", 38, 2, 267},
        {"bound without a precision and scale", true, false, 0, 0, "01S07", 38, 0, 2},
        {"bound, precision 10 and scale 5", true, true, 10, 5, "", 10, 5, 267500},
        {"bound, precision 3 and scale 3", true, true, 3, 3, "22003", 0, 0, 0},
        {"SQLGetData, scale 3", false, true, 38, 3, "", 38, 3, 2675},
        {"SQLGetData, the defaults", false, false, 0, 0, "01S07", 38, 0, 2},
        {"SQLGetData, precision 4 and scale 3", false, true, 4, 3, "", 4, 3, 2675},
        {"SQLGetData, precision 3 and scale 3", false, true, 3, 3, "22003", 0, 0, 0},
    };
    // clang-format on
    const ZOVExactNumericType value(std::string("2.675"), true);
    FakeResult result;
    result.Columns().Add(SQL_DECIMAL);
    // Adds one row per step, since the loop below fetches a new row every time.
    for (size_t i = 0; i < sizeof(kSteps) / sizeof(kSteps[0]); ++i)
    {
        result.AddRow({std::string(reinterpret_cast<const char*>(&value), sizeof(value))});
    }
    result.Rewind();
    ForwardOnlyCursor cursor(&result, m_diag, 0, true);
    for (const Step& step : kSteps)
    {
        SCOPED_TRACE(step.what);
        m_diag.Clear();
        SQL_NUMERIC_STRUCT numeric;
        // Fills the structure with a pattern, so that a byte the conversion leaves unwritten, such
        // as an upper byte of the magnitude, fails the comparison with zero further down.
        std::memset(&numeric, 0x5A, sizeof(numeric));
        SQLLEN length = 0;
        RowsetRequest request;
        ColumnBinding binding = {1, SQL_C_NUMERIC, &numeric, sizeof(numeric), &length, &length};
        binding.hasPrecisionAndScale = step.isDescribed;
        binding.precision = step.precision;
        binding.scale = step.scale;
        if (step.isBound)
        {
            request.bindings.push_back(binding);
        }
        // A step through SQLGetData has no bindings in its request, so this call only moves to the
        // next row and has to succeed.
        const SQLRETURN code = cursor.FetchRowset(request);
        if (!step.isBound)
        {
            ASSERT_EQ(SQL_SUCCESS, code);
            SqlCData target(SQL_C_NUMERIC);
            if (step.isDescribed)
            {
                target.GetMetadata()->SetPrecision(step.precision);
                target.GetMetadata()->SetScale(step.scale);
            }
            target.SetDataPointer(&numeric);
            try
            {
                cursor.GetData(1, target, &length);
            }
            catch (ErrorException& e)
            {
                // GetData throws its errors, while a fetch posts them. Posting the caught one here
                // lets both kinds of step be compared through States().
                m_diag.PostError(e);
            }
        }
        else
        {
            // The expected return code follows from the first character of the state: class 22 is
            // an error, no state is plain success, and 01S07 is a success with information. The
            // rowset is a single row, so its error is the call's error.
            EXPECT_EQ(('2' == step.state[0])    ? SQL_ERROR
                      : ('\0' == step.state[0]) ? SQL_SUCCESS
                                                : SQL_SUCCESS_WITH_INFO,
                      code);
        }
        EXPECT_EQ(std::vector<std::string>(('\0' == step.state[0]) ? 0 : 1, step.state), States());
        if ('2' == step.state[0])
        {
            continue;
        }
        EXPECT_EQ(static_cast<SQLLEN>(sizeof(numeric)), length);
        EXPECT_EQ(step.wantPrecision, numeric.precision);
        EXPECT_EQ(step.wantScale, numeric.scale);
        EXPECT_EQ(1, numeric.sign);
        uint8_t magnitude[SQL_MAX_NUMERIC_LEN] = {0};
        // The structure stores its magnitude with the lowest byte first. 2675 is 0x0A73, so val
        // starts with 0x73 and 0x0A; the other bytes of the array stay zero and are compared as
        // well.
        for (size_t i = 0; i < 4; ++i)
        {
            magnitude[i] = static_cast<uint8_t>(step.wantMagnitude >> (8 * i));
        }
        EXPECT_EQ(0, std::memcmp(magnitude, numeric.val, sizeof(magnitude)));
    }

    // A rowset through the result's bulk interface converts with the binding's too.
    Varav::Tests::StubConnection connection;
    Varav::DSI::DSISqlToCBulkConverterFactory<Varav::DSI::Impl::DefaultSqlToCBulkBuilderFuncGenerator>
        factory(connection);
    FakeResult block;
    block.Columns().Add(SQL_DECIMAL);
    for (int i = 0; i < 3; ++i)
    {
        block.AddRow({std::string(reinterpret_cast<const char*>(&value), sizeof(value))});
    }
    // Segments keep their default of two rows, so the three rows arrive as two and one, and the
    // second segment must continue at the third element.
    block.SetBulk(true);
    block.Rewind();
    m_diag.Clear();
    ForwardOnlyCursor blockCursor(&block, m_diag, 0, true, &factory);
    SQL_NUMERIC_STRUCT numerics[3];
    std::memset(numerics, 0x5A, sizeof(numerics));
    SQLLEN lengths[3] = {0, 0, 0};
    RowsetRequest request;
    request.rowsetSize = 3;
    ColumnBinding binding = {1, SQL_C_NUMERIC, numerics, sizeof(numerics[0]), lengths, lengths};
    binding.hasPrecisionAndScale = true;
    binding.precision = 10;
    binding.scale = 3;
    request.bindings.push_back(binding);
    EXPECT_EQ(SQL_SUCCESS, blockCursor.FetchRowset(request));
    // No RetrieveData call was made, which proves that the values came through BulkFetch and not
    // through the row-by-row path.
    EXPECT_EQ(0, block.GetRetrieveCount());
    for (const SQL_NUMERIC_STRUCT& numeric : numerics)
    {
        EXPECT_EQ(10, numeric.precision);
        EXPECT_EQ(3, numeric.scale);
        EXPECT_EQ(2675, numeric.val[0] | (numeric.val[1] << 8));
    }
}

// A DECIMAL(50,10) read into an SQL_NUMERIC_STRUCT of its described precision and scale, as
// pyodbc reads it through SQL_ARD_TYPE: a value that fits the structure's 128 bits at scale 10
// comes whole; one that does not fails with 22003 (never cut, never 01004), again when retried,
// and leaves the column to be read as text, narrow or wide, every digit, also where SQLGetData
// reads columns only in their order.
TEST_F(ForwardOnlyCursorTest, DecimalsPastTheStructureFailAndReadAgainAsText)
{
    struct Case
    {
        const char* value;
        const char* digits; // the magnitude at scale 10; nullptr: 22003
    };
    // At scale 10 the third value is 2^128 - 1, the largest magnitude that 16 bytes hold. The
    // fourth is one higher in its last digit and no longer fits, and the fifth is far past the
    // limit.
    const Case kCases[] = {
        {"0.5", "5000000000"},
        {"-1234567890123456789012345678.0000000001", "12345678901234567890123456780000000001"},
        {"34028236692093846346337460743.1768211455", "340282366920938463463374607431768211455"},
        {"34028236692093846346337460743.1768211456", nullptr},
        {"-1234567890123456789012345678901234567890.5", nullptr},
    };
    m_result.Columns().Add(SQL_DECIMAL).Add(SQL_INTEGER);
    m_result.Columns().GetColumn(0)->GetMetadata()->SetPrecision(50);
    m_result.Columns().GetColumn(0)->GetMetadata()->SetScale(10);
    for (const Case& c : kCases)
    {
        // Two equal rows per value, one for the narrow and one for the wide pass of the loop
        // below, which fetches a new row for each text type.
        for (int copy = 0; copy < 2; ++copy)
        {
            const ZOVExactNumericType value(std::string(c.value), true);
            m_result.AddRow({std::string(reinterpret_cast<const char*>(&value), sizeof(value)), Int(7)});
        }
    }
    m_result.Rewind();
    ForwardOnlyCursor cursor(&m_result, m_diag, 0, true);
    for (const Case& c : kCases)
    {
        for (const int16_t textType : {SQL_C_CHAR, SQL_C_WCHAR})
        {
            SCOPED_TRACE(std::string(c.value) + ((SQL_C_CHAR == textType) ? ", narrow" : ", wide"));
            ASSERT_EQ(SQL_SUCCESS, cursor.FetchRowset(RowsetRequest()));
            SqlCData target(SQL_C_NUMERIC);
            target.GetMetadata()->SetPrecision(50);
            target.GetMetadata()->SetScale(10);
            SQL_NUMERIC_STRUCT numeric;
            target.SetDataPointer(&numeric);
            SQLLEN length = 0;
            // A value that fits is read once, because a second read would find no more data. One
            // that does not fit is tried twice, to show that the failure repeats and leaves the
            // column unread.
            for (int attempt = 0; attempt < ((nullptr == c.digits) ? 2 : 1); ++attempt)
            {
                m_diag.Clear();
                std::memset(&numeric, 0x5A, sizeof(numeric));
                try
                {
                    cursor.GetData(1, target, &length);
                }
                catch (ErrorException& e)
                {
                    m_diag.PostError(e);
                }
                if (nullptr == c.digits)
                {
                    EXPECT_EQ(std::vector<std::string>{"22003"}, States());
                    continue;
                }
                EXPECT_EQ(std::vector<std::string>(), States());
                EXPECT_EQ(static_cast<SQLLEN>(sizeof(numeric)), length);
                // The structure reports the precision that was asked for, 50, although its 16
                // bytes cannot hold that many digits.
                EXPECT_EQ(50, numeric.precision);
                EXPECT_EQ(10, numeric.scale);
                // In SQL_NUMERIC_STRUCT a sign of 1 is positive and 0 is negative; the magnitude
                // itself carries no sign.
                EXPECT_EQ(('-' == c.value[0]) ? 0 : 1, numeric.sign);
                EXPECT_EQ(c.digits, MagnitudeDigits(numeric));
            }
            if (nullptr != c.digits)
            {
                // Read whole: the column has no more data.
                EXPECT_THROW(cursor.GetData(1, target, &length), NoDataException);
                // Reading again as text applies only to the values that failed as a structure, so
                // the rest of the pass is left out.
                continue;
            }
            SqlCData text(textType);
            const bool isWide = (SQL_C_WCHAR == textType);
            // Room for the longest text in wide form: 43 characters with sign and point, and a
            // terminator, take 88 bytes.
            std::vector<char> buffer(128, '\x5A');
            text.GetMetadata()->SetOctetLength(static_cast<SQLLEN>(buffer.size()));
            text.SetDataPointer(buffer.data());
            m_diag.Clear();
            cursor.GetData(1, text, &length);
            EXPECT_EQ(std::vector<std::string>(), States());
            const std::string expected(c.value);
            // Stops the test on a wrong length, because the length is used next to read that many
            // bytes from the buffer.
            ASSERT_EQ(static_cast<SQLLEN>(expected.size() * (isWide ? 2 : 1)), length);
            const std::string read =
                isWide ? varav_wstring(reinterpret_cast<const unsigned char*>(buffer.data()),
                                       static_cast<int>(length), ENC_UTF16_LE)
                             .GetAsUTF8()
                       : std::string(buffer.data(), static_cast<size_t>(length));
            EXPECT_EQ(expected, read);
            // The columns after it read as ever.
            SqlCData number(SQL_C_SLONG);
            SQLINTEGER seven = 0;
            number.SetDataPointer(&seven);
            cursor.GetData(2, number, &length);
            EXPECT_EQ(7, seven);
        }
    }
}

// Without the ordering restriction, any column may be read, bound or earlier ones too.
TEST_F(ForwardOnlyCursorTest, UnrestrictedGetDataReadsAnyColumn)
{
    MakeRows(1);
    // The last argument turns the ordering restriction off; the other tests pass true.
    ForwardOnlyCursor cursor(&m_result, m_diag, 0, false);
    SQLINTEGER id = 0;
    RowsetRequest request;
    request.bindings.push_back({2, SQL_C_SLONG, &id, 4, nullptr, nullptr});
    char name[8];
    SQLLEN nameLength = 0;
    request.bindings.back() = {2, SQL_C_CHAR, name, 8, &nameLength, &nameLength};
    ASSERT_EQ(SQL_SUCCESS, cursor.FetchRowset(request));
    SqlCData number(SQL_C_SLONG);
    SQLINTEGER value = 0;
    number.SetDataPointer(&value);
    SQLLEN length = 0;
    // Column 1 lies before the bound column 2, which the restricted cursor would refuse with
    // 07009.
    cursor.GetData(1, number, &length);
    EXPECT_EQ(1, value);
    SqlCData text(SQL_C_CHAR);
    char buffer[8];
    text.GetMetadata()->SetOctetLength(sizeof(buffer));
    text.SetDataPointer(buffer);
    // Column 2 was already delivered to its binding by the fetch, yet GetData gives the value
    // again from its start.
    cursor.GetData(2, text, &length);
    EXPECT_STREQ("row1", buffer);
}

// A rowset fetched through the result's bulk interface leaves the same bytes, lengths, row
// statuses and SQLSTATEs as the same rows fetched one by one, in consecutive segments and with
// row-wise binding too.
TEST_F(ForwardOnlyCursorTest, BlockFetchMatchesRowByRow)
{
    Varav::Tests::StubConnection connection;
    Varav::DSI::DSISqlToCBulkConverterFactory<Varav::DSI::Impl::DefaultSqlToCBulkBuilderFuncGenerator>
        factory(connection);
    // Row-wise buffers with a byte and a five-byte text, so the rows below include a value out of
    // range and a text that is cut.
    struct Row
    {
        SQLSCHAR tiny;
        SQLLEN tinyIndicator;
        char text[5];
        SQLLEN textLength;
    };
    // All that one run leaves behind, kept so that the two runs can be compared after their
    // cursors and results are gone.
    struct Outcome
    {
        SQLRETURN rc;
        std::vector<Row> rows;
        std::vector<SQLUSMALLINT> statuses;
        SQLULEN fetched;
        std::vector<std::string> states;
        int32_t cellReads;
    };
    // Runs the same fetch over the same five rows with the block interface on or off. The factory
    // is passed in both cases, so SetBulk alone, through IsBulkFetchSupported, decides which path
    // the cursor takes.
    auto run = [&](bool in_isBulk, SQLULEN in_rowsetSize)
    {
        FakeResult result;
        result.Columns().Add(SQL_INTEGER).Add(SQL_VARCHAR, 40);
        result.Columns().GetColumn(1)->GetMetadata()->SetEncoding(ENC_UTF8);
        result.AddRow({Int(1), std::string("ab")});
        result.AddRow({Int(2), std::string("abcdefgh")});
        result.AddRow({Int(300), std::string("c")});
        result.AddRow({std::nullopt, std::nullopt});
        // An empty text next to the NULL row: it must give length 0 and not SQL_NULL_DATA, on both
        // paths.
        result.AddRow({Int(5), std::string("")});
        result.SetBulk(in_isBulk);
        result.Rewind();
        m_diag.Clear();
        ForwardOnlyCursor cursor(&result, m_diag, 0, true, &factory);
        Outcome outcome{SQL_SUCCESS,
                        std::vector<Row>(in_rowsetSize),
                        std::vector<SQLUSMALLINT>(in_rowsetSize, 99),
                        0,
                        {},
                        0};
        // Both runs start from zeroed rows, so a field that neither path writes compares equal.
        std::memset(outcome.rows.data(), 0, outcome.rows.size() * sizeof(Row));
        RowsetRequest request;
        request.rowsetSize = in_rowsetSize;
        request.bindType = sizeof(Row);
        request.rowStatus = outcome.statuses.data();
        request.rowsFetched = &outcome.fetched;
        request.bindings.push_back({1, SQL_C_STINYINT, &outcome.rows[0].tiny, 1,
                                    &outcome.rows[0].tinyIndicator, &outcome.rows[0].tinyIndicator});
        request.bindings.push_back({2, SQL_C_CHAR, outcome.rows[0].text, 5, &outcome.rows[0].textLength,
                                    &outcome.rows[0].textLength});
        outcome.rc = cursor.FetchRowset(request);
        outcome.states = States();
        outcome.cellReads = result.GetRetrieveCount();
        return outcome;
    };
    // The first size matches the five rows; the second leaves two elements over, whose statuses
    // must agree as well. In the block run the rows come in segments of 2, 2 and 1, so the cut,
    // failing and NULL rows are spread over two segments.
    for (SQLULEN rowsetSize : {SQLULEN(5), SQLULEN(7)})
    {
        SCOPED_TRACE(rowsetSize);
        const Outcome one = run(false, rowsetSize);
        const Outcome block = run(true, rowsetSize);
        EXPECT_EQ(one.rc, block.rc);
        EXPECT_EQ(SQL_SUCCESS_WITH_INFO, block.rc);
        EXPECT_EQ(one.fetched, block.fetched);
        EXPECT_EQ(5u, block.fetched);
        // The block went through the bulk interface: no cell was read on its own.
        EXPECT_EQ(0, block.cellReads);
        // Counterpart of the check before it: the other run did read cells one by one, so two
        // different paths were compared.
        EXPECT_LT(0, one.cellReads);
        EXPECT_EQ(one.statuses, block.statuses);
        EXPECT_EQ(one.states, block.states);
        for (size_t i = 0; i < 5; ++i)
        {
            SCOPED_TRACE(i);
            EXPECT_EQ(one.rows[i].tinyIndicator, block.rows[i].tinyIndicator);
            EXPECT_EQ(one.rows[i].textLength, block.rows[i].textLength);
            EXPECT_STREQ(one.rows[i].text, block.rows[i].text);
            // The data of a row in error is not compared, since such a row promises no value; only
            // the row with 300 is left out here.
            if (SQL_ROW_ERROR != block.statuses[i])
            {
                EXPECT_EQ(one.rows[i].tiny, block.rows[i].tiny);
            }
        }
    }
}

// GetData reads from a single current row, so after a rowset of two it is refused with an error
// about the cursor's position, although column 2 is unbound and would otherwise be readable.
TEST_F(ForwardOnlyCursorTest, GetDataAfterARowsetOfTwoIsRefused)
{
    MakeRows(3);
    ForwardOnlyCursor cursor(&m_result, m_diag, 0, true);
    SQLINTEGER ids[2] = {};
    RowsetRequest request;
    request.rowsetSize = 2;
    request.bindings.push_back({1, SQL_C_SLONG, ids, 4, nullptr, nullptr});
    ASSERT_EQ(SQL_SUCCESS, cursor.FetchRowset(request));
    SqlCData text(SQL_C_CHAR);
    char buffer[8];
    text.GetMetadata()->SetOctetLength(sizeof(buffer));
    text.SetDataPointer(buffer);
    SQLLEN length = 0;
    try
    {
        cursor.GetData(2, text, &length);
        ADD_FAILURE() << "no refusal";
    }
    catch (ErrorException& e)
    {
        EXPECT_EQ(DIAG_INVALID_CURSOR_POSITION, e.GetStateKey());
    }
}

} // namespace
