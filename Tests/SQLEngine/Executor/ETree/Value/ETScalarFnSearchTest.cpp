// The search, replace, trim, generated-string and SOUNDEX functions: their values in the narrow
// and wide instances, the windows of long results, the refusals, and the factory's choice.
#include "SQLEngine/AETree/Value/AEScalarFn.h"
#include "SQLEngine/AETree/Value/AEValueList.h"
#include "SQLEngine/DSIExt/SEScalarFnID.h"
#include "SQLEngine/Executor/ETree/Value/ETLTrimFn.h"
#include "SQLEngine/Executor/ETree/Value/ETLocate2Fn.h"
#include "SQLEngine/Executor/ETree/Value/ETLocate3Fn.h"
#include "SQLEngine/Executor/ETree/Value/ETRTrimFn.h"
#include "SQLEngine/Executor/ETree/Value/ETRepeatFn.h"
#include "SQLEngine/Executor/ETree/Value/ETReplaceFn.h"
#include "SQLEngine/Executor/ETree/Value/ETScalarFnFactory.h"
#include "SQLEngine/Executor/ETree/Value/ETSoundExFn.h"
#include "SQLEngine/Executor/ETree/Value/ETSpaceFn.h"
#include "DSI/Client/DSIColumnMetadata.h"
#include "Support/TypedDataWrapper/SqlDataTypeUtilities.h"

#include "Executor/ETree/ETValueTestNodes.h"
#include "Executor/ETree/Value/ETScalarFnTestSupport.h"

#include <gtest/gtest.h>
#include <sql.h>
#include <sqlext.h>

#include <climits>
#include <clocale>
#include <string>
#include <vector>

using namespace Varav::SQLEngine;
using namespace Varav::Tests::ETScalarFnTest;
using Varav::Support::EncodingType;
using Varav::Tests::ETValueTest::CatchETError;

namespace
{

// Exercises the nodes of LOCATE, REPLACE, LTRIM, RTRIM, SPACE, REPEAT and SOUNDEX, mostly from
// case tables. ETScalarFnCall collects arguments with their types, then either runs a node itself
// or hands both over to a node built by the test. Long values are read in windows: the caller
// moves the offset on by what it received until the node says there is no more. The tests at the
// end go through the factory instead and check which instance it picks, or how it refuses the
// types.
const int32_t SEARCH_NO_START = INT32_MIN + 1; // a case without a start: LOCATE of two arguments
// An expected LOCATE result is 0 or a positive position, so a negative marker cannot be confused
// with one.
const int32_t SEARCH_NOT_RUN = -99;            // a case the instance cannot take

// Builds the expected text by plain appending, independently of the nodes under test. A count of 0
// gives an empty string, and units with zero bytes, such as a UTF-16 space, are kept whole.
std::string SearchRepeat(const std::string& in_unit, size_t in_count)
{
    std::string text;
    for (size_t i = 0; i < in_count; ++i)
    {
        text += in_unit;
    }
    return text;
}

// The windows of one value as they arrive, with the flag each call answered.
struct SearchWindows
{
    // The two vectors run in parallel: m_more[i] is the answer of the call that delivered
    // m_pieces[i].
    std::vector<std::string> m_pieces;
    std::vector<bool> m_more;
    // Joins the raw bytes in order of arrival. Comparing the result with the full value shows that
    // no byte was lost or delivered twice at a window's edge.
    std::string Joined() const
    {
        std::string all;
        for (const std::string& piece : m_pieces)
        {
            all += piece;
        }
        return all;
    }
};

// Plays the part of a caller that fetches a value piece by piece, reusing one request. With "abc"
// repeated 3 times and a window of 4, the offsets are 0, 4 and 8 and the pieces 4, 4 and 1 bytes
// long.
SearchWindows SearchReadWindows(ETValueExpr* in_node, int16_t in_sqlType, EncodingType in_encoding,
                                int32_t in_window)
{
    AutoPtr<SqlTypeMetadata> type = MakeScalarTestType(in_sqlType);
    type->SetEncoding(in_encoding);
    // A node that is already open is not opened again, so the caller may pass it in either state.
    if (!in_node->IsOpen())
    {
        in_node->Open();
    }
    // The request works on a plain pointer to the type, so the AutoPtr above has to live as long
    // as the request does.
    ETDataRequest request(type.Get(), false);
    request.SetMaxSize(in_window);
    SearchWindows windows;
    int32_t offset = 0;
    // The cap keeps a node that says "more" forever from hanging the run. The longest read in
    // these tests is SPACE(100000) in UTF-32 with a window of 5, which takes 100000 calls.
    for (int calls = 0; calls < 1000000; ++calls)
    {
        request.SetOffset(offset);
        const bool more = in_node->RetrieveData(request);
        SqlData* data = request.GetSqlData();
        // The bytes are copied with their length before the next call, because the request is
        // reused and the data may contain zero bytes.
        windows.m_pieces.emplace_back(static_cast<const char*>(data->GetBuffer()), data->GetLength());
        windows.m_more.push_back(more);
        // An empty piece ends the loop even if the node promised more: the offset would not move
        // and the same request would repeat.
        if (!more || (0 == data->GetLength()))
        {
            break;
        }
        // The offset advances by the bytes received, not by the window size. In UTF-16 a window of
        // 5 carries 4 bytes, and stepping by 5 would skip one.
        offset += static_cast<int32_t>(data->GetLength());
    }
    return windows;
}

// Runs the call like ETScalarFnCall::Run and counts the reads of one argument while the node,
// which owns the arguments, still exists.
template <class Fn>
ETScalarFnResult SearchRunCountingReads(ETScalarFnCall& io_call, size_t in_index, int16_t in_resultSqlType,
                                        int32_t in_window, int& out_reads)
{
    // The pointer has to be fetched before TakeArguments moves the list out of the call. It
    // remains valid afterwards because the node keeps the argument alive.
    ScalarTestArgument* argument = io_call.Argument(in_index);
    SharedPtr<ETValueExpr> node(new Fn(io_call.Types(), io_call.TakeArguments()));
    ETScalarFnResult result =
        ETScalarFnCall::Read(node.Get(), MakeScalarTestType(in_resultSqlType), in_window);
    // The counter must be read before the function returns, when the node and the argument with it
    // are released.
    out_reads = argument->m_reads;
    return result;
}

// Whether the node is the wide instance of the function; it must be one of its two instances.
template <template <class> class FnT> bool SearchIsWideInstance(ETValueExpr* in_node)
{
    // The expectation below demands that the two casts disagree. A node of some other class fails
    // both casts, which makes them equal and is reported.
    const bool isWide = (nullptr != dynamic_cast<FnT<varav_wstring>*>(in_node));
    EXPECT_NE(isWide, nullptr != dynamic_cast<FnT<std::string>*>(in_node));
    return isWide;
}

// --- LOCATE ---------------------------------------------------------------------------------

struct LocateCase
{
    const char* m_pattern;
    const char* m_text;
    // SEARCH_NO_START selects the two-argument function; any other value is passed on as the
    // start, including zero, negative and out-of-range ones.
    int32_t m_start;
    int32_t m_singleByte; // narrow, Latin-1: bytes
    int32_t m_utf8;       // narrow, UTF-8: characters
    // Also the expected value for UTF-16 data, where an emoji takes two code units but counts as
    // one character.
    int32_t m_wide;
};

// ODBC: the position of the first occurrence of the pattern, from the start when given. The
// narrow instance finds an empty pattern at the start while it lies inside the string; the wide
// instance never matches it. A narrow value in a multi-byte encoding counts characters as the
// wide instance does, not bytes; a character beyond the basic plane (a surrogate pair in UTF-16)
// is one.
const LocateCase LOCATE_CASES[] = {
    {"b", "abcb", SEARCH_NO_START, 2, 2, 2},
    {"x", "abc", SEARCH_NO_START, 0, 0, 0},
    {"B", "abc", SEARCH_NO_START, 0, 0, 0},
    {"", "abc", SEARCH_NO_START, 1, 1, 0},
    {"", "", SEARCH_NO_START, 0, 0, 0},
    {"abc", "ab", SEARCH_NO_START, 0, 0, 0},
    {"cab", "abcabcab", SEARCH_NO_START, 3, 3, 3},
    {"b", "abcb", 3, 4, 4, 4},
    {"b", "abcb", 0, 2, 2, 2},
    {"b", "abcb", -7, 2, 2, 2},
    {"b", "abcb", 5, 0, 0, 0},
    {"b", "abcb", 99, 0, 0, 0},
    {"b", "abcb", INT32_MIN, 2, 2, 2},
    {"b", "abcb", INT32_MAX, 0, 0, 0},
    {"", "abc", 2, 2, 2, 0},
    {"", "abc", 4, 0, 0, 0},
    {"abc", "xxabcabc", 4, 6, 6, 6},
    {"b",
     "\xC3\xA9"
     "b",
     SEARCH_NO_START, 2, 2, 2},
    {"b",
     "\xC3\xA9"
     "b\xC3\xA9"
     "b",
     3, 4, 4, 4},
    {"\xC3\xA9",
     "a\xC3\xA9"
     "b",
     SEARCH_NO_START, 2, 2, 2},
    {"\xE2\x82\xAC",
     "a\xE2\x82\xAC"
     "b\xE2\x82\xAC",
     3, SEARCH_NOT_RUN, 4, 4},
    {"b",
     "\xF0\x9F\x98\x80"
     "b",
     SEARCH_NO_START, SEARCH_NOT_RUN, 2, 2},
    {"b", "a😀b", SEARCH_NO_START, SEARCH_NOT_RUN, 3, 3},
    {"😀", "a😀b😀", SEARCH_NO_START, SEARCH_NOT_RUN, 2, 2},
    {"😀", "a😀b😀", 3, SEARCH_NOT_RUN, 4, 4},
    {"😀b", "😀😀b", SEARCH_NO_START, SEARCH_NOT_RUN, 2, 2},
    {"b", "😀😀b", 3, SEARCH_NOT_RUN, 3, 3},
    {"b", "😀😀b", 4, SEARCH_NOT_RUN, 0, 0},
    {"", "😀😀", 2, SEARCH_NOT_RUN, 2, 0},
    {"", "😀😀", 3, SEARCH_NOT_RUN, 0, 0},
    {"", "\xC3\xA9\xC3\xA9", 3, 0, 0, 0},
    {"", "\xC3\xA9\xC3\xA9", 2, 2, 2, 0},
};

// Runs one table row in one encoding. The SQL type and in_isWide have to agree, SQL_VARCHAR with
// the narrow instance and SQL_WVARCHAR with the wide one, since nothing here derives one from the
// other.
int32_t SearchLocate(int16_t in_textType, EncodingType in_encoding, const LocateCase& in_case, bool in_isWide)
{
    ETScalarFnCall call;
    call.Text(in_textType, in_case.m_pattern).Text(in_textType, in_case.m_text);
    // Pattern and text get the same encoding, and get it before Run builds the node from these
    // types.
    call.Type(0)->SetEncoding(in_encoding);
    call.Type(1)->SetEncoding(in_encoding);
    // INT32_MIN is itself a start value in the table, which is why the marker for "no start" is
    // its neighbour.
    if (SEARCH_NO_START == in_case.m_start)
    {
        return in_isWide ? call.Run<ETLocate2Fn<varav_wstring>>(SQL_INTEGER).As<int32_t>()
                         : call.Run<ETLocate2Fn<std::string>>(SQL_INTEGER).As<int32_t>();
    }
    call.Value<int32_t>(SQL_INTEGER, in_case.m_start);
    return in_isWide ? call.Run<ETLocate3Fn<varav_wstring>>(SQL_INTEGER).As<int32_t>()
                     : call.Run<ETLocate3Fn<std::string>>(SQL_INTEGER).As<int32_t>();
}

// Each row runs up to three times, in Latin-1, UTF-8 and UTF-16. In "a😀b" the b must be at 3 in
// both Unicode encodings, although it is the sixth byte in UTF-8 and the fourth code unit in
// UTF-16.
TEST(ETLocateFnTest, PositionsInBothInstances)
{
    for (const LocateCase& c : LOCATE_CASES)
    {
        SCOPED_TRACE(std::string("LOCATE('") + c.m_pattern + "', '" + c.m_text + "', " +
                     std::to_string(c.m_start) + ")");
        // Rows with the euro sign or an emoji are left out here, since Latin-1 has no code for
        // either.
        if (SEARCH_NOT_RUN != c.m_singleByte)
        {
            EXPECT_EQ(c.m_singleByte, SearchLocate(SQL_VARCHAR, Varav::Support::ENC_LATIN1, c, false));
        }
        // The start counts characters as well. In "ébéb" with start 3 the search begins at the
        // second é and finds 4; taken as a byte position, 3 would already hit the first b.
        EXPECT_EQ(c.m_utf8, SearchLocate(SQL_VARCHAR, Varav::Support::ENC_UTF8, c, false));
        EXPECT_EQ(c.m_wide, SearchLocate(SQL_WVARCHAR, Varav::Support::ENC_UTF16_LE, c, true));
    }
}

TEST(ETLocateFnTest, ShiftJisPositionsCountCharactersAndNeverMatchInsideOne)
{
    // In Shift-JIS the second byte of a double-byte character may be an ASCII byte: 0x83 0x5C is
    // one katakana, whose trail byte is the backslash.
    ETScalarFnCall call;
    // The text is the bytes 83 5C 61 5C. A search by bytes would stop at the second one, inside
    // the katakana; by characters the backslash comes third. The literal is split because an "a"
    // directly after \x5C would be read as another hex digit.
    call.Bytes(SQL_VARCHAR, "\\")
        .Bytes(SQL_VARCHAR, "\x83\x5C"
                            "a\\");
    call.Type(0)->SetEncoding(Varav::Support::ENC_SJIS);
    call.Type(1)->SetEncoding(Varav::Support::ENC_SJIS);
    EXPECT_EQ(3, call.Run<ETLocate2Fn<std::string>>(SQL_INTEGER).As<int32_t>());
}

// Puts the NULL into each argument in turn. The result must be NULL, and the last argument must
// still have been read, so a node that returns at the first NULL fails.
TEST(ETLocateFnTest, ANullInAnyPositionGivesNullAfterEveryArgumentIsRead)
{
    for (int position = 0; position < 3; ++position)
    {
        SCOPED_TRACE(position);
        ETScalarFnCall call;
        (0 == position) ? call.Null(SQL_VARCHAR) : call.Text(SQL_VARCHAR, "b");
        (1 == position) ? call.Null(SQL_VARCHAR) : call.Text(SQL_VARCHAR, "abc");
        (2 == position) ? call.Null(SQL_INTEGER) : call.Value<int32_t>(SQL_INTEGER, 1);
        int reads = 0;
        // Index 2 is the start, the last argument. When the pattern or the text is NULL, a count
        // of 1 shows that the node went on to the end.
        EXPECT_TRUE(
            SearchRunCountingReads<ETLocate3Fn<std::string>>(call, 2, SQL_INTEGER, -1, reads).m_isNull);
        EXPECT_EQ(1, reads);

        // The two-argument form has no third position, so it joins in for the first two only, with
        // its text at index 1 as the counted argument.
        if (position < 2)
        {
            ETScalarFnCall wide;
            (0 == position) ? wide.Null(SQL_WVARCHAR) : wide.Text(SQL_WVARCHAR, "b");
            (1 == position) ? wide.Null(SQL_WVARCHAR) : wide.Text(SQL_WVARCHAR, "abc");
            int reads = 0;
            EXPECT_TRUE(
                SearchRunCountingReads<ETLocate2Fn<varav_wstring>>(wide, 1, SQL_INTEGER, -1, reads).m_isNull);
            EXPECT_EQ(1, reads);
        }
    }
}

// Clamp is called without a node and takes the value, the lower and the upper bound. Both bounds
// are inclusive: 0 rises to 1, 5 stays 5, and the extremes of a 64-bit integer land on the nearest
// bound.
TEST(ETLocateFnTest, ClampKeepsTheValueWithinItsBounds)
{
    EXPECT_EQ(1, ETLocate3Fn<std::string>::Clamp(INT64_MIN, 1, 5));
    EXPECT_EQ(1, ETLocate3Fn<std::string>::Clamp(0, 1, 5));
    EXPECT_EQ(3, ETLocate3Fn<std::string>::Clamp(3, 1, 5));
    EXPECT_EQ(5, ETLocate3Fn<std::string>::Clamp(5, 1, 5));
    EXPECT_EQ(5, ETLocate3Fn<varav_wstring>::Clamp(INT64_MAX, 1, 5));
}

// --- REPLACE --------------------------------------------------------------------------------

struct ReplaceCase
{
    const char* m_text;
    const char* m_search;
    const char* m_replacement;
    // The same text is expected from the narrow and the wide instance and for every window size.
    const char* m_expected;
};

// Left to right, without overlap, inserted text never searched again; case-sensitive.
const ReplaceCase REPLACE_CASES[] = {
    {"aaa", "aa", "b", "ba"},
    {"abc", "", "x", "abc"},
    {"abcb", "b", "", "ac"},
    {"ab", "b", "bb", "abb"},
    {"abc", "B", "x", "abc"},
    {"", "a", "b", ""},
    {"", "", "", ""},
    {"a", "a", "", ""},
    {"aaaa", "aa", "a", "aa"},
    {"abab", "ab", "\xC3\xA9", "\xC3\xA9\xC3\xA9"},
    {"h\xC3\xA9llo w\xC3\xB6rld", "\xC3\xB6", "oe", "h\xC3\xA9llo woerld"},
    {"x\xF0\x9F\x98\x80y\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80", "-", "x-y-"},
    {"abc", "abcd", "x", "abc"},
};

// Builds a fresh call for each run, because running it hands its arguments over to the node. All
// three arguments and the result share one type, as the factory requires for REPLACE.
ETScalarFnResult SearchReplace(const ReplaceCase& in_case, bool in_isWide, int32_t in_window)
{
    const int16_t type = in_isWide ? SQL_WVARCHAR : SQL_VARCHAR;
    ETScalarFnCall call;
    call.Text(type, in_case.m_text).Text(type, in_case.m_search).Text(type, in_case.m_replacement);
    return in_isWide ? call.Run<ETReplaceFn<varav_wstring>>(type, in_window)
                     : call.Run<ETReplaceFn<std::string>>(type, in_window);
}

// In the row that replaces "aa" by "a" in "aaaa", the match at offset 0 writes one a, the search
// resumes at offset 2 and writes another. The result is "aa"; searching the inserted text again
// would shrink it to "a".
TEST(ETReplaceFnTest, ValuesInBothInstancesWholeAndInWindows)
{
    // Windows this small end inside a replacement or between two matches, so the node has to carry
    // on correctly from the middle of either.
    const int32_t windows[] = {-1, 1, 2, 3, 4, 5};
    for (const ReplaceCase& c : REPLACE_CASES)
    {
        for (bool isWide : {false, true})
        {
            for (int32_t window : windows)
            {
                SCOPED_TRACE(std::string("REPLACE('") + c.m_text + "', '" + c.m_search + "', '" +
                             c.m_replacement + "') wide " + std::to_string(isWide) + " window " +
                             std::to_string(window));
                const ETScalarFnResult result = SearchReplace(c, isWide, window);
                // An empty result, as when "a" is replaced by nothing in "a", is still a value and
                // must not turn into NULL.
                EXPECT_FALSE(result.m_isNull);
                EXPECT_TRUE(result.m_windowsOk);
                EXPECT_EQ(c.m_expected, result.Text());
            }
        }
    }
}

TEST(ETReplaceFnTest, ALongNarrowResultArrivesInWindowsOfTheAskedSize)
{
    ETScalarFnCall call;
    // Each "xa" becomes "xbcd", so 10000 bytes grow to 20000. The 7-byte windows do not line up
    // with the 4-byte units, and the first one ends inside a replacement: "xbcdxbc".
    call.Bytes(SQL_VARCHAR, SearchRepeat("xa", 5000)).Bytes(SQL_VARCHAR, "a").Bytes(SQL_VARCHAR, "bcd");
    SharedPtr<ETValueExpr> node(new ETReplaceFn<std::string>(call.Types(), call.TakeArguments()));
    const SearchWindows windows = SearchReadWindows(node.Get(), SQL_VARCHAR, Varav::Support::ENC_UTF8, 7);
    ASSERT_EQ(2858u, windows.m_pieces.size()); // 20000 bytes: 2857 windows of 7, then 1
    // Every window but the last must be full and announce more. The last one, a single byte, is
    // checked after the loop.
    for (size_t i = 0; i + 1 < windows.m_pieces.size(); ++i)
    {
        ASSERT_EQ(7u, windows.m_pieces[i].size());
        ASSERT_TRUE(windows.m_more[i]);
    }
    EXPECT_FALSE(windows.m_more.back());
    EXPECT_EQ(SearchRepeat("xbcd", 5000), windows.Joined());
}

TEST(ETReplaceFnTest, AResultBeyondTheLargestValueIsRefusedNotCut)
{
    // 65536 matches, each replaced by 32768 bytes: 2^31 bytes, one more than a value can hold.
    {
        ETScalarFnCall call;
        call.Text(SQL_VARCHAR, std::string(65536, 'a'))
            .Text(SQL_VARCHAR, "a")
            .Text(SQL_VARCHAR, std::string(32768, 'b'));
        // Just 5 bytes are asked for and the call still fails, so the limit applies to the whole
        // value and not to the window.
        const auto error = CatchETError([&] { call.Run<ETReplaceFn<std::string>>(SQL_VARCHAR, 5); });
        EXPECT_EQ("RightDataTruncation", error.m_key);
        EXPECT_EQ("22001", error.m_sqlState);
    }
    // Wide: 2^30 code units take 2^31 bytes.
    {
        ETScalarFnCall call;
        call.Text(SQL_WVARCHAR, std::string(65536, 'a'))
            .Text(SQL_WVARCHAR, "a")
            .Text(SQL_WVARCHAR, std::string(16384, 'b'));
        // The limit counts bytes, not characters: 65536 x 16384 code units would stay below it,
        // but at two bytes each they reach 2^31.
        const auto error = CatchETError([&] { call.Run<ETReplaceFn<varav_wstring>>(SQL_WVARCHAR, 6); });
        EXPECT_EQ("RightDataTruncation", error.m_key);
        EXPECT_EQ("22001", error.m_sqlState);
    }
}

// Same rule as for LOCATE: one NULL among the three makes the result NULL, yet no argument is
// skipped.
TEST(ETReplaceFnTest, ANullInAnyPositionGivesNullAfterEveryArgumentIsRead)
{
    for (bool isWide : {false, true})
    {
        const int16_t type = isWide ? SQL_WVARCHAR : SQL_VARCHAR;
        for (int position = 0; position < 3; ++position)
        {
            SCOPED_TRACE(std::to_string(position) + (isWide ? " wide" : " narrow"));
            ETScalarFnCall call;
            for (int k = 0; k < 3; ++k)
            {
                (k == position) ? call.Null(type) : call.Text(type, "ab");
            }
            // The counted argument is the replacement at index 2, which has to be read once even
            // when the text before it is NULL.
            int reads = 0;
            const ETScalarFnResult result =
                isWide ? SearchRunCountingReads<ETReplaceFn<varav_wstring>>(call, 2, type, -1, reads)
                       : SearchRunCountingReads<ETReplaceFn<std::string>>(call, 2, type, -1, reads);
            EXPECT_TRUE(result.m_isNull);
            EXPECT_EQ(1, reads);
        }
    }
}

// --- LTRIM and RTRIM --------------------------------------------------------------------------

struct TrimCase
{
    bool m_isLeft;
    const char* m_text;
    // The narrow and wide results need separate columns because the two instances recognise
    // different blanks.
    const char* m_narrow;
    const char* m_wide;
};

// Narrow blanks: tab, line feed, vertical tab, form feed, carriage return, space; wide blanks:
// tab and space only.
const TrimCase TRIM_CASES[] = {
    {true, " \t\r\nab ", "ab ", "\r\nab "},
    {true, "ab", "ab", "ab"},
    {true, "", "", ""},
    {true, "   ", "", ""},
    {true,
     "\x0b\x0c"
     "a",
     "a",
     "\x0b\x0c"
     "a"},
    {true, "\x01 a", "\x01 a", "\x01 a"},
    {true, " \xC3\xA9 ", "\xC3\xA9 ", "\xC3\xA9 "},
    {true, "\t\xE2\x80\x83x", "\xE2\x80\x83x", "\xE2\x80\x83x"},
    {false, "ab \t", "ab", "ab"},
    {false, "ab\n", "ab", "ab\n"},
    {false, "   ", "", ""},
    {false, "", "", ""},
    {false, " a b ", " a b", " a b"},
    {false, "x\xC2\xA0", "x\xC2\xA0", "x\xC2\xA0"},
    {false, "\xC3\xA9\r ", "\xC3\xA9", "\xC3\xA9\r"},
};

// LTRIM of " \t\r\nab " shows the difference: the narrow instance drops all four leading blanks
// and gives "ab ", while the wide one stops at the carriage return and gives "\r\nab ". The blank
// at the far end stays in both. Characters outside the blank lists, such as \x01 or a no-break
// space, end the trimming at once.
TEST(ETTrimFnTest, ValuesInBothInstances)
{
    for (const TrimCase& c : TRIM_CASES)
    {
        for (bool isWide : {false, true})
        {
            SCOPED_TRACE(std::string(c.m_isLeft ? "LTRIM('" : "RTRIM('") + c.m_text +
                         (isWide ? "') wide" : "')"));
            const int16_t type = isWide ? SQL_WVARCHAR : SQL_VARCHAR;
            ETScalarFnCall call;
            call.Text(type, c.m_text);
            ETScalarFnResult result;
            if (c.m_isLeft)
            {
                // A window of 3 bytes makes the longer results arrive in several pieces, so
                // trimming is checked together with the offsets into the trimmed value.
                result = isWide ? call.Run<ETLTrimFn<varav_wstring>>(type, 3)
                                : call.Run<ETLTrimFn<std::string>>(type, 3);
            }
            else
            {
                result = isWide ? call.Run<ETRTrimFn<varav_wstring>>(type, 3)
                                : call.Run<ETRTrimFn<std::string>>(type, 3);
            }
            // Trimming a string of blanks down to nothing gives an empty string, not NULL.
            EXPECT_FALSE(result.m_isNull);
            EXPECT_TRUE(result.m_windowsOk);
            EXPECT_EQ(isWide ? c.m_wide : c.m_narrow, result.Text());
        }
    }
}

TEST(ETTrimFnTest, NarrowDataInAMultiByteEncodingIsTrimmedByCharacters)
{
    // Narrow data held as UTF-16: a blank byte may be half of another character (U+2000 is
    // 0x00 0x20, U+0900 is 0x00 0x09), and a space is two bytes.
    struct Case
    {
        bool m_isLeft;
        const char* m_text;
        const char* m_expected;
    };
    // In the first row the data ends in the bytes 00 20. Trimming by bytes would take the 20 for a
    // space and tear U+2000 apart. The second row shows that the line feed still counts as a
    // blank, as the narrow rules apply whatever the encoding.
    const Case cases[] = {
        {false, "a\xE2\x80\x80", "a\xE2\x80\x80"},
        {false, "ab \t\n", "ab"},
        {true, " \xE0\xA4\x80", "\xE0\xA4\x80"},
        {true, "\r\n x ", "x "},
        {true, "  ", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.m_isLeft ? "LTRIM('" : "RTRIM('") + c.m_text + "')");
        ETScalarFnCall call;
        call.Text(SQL_VARCHAR, c.m_text);
        // The type still says SQL_VARCHAR, which goes with the narrow instance, while the encoding
        // makes each of these characters two bytes wide.
        call.Type(0)->SetEncoding(Varav::Support::ENC_UTF16_LE);
        SharedPtr<ETValueExpr> node;
        if (c.m_isLeft)
        {
            node = SharedPtr<ETValueExpr>(new ETLTrimFn<std::string>(call.Types(), call.TakeArguments()));
        }
        else
        {
            node = SharedPtr<ETValueExpr>(new ETRTrimFn<std::string>(call.Types(), call.TakeArguments()));
        }
        AutoPtr<SqlTypeMetadata> type = MakeScalarTestType(SQL_VARCHAR);
        // The result is requested in the encoding of the argument, so the trimmed characters come
        // back as UTF-16 too.
        type->SetEncoding(Varav::Support::ENC_UTF16_LE);
        EXPECT_EQ(c.m_expected, ETScalarFnCall::Read(node.Get(), std::move(type)).Text());
    }
}

TEST(ETTrimFnTest, NullGivesNull)
{
    ETScalarFnCall narrow;
    narrow.Null(SQL_VARCHAR);
    EXPECT_TRUE(narrow.Run<ETLTrimFn<std::string>>(SQL_VARCHAR).m_isNull);
    ETScalarFnCall wide;
    wide.Null(SQL_WVARCHAR);
    EXPECT_TRUE(wide.Run<ETRTrimFn<varav_wstring>>(SQL_WVARCHAR).m_isNull);
}

// --- SPACE ------------------------------------------------------------------------------------

SharedPtr<ETValueExpr> SearchSpaceNode(ETScalarFnCall& io_call, EncodingType in_encoding)
{
    // The encoding is passed in explicitly because the single argument is an integer and has none
    // to offer.
    return SharedPtr<ETValueExpr>(new ETSpaceFn(io_call.Types(), io_call.TakeArguments(), in_encoding));
}

// Reads 11 counts in 3 encodings through 3 window sizes, each with a new node. Zero and negative
// counts, down to INT32_MIN, give an empty string rather than an error or NULL.
TEST(ETSpaceFnTest, CountsGiveThatManySpaces)
{
    // Every count is honoured: the result is never cut to a block's size.
    struct Case
    {
        int32_t m_count;
        size_t m_spaces;
    };
    const Case cases[] = {{0, 0},     {-4, 0},    {INT32_MIN, 0}, {1, 1},     {3, 3},          {254, 254},
                          {255, 255}, {256, 256}, {300, 300},     {511, 511}, {100000, 100000}};
    struct Encoding
    {
        int16_t m_sqlType;
        EncodingType m_encoding;
        // In the wide encodings the space contains zero bytes, so its length is stored beside it;
        // taken as a C string it would end after the first byte.
        const char* m_space;
        size_t m_spaceLength;
    };
    const Encoding encodings[] = {{SQL_VARCHAR, Varav::Support::ENC_UTF8, " ", 1},
                                  {SQL_WVARCHAR, Varav::Support::ENC_UTF16_LE, " \0", 2},
                                  {SQL_WVARCHAR, Varav::Support::ENC_UTF32_LE, " \0\0\0", 4}};
    for (const Encoding& e : encodings)
    {
        for (const Case& c : cases)
        {
            // The window of 5 is no multiple of the wider code units: UTF-16 can fill 4 bytes of
            // it with two spaces, UTF-32 the same 4 bytes with one.
            for (int32_t window : {-1, 5, 4096})
            {
                SCOPED_TRACE("SPACE(" + std::to_string(c.m_count) + ") encoding " +
                             std::to_string(e.m_encoding) + " window " + std::to_string(window));
                ETScalarFnCall call;
                call.Value<int32_t>(SQL_INTEGER, c.m_count);
                SharedPtr<ETValueExpr> node = SearchSpaceNode(call, e.m_encoding);
                const SearchWindows windows =
                    SearchReadWindows(node.Get(), e.m_sqlType, e.m_encoding, window);
                EXPECT_EQ(SearchRepeat(std::string(e.m_space, e.m_spaceLength), c.m_spaces),
                          windows.Joined());
                for (size_t i = 0; i < windows.m_pieces.size(); ++i)
                {
                    // Windows end on whole code units, and only the last says no more.
                    ASSERT_EQ(0u, windows.m_pieces[i].size() % e.m_spaceLength);
                    // A window that ends exactly at the end of the value must already answer "no
                    // more". SPACE(255) in UTF-8 with a window of 5 arrives in 51 pieces, not in
                    // 51 and an empty one. An empty result is a single empty piece.
                    ASSERT_EQ(i + 1 < windows.m_pieces.size(), windows.m_more[i]);
                    if (-1 != window)
                    {
                        ASSERT_LE(windows.m_pieces[i].size(), static_cast<size_t>(window));
                    }
                }
            }
        }
    }
}

// Jumps straight to the end of a value of 2,147,483,647 bytes. The node has to work out each
// window from the offset alone, since the earlier ones are never requested.
TEST(ETSpaceFnTest, TheLargestCountIsWrittenOneWindowAtATime)
{
    ETScalarFnCall call;
    call.Value<int32_t>(SQL_INTEGER, INT32_MAX);
    SharedPtr<ETValueExpr> node = SearchSpaceNode(call, Varav::Support::ENC_UTF8);
    // The request is made by hand here, so the node has to be opened explicitly before the first
    // RetrieveData.
    node->Open();
    AutoPtr<SqlTypeMetadata> type = MakeScalarTestType(SQL_VARCHAR);
    ETDataRequest request(type.Get(), false);
    request.SetMaxSize(5);
    // Seven bytes remain at this offset. The window takes five and leaves two, hence the answer
    // that there is more.
    request.SetOffset(INT32_MAX - 7);
    EXPECT_TRUE(node->RetrieveData(request));
    EXPECT_EQ("     ", std::string(static_cast<const char*>(request.GetSqlData()->GetBuffer()), 5));
    // Two bytes remain, fewer than the window holds, so the piece is short and is the last one.
    request.SetOffset(INT32_MAX - 2);
    EXPECT_FALSE(node->RetrieveData(request));
    EXPECT_EQ(2u, request.GetSqlData()->GetLength());
}

TEST(ETSpaceFnTest, AValueBeyondTheLargestIsRefusedAndNullGivesNull)
{
    ETScalarFnCall call;
    call.Value<int32_t>(SQL_INTEGER, 1073741824); // 2^31 bytes in UTF-16
    SharedPtr<ETValueExpr> node = SearchSpaceNode(call, Varav::Support::ENC_UTF16_LE);
    // The window is 4 bytes and the refusal comes all the same, so the size of the whole value
    // decides. One byte more than INT32_MAX is already too much.
    const auto error =
        CatchETError([&] { SearchReadWindows(node.Get(), SQL_WVARCHAR, Varav::Support::ENC_UTF16_LE, 4); });
    EXPECT_EQ("RightDataTruncation", error.m_key);
    EXPECT_EQ("22001", error.m_sqlState);

    ETScalarFnCall nullCall;
    nullCall.Null(SQL_INTEGER);
    SharedPtr<ETValueExpr> nullNode = SearchSpaceNode(nullCall, Varav::Support::ENC_UTF8);
    EXPECT_TRUE(ETScalarFnCall::Read(nullNode.Get(), MakeScalarTestType(SQL_VARCHAR)).m_isNull);
}

// --- REPEAT -----------------------------------------------------------------------------------

struct RepeatCase
{
    const char* m_text; // null: a NULL string
    bool m_isCountNull;
    // Has no effect on the expected result when m_isCountNull is set, since a NULL is passed in
    // its place.
    int32_t m_count;
    bool m_isNull;
    const char* m_expected;
};

// A negative count gives NULL, a count of 0 or an empty string an empty string.
const RepeatCase REPEAT_CASES[] = {
    {"ab", false, 3, false, "ababab"},
    {"ab", false, 1, false, "ab"},
    {"ab", false, 0, false, ""},
    {"", false, 5, false, ""},
    {"ab", false, -1, true, ""},
    {"ab", false, INT32_MIN, true, ""},
    {nullptr, false, 2, true, ""},
    {"ab", true, 2, true, ""},
    {"\xC3\xA9\xF0\x9F\x98\x80", false, 3, false,
     "\xC3\xA9\xF0\x9F\x98\x80\xC3\xA9\xF0\x9F\x98\x80\xC3\xA9\xF0\x9F\x98\x80"},
};

// Each row runs narrow and wide with five window sizes. A count of 0 and a count of -1 must be
// told apart: the first gives an empty string, the second NULL.
TEST(ETRepeatFnTest, ValuesForNarrowAndWideData)
{
    for (const RepeatCase& c : REPEAT_CASES)
    {
        for (bool isWide : {false, true})
        {
            for (int32_t window : {-1, 1, 2, 4, 5})
            {
                SCOPED_TRACE(std::string("REPEAT('") + (c.m_text ? c.m_text : "NULL") + "', " +
                             std::to_string(c.m_count) + ") wide " + std::to_string(isWide) + " window " +
                             std::to_string(window));
                const int16_t type = isWide ? SQL_WVARCHAR : SQL_VARCHAR;
                ETScalarFnCall call;
                // A null pointer in the table stands for a NULL argument, which differs from the
                // empty string in the row with count 5.
                c.m_text ? call.Text(type, c.m_text) : call.Null(type);
                c.m_isCountNull ? call.Null(SQL_INTEGER) : call.Value<int32_t>(SQL_INTEGER, c.m_count);
                int reads = 0;
                // Index 1 is the count. Reading it once for each call means the node fetches its
                // arguments anew for every window instead of keeping the first result.
                const ETScalarFnResult result =
                    SearchRunCountingReads<ETRepeatFn>(call, 1, type, window, reads);
                EXPECT_EQ(result.m_calls, reads); // once per window
                EXPECT_EQ(c.m_isNull, result.m_isNull);
                EXPECT_TRUE(result.m_windowsOk);
                // For a NULL result there is no text to compare, and the empty string in the table
                // is a mere filler.
                if (!c.m_isNull)
                {
                    EXPECT_EQ(c.m_expected, result.Text());
                }
            }
        }
    }
}

TEST(ETRepeatFnTest, WindowsOfALongRepetition)
{
    {
        ETScalarFnCall call;
        call.Text(SQL_VARCHAR, "abc").Value<int32_t>(SQL_INTEGER, 3);
        SharedPtr<ETValueExpr> node(new ETRepeatFn(call.Types(), call.TakeArguments()));
        const SearchWindows windows = SearchReadWindows(node.Get(), SQL_VARCHAR, Varav::Support::ENC_UTF8, 4);
        // The 9 bytes "abcabcabc" are cut at offsets 4 and 8. The second window starts in the
        // middle of a unit, so the node has to find its place from the offset, here one byte into
        // the second "abc".
        EXPECT_EQ((std::vector<std::string>{"abca", "bcab", "c"}), windows.m_pieces);
        EXPECT_EQ((std::vector<bool>{true, true, false}), windows.m_more);
    }
    {
        ETScalarFnCall call;
        call.Text(SQL_VARCHAR, "ab").Value<int32_t>(SQL_INTEGER, 3000);
        // No window is given here, and all 2 x 3000 bytes must be there once the read is complete.
        EXPECT_EQ(6000u, call.Run<ETRepeatFn>(SQL_VARCHAR).m_bytes.size());
    }
    {
        ETScalarFnCall call;
        call.Text(SQL_VARCHAR, "abc").Value<int32_t>(SQL_INTEGER, 1000);
        SharedPtr<ETValueExpr> node(new ETRepeatFn(call.Types(), call.TakeArguments()));
        const SearchWindows windows = SearchReadWindows(node.Get(), SQL_VARCHAR, Varav::Support::ENC_UTF8, 5);
        // 3000 bytes divide evenly by 5, so the count also shows that no empty window follows the
        // last full one.
        EXPECT_EQ(600u, windows.m_pieces.size());
        EXPECT_EQ(SearchRepeat("abc", 1000), windows.Joined());
    }
    {
        // UTF-16: a 5-byte window would split a code unit, so each carries 4 bytes.
        ETScalarFnCall call;
        call.Text(SQL_WVARCHAR, "abc").Value<int32_t>(SQL_INTEGER, 1000);
        call.Type(0)->SetEncoding(Varav::Support::ENC_UTF16_LE);
        SharedPtr<ETValueExpr> node(new ETRepeatFn(call.Types(), call.TakeArguments()));
        const SearchWindows windows =
            SearchReadWindows(node.Get(), SQL_WVARCHAR, Varav::Support::ENC_UTF16_LE, 5);
        // 1000 repetitions of 3 characters take 6000 bytes in UTF-16, and 6000 / 4 = 1500.
        ASSERT_EQ(1500u, windows.m_pieces.size());
        for (const std::string& piece : windows.m_pieces)
        {
            ASSERT_EQ(4u, piece.size());
        }
        // The length 6 is given explicitly because the unit contains zero bytes.
        EXPECT_EQ(SearchRepeat(std::string("a\0b\0c\0", 6), 1000), windows.Joined());
    }
}

TEST(ETRepeatFnTest, ARepetitionBeyondTheLargestValueIsRefused)
{
    // The lengths multiply in 64 bits: 3 x 2^31-1 would wrap in 32 bits to 2,147,483,645.
    struct Case
    {
        const char* m_text;
        int32_t m_count;
        bool m_isRefused;
    };
    // The rows sit on both sides of the limit of 2^31 - 1 bytes: "a" repeated INT32_MAX times hits
    // it exactly and passes, "ab" x 1073741824 is one byte over. "abcd" x 1073741824 is 2^32,
    // which would wrap to 0 in 32 bits and look like an empty value.
    const Case cases[] = {
        {"abc", INT32_MAX, true},  {"ab", 1073741824, true}, {"abcd", 1073741824, true},
        {"ab", 1073741823, false}, {"a", INT32_MAX, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.m_text) + " x " + std::to_string(c.m_count));
        ETScalarFnCall call;
        call.Text(SQL_VARCHAR, c.m_text).Value<int32_t>(SQL_INTEGER, c.m_count);
        SharedPtr<ETValueExpr> node(new ETRepeatFn(call.Types(), call.TakeArguments()));
        node->Open();
        AutoPtr<SqlTypeMetadata> type = MakeScalarTestType(SQL_VARCHAR);
        ETDataRequest request(type.Get(), false);
        request.SetMaxSize(5);
        // A refused case leaves the lambda by exception before the inner expectation is checked.
        // An accepted one must report more data, since 5 bytes are far from the end of the value.
        const auto error = CatchETError([&] { EXPECT_TRUE(node->RetrieveData(request)); });
        if (c.m_isRefused)
        {
            EXPECT_EQ("RightDataTruncation", error.m_key);
            EXPECT_EQ("22001", error.m_sqlState);
        }
        else
        {
            EXPECT_FALSE(error.m_thrown);
            // Only the requested window is produced, which is what makes a repetition of about 2
            // GB testable.
            EXPECT_EQ(5u, request.GetSqlData()->GetLength());
        }
    }
}

// --- SOUNDEX ----------------------------------------------------------------------------------

struct SoundExCase
{
    const char* m_text;
    // Four characters, padded with zeros when the name has too few coded letters; an empty text
    // gives an empty code.
    const char* m_code;
};

// American Soundex: H and W are skipped before coding, so consonants they separate count once;
// vowels separate; the first character stays whatever it is.
const SoundExCase SOUNDEX_CASES[] = {
    {"Robert", "R163"},  {"Rupert", "R163"},    {"Rubin", "R150"},    {"Ashcraft", "A261"},
    {"Tymczak", "T522"}, {"Pfister", "P236"},   {"Honeyman", "H555"}, {"a", "A000"},
    {"lee", "L000"},     {"123", "1000"},       {" ab", " 100"},      {"", ""},
    {"ROBERT", "R163"},  {"robert", "R163"},    {"Jackson", "J250"},  {"Washington", "W252"},
    {"Lloyd", "L300"},   {"Gutierrez", "G362"}, {"Bbbbw", "B000"},    {"i", "I000"},
};

// In "Ashcraft" s and c share the code 2 and only an h lies between them, so they count once: A,
// 2, 6 for r, 1 for f. In "Tymczak" the a separates z and k, so 2 appears twice: T522. In
// "Pfister" the f has the code of the initial P and is dropped.
TEST(ETSoundExFnTest, CodesInBothInstances)
{
    for (const SoundExCase& c : SOUNDEX_CASES)
    {
        for (bool isWide : {false, true})
        {
            SCOPED_TRACE(std::string("SOUNDEX('") + c.m_text + (isWide ? "') wide" : "')"));
            ETScalarFnCall call;
            call.Text(isWide ? SQL_WVARCHAR : SQL_VARCHAR, c.m_text);
            // The wide instance is read as SQL_CHAR as well, so both must deliver the same
            // single-byte code.
            const ETScalarFnResult result = isWide ? call.Run<ETSoundExFn<varav_wstring>>(SQL_CHAR)
                                                   : call.Run<ETSoundExFn<std::string>>(SQL_CHAR);
            EXPECT_FALSE(result.m_isNull);
            EXPECT_EQ(c.m_code, result.m_bytes);
        }
    }
}

TEST(ETSoundExFnTest, TheProcessLocaleDoesNotChangeTheCode)
{
    // In a Turkish single-byte locale the C library upper-cases i to a dotted capital I (0xDD),
    // which is no letter of the code; the code only knows ASCII letters.
    const char* const previous = std::setlocale(LC_CTYPE, nullptr);
    // The name is copied because a later setlocale call may overwrite the string that the query
    // returned.
    const std::string saved = (nullptr != previous) ? previous : "C";
    // A null answer means the locale is not available and the current one was left as it was, so
    // the test can be skipped without restoring anything.
    if (nullptr == std::setlocale(LC_CTYPE, "tr_TR.ISO-8859-9"))
    {
        GTEST_SKIP() << "no Turkish single-byte locale here";
    }
    ETScalarFnCall call;
    call.Bytes(SQL_VARCHAR, "ilk");
    call.Type(0)->SetEncoding(Varav::Support::ENC_ISO_8859_9);
    // The expectation runs inside CatchETError so that an exception cannot jump past the call that
    // restores the locale. The expected code keeps an ASCII I, then l gives 4 and k gives 2.
    const auto error =
        CatchETError([&] { EXPECT_EQ("I420", call.Run<ETSoundExFn<std::string>>(SQL_CHAR).m_bytes); });
    // The locale belongs to the whole process; left changed, it would affect the tests that run
    // after this one.
    std::setlocale(LC_CTYPE, saved.c_str());
    EXPECT_FALSE(error.m_thrown);
}

TEST(ETSoundExFnTest, ANonAsciiCharacterIsRefusedAndNullGivesNull)
{
    struct Case
    {
        int16_t m_sqlType;
        EncodingType m_encoding;
        const char* m_text;
    };
    // The rows put the foreign character in first, second and last place. The first character is
    // kept as it is when it is a digit or a blank, but not when it lies outside ASCII.
    const Case cases[] = {
        {SQL_VARCHAR, Varav::Support::ENC_UTF8, "M\xC3\xBCller"},
        {SQL_VARCHAR, Varav::Support::ENC_LATIN1, "M\xC3\xBCller"},
        {SQL_WVARCHAR, Varav::Support::ENC_UTF16_LE, "M\xC3\xBCller"},
        {SQL_VARCHAR, Varav::Support::ENC_LATIN1, "\xC3\x89mile"},
        {SQL_WVARCHAR, Varav::Support::ENC_UTF16_LE, "ab\xE2\x82\xAC"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.m_text) + " encoding " + std::to_string(c.m_encoding));
        ETScalarFnCall call;
        call.Text(c.m_sqlType, c.m_text);
        call.Type(0)->SetEncoding(c.m_encoding);
        // The SQL type of the row picks the instance, and both instances must report the same key
        // and state.
        const auto error = CatchETError(
            [&]
            {
                (SQL_VARCHAR == c.m_sqlType) ? call.Run<ETSoundExFn<std::string>>(SQL_CHAR)
                                             : call.Run<ETSoundExFn<varav_wstring>>(SQL_CHAR);
            });
        EXPECT_EQ("InvalidArgForSoundExFn", error.m_key);
        EXPECT_EQ("42000", error.m_sqlState);
    }
    ETScalarFnCall narrow;
    narrow.Null(SQL_VARCHAR);
    EXPECT_TRUE(narrow.Run<ETSoundExFn<std::string>>(SQL_CHAR).m_isNull);
    ETScalarFnCall wide;
    wide.Null(SQL_WVARCHAR);
    EXPECT_TRUE(wide.Run<ETSoundExFn<varav_wstring>>(SQL_CHAR).m_isNull);
}

// --- The factory --------------------------------------------------------------------------------

// A call of the function with the result type and expected argument types given.
SharedPtr<AEScalarFn> SearchCall(SEScalarFnID in_id, int16_t in_resultType,
                                 const std::vector<int16_t>& in_argumentTypes)
{
    std::vector<SqlTypeMetadata*> expected;
    for (int16_t type : in_argumentTypes)
    {
        // The vector holds raw pointers, so the types are detached from their AutoPtr before they
        // are handed on.
        expected.push_back(MakeScalarTestType(type).Detach());
    }
    // Every call carries the same name "F", so the cases pass only if the factory goes by the
    // function's ID and the types.
    return SharedPtr<AEScalarFn>(new AEScalarFn(varav_wstring("F"), in_id, MakeScalarTestType(in_resultType),
                                                AutoPtr<Varav::DSI::DSIColumnMetadata>(),
                                                AutoPtr<AEValueList>(), expected));
}

struct FactoryCase
{
    SEScalarFnID m_id;
    int16_t m_result;
    std::vector<int16_t> m_arguments;
    const char* m_logString; // null: refused
    // Meaningful for the functions that have a narrow and a wide instance; it stays false for
    // REPEAT and SPACE, which have one class each.
    bool m_isWide;
    // Compared with the third error parameter of a refused case; null leaves that parameter
    // unchecked.
    const char* m_line;
};

TEST(ETScalarFnFactorySearchTest, PicksTheInstanceOrRefusesTheType)
{
    // The rows record how the types decide. LOCATE turns wide when either string is wide, so a
    // mixed pair is accepted. REPLACE refuses a mixture, and RTRIM a result whose width differs
    // from its argument's. SOUNDEX goes by its argument, because the result is SQL_CHAR either
    // way. A start that is not INTEGER, or a count of another integer type, is refused too.
    const FactoryCase cases[] = {
        {SE_SCALAR_FN_LOCATE_2, SQL_INTEGER, {SQL_VARCHAR, SQL_VARCHAR}, "ETLocate2Fn", false, ""},
        {SE_SCALAR_FN_LOCATE_2, SQL_INTEGER, {SQL_WCHAR, SQL_WVARCHAR}, "ETLocate2Fn", true, ""},
        {SE_SCALAR_FN_LOCATE_2, SQL_INTEGER, {SQL_CHAR, SQL_WLONGVARCHAR}, "ETLocate2Fn", true, ""},
        {SE_SCALAR_FN_LOCATE_2, SQL_INTEGER, {SQL_BINARY, SQL_VARCHAR}, nullptr, false, "572"},
        {SE_SCALAR_FN_LOCATE_3,
         SQL_INTEGER,
         {SQL_LONGVARCHAR, SQL_CHAR, SQL_INTEGER},
         "ETLocate3Fn",
         false,
         ""},
        {SE_SCALAR_FN_LOCATE_3,
         SQL_INTEGER,
         {SQL_WVARCHAR, SQL_WVARCHAR, SQL_INTEGER},
         "ETLocate3Fn",
         true,
         ""},
        {SE_SCALAR_FN_LOCATE_3, SQL_INTEGER, {SQL_INTEGER, SQL_WVARCHAR, SQL_INTEGER}, nullptr, false, "577"},
        {SE_SCALAR_FN_LOCATE_3, SQL_INTEGER, {SQL_VARCHAR, SQL_VARCHAR, SQL_DOUBLE}, nullptr, false, "577"},
        {SE_SCALAR_FN_LTRIM, SQL_VARCHAR, {SQL_VARCHAR}, "ETLTrimFn", false, ""},
        {SE_SCALAR_FN_LTRIM, SQL_WLONGVARCHAR, {SQL_WLONGVARCHAR}, "ETLTrimFn", true, ""},
        {SE_SCALAR_FN_LTRIM, SQL_INTEGER, {SQL_VARCHAR}, nullptr, false, "592"},
        {SE_SCALAR_FN_RTRIM, SQL_CHAR, {SQL_CHAR}, "ETRTrimFn", false, ""},
        {SE_SCALAR_FN_RTRIM, SQL_WCHAR, {SQL_WCHAR}, "ETRTrimFn", true, ""},
        {SE_SCALAR_FN_RTRIM, SQL_VARBINARY, {SQL_VARBINARY}, nullptr, false, "676"},
        {SE_SCALAR_FN_RTRIM, SQL_VARCHAR, {SQL_WVARCHAR}, nullptr, false, "676"},
        {SE_SCALAR_FN_REPLACE,
         SQL_VARCHAR,
         {SQL_VARCHAR, SQL_VARCHAR, SQL_VARCHAR},
         "ETReplaceFn",
         false,
         ""},
        {SE_SCALAR_FN_REPLACE,
         SQL_WVARCHAR,
         {SQL_WVARCHAR, SQL_WVARCHAR, SQL_WVARCHAR},
         "ETReplaceFn",
         true,
         ""},
        {SE_SCALAR_FN_REPLACE, SQL_VARCHAR, {SQL_VARCHAR, SQL_WVARCHAR, SQL_VARCHAR}, nullptr, false, "661"},
        {SE_SCALAR_FN_REPLACE, SQL_BINARY, {SQL_BINARY, SQL_BINARY, SQL_BINARY}, nullptr, false, "661"},
        {SE_SCALAR_FN_SOUNDEX, SQL_CHAR, {SQL_VARCHAR}, "ETSoundExFn", false, ""},
        {SE_SCALAR_FN_SOUNDEX, SQL_CHAR, {SQL_WVARCHAR}, "ETSoundExFn", true, ""},
        {SE_SCALAR_FN_SOUNDEX, SQL_CHAR, {SQL_LONGVARBINARY}, nullptr, false, "701"},
        {SE_SCALAR_FN_REPEAT, SQL_VARCHAR, {SQL_VARCHAR, SQL_INTEGER}, "ETRepeatFn", false, ""},
        {SE_SCALAR_FN_REPEAT, SQL_WLONGVARCHAR, {SQL_WVARCHAR, SQL_INTEGER}, "ETRepeatFn", false, ""},
        {SE_SCALAR_FN_REPEAT, SQL_VARCHAR, {SQL_VARCHAR, SQL_BIGINT}, nullptr, false, nullptr},
        {SE_SCALAR_FN_SPACE, SQL_WVARCHAR, {SQL_INTEGER}, "ETSpaceFn", false, ""},
        {SE_SCALAR_FN_SPACE, SQL_WVARCHAR, {SQL_SMALLINT}, nullptr, false, nullptr},
    };
    for (const FactoryCase& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.m_id) + " result " + std::to_string(c.m_result));
        SharedPtr<AEScalarFn> fn = SearchCall(c.m_id, c.m_result, c.m_arguments);
        ETScalarFnCall call;
        for (int16_t type : c.m_arguments)
        {
            // NULL arguments are enough here: the nodes are built and inspected but never
            // evaluated, so only the types count.
            call.Null(type);
        }
        // The list can be moved into the factory once. Each case does so either in the refusal
        // branch, which ends in continue, or in the call after it.
        AutoPtr<ETValueList> arguments = call.TakeArguments();
        if (nullptr == c.m_logString)
        {
            const auto error = CatchETError(
                [&] { ETScalarFnFactory::MakeNewScalarFn(fn.Get(), nullptr, std::move(arguments)); });
            EXPECT_EQ("InvalidSqlDataType", error.m_key);
            EXPECT_EQ("HY004", error.m_sqlState);
            // Checked with ASSERT because the following lines index the parameters.
            ASSERT_EQ(3u, error.m_params.size());
            // The error names the result type even when an argument caused the refusal: LOCATE
            // with an SQL_BINARY pattern reports SQL_INTEGER.
            EXPECT_EQ(Varav::Support::SqlDataTypeUtilities::GetInstance()
                          .GetStringForSqlType(c.m_result)
                          .GetAsUTF8(),
                      error.m_params[0]);
            EXPECT_EQ("ETree/Value/ETScalarFnFactory", error.m_params[1]);
            if (nullptr != c.m_line)
            {
                EXPECT_EQ(c.m_line, error.m_params[2]);
            }
            continue;
        }
        SharedPtr<ETValueExpr> node(
            ETScalarFnFactory::MakeNewScalarFn(fn.Get(), nullptr, std::move(arguments)));
        EXPECT_EQ(c.m_logString, node->GetLogString().GetAsUTF8());
        ETValueExpr* raw = node.Get();
        bool isWide = false;
        // The helper takes the class template itself as a template argument, so each function
        // needs its own case. A new function with two instances has to be added here, or its wide
        // rows would fail with isWide still false.
        switch (c.m_id)
        {
        case SE_SCALAR_FN_LOCATE_2:
            isWide = SearchIsWideInstance<ETLocate2Fn>(raw);
            break;
        case SE_SCALAR_FN_LOCATE_3:
            isWide = SearchIsWideInstance<ETLocate3Fn>(raw);
            break;
        case SE_SCALAR_FN_LTRIM:
            isWide = SearchIsWideInstance<ETLTrimFn>(raw);
            break;
        case SE_SCALAR_FN_RTRIM:
            isWide = SearchIsWideInstance<ETRTrimFn>(raw);
            break;
        case SE_SCALAR_FN_REPLACE:
            isWide = SearchIsWideInstance<ETReplaceFn>(raw);
            break;
        case SE_SCALAR_FN_SOUNDEX:
            isWide = SearchIsWideInstance<ETSoundExFn>(raw);
            break;
        default:
            break;
        }
        EXPECT_EQ(c.m_isWide, isWide);
        // Every argument must have become a child of the node, including the start of LOCATE and
        // the count of REPEAT.
        EXPECT_EQ(c.m_arguments.size(), node->GetChildCount());
    }
}

// The encoding is set on the call's result metadata, and the factory has to pass it on to the
// node: SPACE has no string argument to take it from.
TEST(ETScalarFnFactorySearchTest, SpaceIsEncodedInTheResultsEncoding)
{
    SharedPtr<AEScalarFn> fn = SearchCall(SE_SCALAR_FN_SPACE, SQL_WVARCHAR, {SQL_INTEGER});
    fn->GetMetadata()->SetEncoding(Varav::Support::ENC_UTF16_LE);
    ETScalarFnCall call;
    call.Value<int32_t>(SQL_INTEGER, 3);
    SharedPtr<ETValueExpr> node(ETScalarFnFactory::MakeNewScalarFn(fn.Get(), nullptr, call.TakeArguments()));
    // A second type object describes how the result is read. It gets the same encoding as the
    // metadata, so the bytes can be compared directly.
    AutoPtr<SqlTypeMetadata> type = MakeScalarTestType(SQL_WVARCHAR);
    type->SetEncoding(Varav::Support::ENC_UTF16_LE);
    // Three UTF-16 spaces are 6 bytes, and the length is spelled out because every second byte is
    // zero.
    EXPECT_EQ(std::string(" \0 \0 \0", 6), ETScalarFnCall::Read(node.Get(), std::move(type)).m_bytes);
}

} // namespace
