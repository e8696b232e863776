/*
 * Checks how the ODBC diagnostic area takes in errors and warnings and hands them back through the
 * narrow and wide read calls. Fixture tests post through m_diag, read back SQLSTATE, text, native
 * code or header fields, and compare them with literal values. Keyed posts get their text from an
 * echoing source, so it reads as locale, colon and key, while preformatted posts keep the text
 * they bring. The encodings are static members of varav_wstring that apply at read time, so a
 * result depends on the encoding in force during the read. Later tests cover memory exhaustion, a
 * null source, records set aside for a cancelled call, and posts from several threads.
 */
#include "ODBC/DataWarningOrError.h"
#include "ODBC/DiagManager.h"
#include "Support/ErrorException.h"

#include "Common/EncodingTestUtils.h"
#include "Common/ScopedPlatform.h"
#include "KeyEchoMessageSource.h"

#include <gtest/gtest.h>

#include <sqlext.h>

#include <cstring>
#include <future>
#include <new>
#include <string>
#include <thread>
#include <vector>

using namespace Varav::ODBC;
using namespace Varav::Support;
using Varav::Tests::KeyEchoMessageSource;
using Varav::Tests::ScopedEncoding;
using Varav::Tests::ScopedPlatform;
using Varav::Tests::Utf8Text;

namespace
{

// Members are built in declaration order and destroyed in reverse, so m_diag comes last and goes
// first, with the source and both encodings around it for its whole life.
class DiagManagerTest : public ::testing::Test
{
protected:
    // UTF-16 for the wide calls lets the tests view SQLWCHAR buffers as char16_t, and UTF-8 for
    // the narrow calls lets them compare with plain byte literals.
    DiagManagerTest()
        : m_source(new KeyEchoMessageSource()), m_wide(varav_wstring::s_driverManagerEncoding, ENC_UTF16_LE),
          m_narrow(varav_wstring::s_appCharEncoding, ENC_UTF8), m_diag(m_source)
    {
        // The locale becomes the prefix of each keyed text, for example "en-US:FuncSeqErr", so the
        // expected texts in the tests depend on this value.
        m_diag.SetLocale("en-US");
    }

    // The SQLSTATE and text of a record through the narrow form (UTF-8 here).
    std::string State(SQLSMALLINT in_recNumber)
    {
        // Zero filled, so a failed read gives an empty string and a clear mismatch instead of
        // stray bytes. Five characters and the terminator fill it exactly.
        SQLCHAR state[6] = {0};
        // The null text buffer with length 0 must not count as truncation, or each call would
        // return SQL_SUCCESS_WITH_INFO.
        EXPECT_EQ(SQL_SUCCESS, m_diag.SQLGetDiagRec(in_recNumber, state, nullptr, nullptr, 0, nullptr));
        return reinterpret_cast<const char*>(state);
    }

    // Suits only texts that fit the buffer: a longer one returns SQL_SUCCESS_WITH_INFO and fails
    // the expectation inside.
    std::string Text(SQLSMALLINT in_recNumber)
    {
        SQLCHAR text[512] = {0};
        EXPECT_EQ(SQL_SUCCESS, m_diag.SQLGetDiagRec(in_recNumber, nullptr, nullptr, text, sizeof(text), nullptr));
        return reinterpret_cast<const char*>(text);
    }

    // Reads the SQLSTATEs in the order an application would see them, which is the read order and
    // not necessarily the posting order.
    std::vector<std::string> States()
    {
        std::vector<std::string> states;
        // Record numbers start at 1, as 0 stands for the header. Reading removes nothing, so the
        // count stays put during the loop.
        for (SQLSMALLINT i = 1; i <= m_diag.GetNumberOfRecords(); ++i)
        {
            states.push_back(State(i));
        }
        return states;
    }

    // First in the list, so it is set up before the other members and outlives them.
    ScopedPlatform m_platform;
    // Given to m_diag in the initializer list, so it has to be declared above it.
    SharedPtr<KeyEchoMessageSource> m_source;
    ScopedEncoding m_wide;
    ScopedEncoding m_narrow;
    // Must stay the last member: its initializer uses m_source, and both encodings should be in
    // place before it is built.
    DiagManager m_diag;
};

// An empty area answers a record read with SQL_NO_DATA, not SQL_ERROR, while the header can be
// read even without records.
TEST_F(DiagManagerTest, FreshHandleHasNoRecordsAndZeroHeader)
{
    SQLWCHAR state[6];
    EXPECT_EQ(SQL_NO_DATA, m_diag.SQLGetDiagRecW(1, state, nullptr, nullptr, 0, nullptr));
    // A value the read could not produce by itself, so a 0 afterwards proves that the field was
    // written.
    SQLINTEGER number = -5;
    EXPECT_EQ(SQL_SUCCESS, m_diag.SQLGetDiagFieldW(0, SQL_DIAG_NUMBER, &number, 0, nullptr));
    EXPECT_EQ(0, number);
    SQLLEN rowCount = -5;
    EXPECT_EQ(SQL_SUCCESS, m_diag.SQLGetDiagFieldW(0, SQL_DIAG_ROW_COUNT, &rowCount, 0, nullptr));
    EXPECT_EQ(0, rowCount);
}

// Record numbers, identifiers and lengths that the reads refuse; nothing is written then.
TEST_F(DiagManagerTest, RecordNumbersAndIdentifiers)
{
    m_diag.PostError(DIAG_GENERAL_ERROR, 1, varav_wstring("First"), -1, -1);
    m_diag.PostError(DIAG_FUNC_SEQUENCE_ERR, 1, varav_wstring("Second"), -1, -1);
    struct Case
    {
        const char* m_name;
        SQLSMALLINT m_recNumber;
        SQLSMALLINT m_identifier;
        SQLSMALLINT m_bufferLength;
        SQLRETURN m_expected;
    };
    // Only two records exist, so 3 is the first number past the end. SQL_DIAG_NUMBER belongs to
    // the header and ignores the record number, which is why record 9 succeeds. A negative length
    // is refused for text but has no meaning for a fixed-size integer such as the native code.
    const Case cases[] = {
        {"sqlstate of record 0", 0, SQL_DIAG_SQLSTATE, 12, SQL_ERROR},
        {"sqlstate of a negative record", -1, SQL_DIAG_SQLSTATE, 12, SQL_ERROR},
        {"sqlstate past the last record", 3, SQL_DIAG_SQLSTATE, 12, SQL_NO_DATA},
        {"number on record 0", 0, SQL_DIAG_NUMBER, 0, SQL_SUCCESS},
        {"number on a record past the last", 9, SQL_DIAG_NUMBER, 0, SQL_SUCCESS},
        {"return code on record 0", 0, SQL_DIAG_RETURNCODE, 0, SQL_ERROR},
        {"return code on a record", 1, SQL_DIAG_RETURNCODE, 0, SQL_ERROR},
        {"return code past the last record", 3, SQL_DIAG_RETURNCODE, 0, SQL_NO_DATA},
        {"unknown identifier", 1, 4242, 64, SQL_ERROR},
        {"message with a negative length", 1, SQL_DIAG_MESSAGE_TEXT, -1, SQL_ERROR},
        {"native with a negative length", 1, SQL_DIAG_NATIVE, -1, SQL_SUCCESS},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_name);
        unsigned char buffer[64];
        // The fill pattern and the preset length of 77 make any write by a refused read visible.
        std::memset(buffer, 0xAB, sizeof(buffer));
        SQLSMALLINT length = 77;
        EXPECT_EQ(c.m_expected,
                  m_diag.SQLGetDiagFieldW(c.m_recNumber, c.m_identifier, buffer, c.m_bufferLength, &length));
        // Successful cases are checked for their return code alone; their values are covered by
        // other tests.
        if (SQL_SUCCESS != c.m_expected)
        {
            EXPECT_EQ(0xAB, buffer[0]);
            EXPECT_EQ(77, length);
        }
    }

    struct RecCase
    {
        const char* m_name;
        SQLSMALLINT m_recNumber;
        SQLSMALLINT m_bufferLength;
        // The same refusals are expected here as from the field call, but this form fills several
        // outputs at once, and each of them must stay untouched.
        SQLRETURN m_expected;
    };
    const RecCase recCases[] = {
        {"record 0", 0, 32, SQL_ERROR},
        {"negative record", -3, 32, SQL_ERROR},
        {"past the last", 3, 32, SQL_NO_DATA},
        {"negative length", 1, -1, SQL_ERROR},
        {"first", 1, 32, SQL_SUCCESS},
    };
    for (const RecCase& c : recCases)
    {
        SCOPED_TRACE(c.m_name);
        SQLCHAR state[6] = {'x', 'x', 'x', 'x', 'x', 'x'};
        // Only the first element is 'y', the rest are zero, so only text[0] can serve as the
        // marker.
        SQLCHAR text[32] = {'y'};
        SQLINTEGER native = -9;
        SQLSMALLINT length = 77;
        EXPECT_EQ(c.m_expected, m_diag.SQLGetDiagRec(c.m_recNumber, state, &native, text, c.m_bufferLength, &length));
        if (SQL_SUCCESS != c.m_expected)
        {
            EXPECT_EQ('x', state[0]);
            EXPECT_EQ('y', text[0]);
            EXPECT_EQ(-9, native);
            EXPECT_EQ(77, length);
        }
    }
    // Neither the refused nor the successful reads may consume or add a record.
    EXPECT_EQ(2, m_diag.GetNumberOfRecords());
}

// The length output reports the full text, not what was copied, so an application can size a
// second buffer from the first answer.
TEST_F(DiagManagerTest, ShortBufferKeepsPrefixAndReportsFullLength)
{
    m_diag.PostPreformattedError(DIAG_GENERAL_ERROR, 12, varav_wstring("0123456789abcdefghij"), -1, -1);

    // Five units hold four characters and the terminator, hence "0123" below.
    SQLWCHAR text[5];
    SQLSMALLINT length = 0;
    EXPECT_EQ(SQL_SUCCESS_WITH_INFO, m_diag.SQLGetDiagRecW(1, nullptr, nullptr, text, 5, &length));
    EXPECT_EQ(20, length);
    EXPECT_EQ(std::u16string(u"0123"), std::u16string(reinterpret_cast<const char16_t*>(text)));

    // The same text by field counts bytes.
    unsigned char field[10];
    // Ten bytes are again five UTF-16 units, so the prefix is the same, while the full length is
    // now 20 * 2 = 40 bytes.
    EXPECT_EQ(SQL_SUCCESS_WITH_INFO, m_diag.SQLGetDiagFieldW(1, SQL_DIAG_MESSAGE_TEXT, field, 10, &length));
    EXPECT_EQ(40, length);
    EXPECT_EQ(std::u16string(u"0123"), std::u16string(reinterpret_cast<const char16_t*>(field)));

    // Reading changed nothing: the whole text comes back with a buffer that fits.
    EXPECT_EQ(1, m_diag.GetNumberOfRecords());
    // Exactly 20 characters plus the terminator; one byte less would already be a truncation.
    SQLCHAR whole[21];
    EXPECT_EQ(SQL_SUCCESS, m_diag.SQLGetDiagRec(1, nullptr, nullptr, whole, 21, &length));
    EXPECT_EQ(20, length);
    EXPECT_STREQ("0123456789abcdefghij", reinterpret_cast<const char*>(whole));

    // Only the length, without a buffer.
    length = 0;
    // A null buffer asks for the length only, so the answer is plain SQL_SUCCESS although no text
    // was copied.
    EXPECT_EQ(SQL_SUCCESS, m_diag.SQLGetDiagRec(1, nullptr, nullptr, nullptr, 0, &length));
    EXPECT_EQ(20, length);
}

// The narrow form writes whole characters of the application's encoding: a cut never leaves
// the first bytes of a multi-byte character behind.
TEST_F(DiagManagerTest, NarrowTextIsCutOnCharacterBoundaries)
{
    // a (1 byte), e-acute (2), euro (3), a character outside the BMP (4): 10 bytes.
    m_diag.PostPreformattedError(DIAG_GENERAL_ERROR, 1, Utf8Text("a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"), -1, -1);
    struct Case
    {
        SQLSMALLINT m_bufferLength;
        const char* m_expected;
        SQLRETURN m_result;
    };
    // One byte always goes to the terminator. With 6, five bytes remain: "a" and the e-acute take
    // 3 and the euro would need 6, so it is left out. With 7 it fits. With 10, nine bytes remain
    // but the last character ends at byte 10, so only 11 holds the whole text.
    const Case cases[] = {
        {1, "", SQL_SUCCESS_WITH_INFO},
        {2, "a", SQL_SUCCESS_WITH_INFO},
        {3, "a", SQL_SUCCESS_WITH_INFO},
        {4, "a\xC3\xA9", SQL_SUCCESS_WITH_INFO},
        {6, "a\xC3\xA9", SQL_SUCCESS_WITH_INFO},
        {7, "a\xC3\xA9\xE2\x82\xAC", SQL_SUCCESS_WITH_INFO},
        {10, "a\xC3\xA9\xE2\x82\xAC", SQL_SUCCESS_WITH_INFO},
        {11, "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", SQL_SUCCESS},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_bufferLength);
        // Larger than the longest tested length of 11, so the check just past the buffer stays
        // inside this array.
        SQLCHAR text[16];
        std::memset(text, 0xEE, sizeof(text));
        SQLSMALLINT length = 0;
        EXPECT_EQ(c.m_result, m_diag.SQLGetDiagRec(1, nullptr, nullptr, text, c.m_bufferLength, &length));
        // The full length is the same whatever the buffer size, even when only the terminator
        // fits.
        EXPECT_EQ(10, length);
        EXPECT_STREQ(c.m_expected, reinterpret_cast<const char*>(text));
        // Nothing past the buffer.
        EXPECT_EQ(0xEE, text[c.m_bufferLength]);
    }
}

// The wide form never splits a surrogate pair (UTF-16) and counts code units of the driver
// manager's encoding (2 or 4 bytes).
TEST_F(DiagManagerTest, WideTextIsCutOnCharacterBoundaries)
{
    // The literal is split before "b" because a hex escape takes in every hex digit that follows,
    // and \x80b would be one escape.
    m_diag.PostPreformattedError(DIAG_GENERAL_ERROR, 1, Utf8Text("a\xF0\x9F\x98\x80" "b"), -1, -1);
    struct Case
    {
        EncodingType m_encoding;
        SQLSMALLINT m_bufferLength;
        std::u32string m_expected;
        // The full length in code units: 4 in UTF-16, where the middle character takes a surrogate
        // pair, and 3 in UTF-32, where each character is one unit.
        SQLSMALLINT m_length;
        SQLRETURN m_result;
    };
    // With 3 units in UTF-16, two remain beside the terminator: "a" and half of the pair, so only
    // "a" may be written. In UTF-32 the same 3 units hold "a" and the whole second character.
    const Case cases[] = {
        {ENC_UTF16_LE, 2, U"a", 4, SQL_SUCCESS_WITH_INFO},
        {ENC_UTF16_LE, 3, U"a", 4, SQL_SUCCESS_WITH_INFO},
        {ENC_UTF16_LE, 4, U"a\U0001F600", 4, SQL_SUCCESS_WITH_INFO},
        {ENC_UTF16_LE, 5, U"a\U0001F600b", 4, SQL_SUCCESS},
        {ENC_UTF32_LE, 2, U"a", 3, SQL_SUCCESS_WITH_INFO},
        {ENC_UTF32_LE, 3, U"a\U0001F600", 3, SQL_SUCCESS_WITH_INFO},
        {ENC_UTF32_LE, 4, U"a\U0001F600b", 3, SQL_SUCCESS},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.m_encoding) + " / " + std::to_string(c.m_bufferLength));
        // Takes the place of the fixture's UTF-16 setting for this pass only. The record was
        // posted once before the loop, so the conversion has to happen during the read.
        ScopedEncoding encoding(varav_wstring::s_driverManagerEncoding, c.m_encoding);
        const size_t unit = (ENC_UTF16_LE == c.m_encoding) ? 2 : 4;
        // Eight units leave room beyond the longest tested length of 5 for the guard bytes checked
        // at the end of the pass.
        std::vector<unsigned char> buffer(unit * 8, 0xEE);
        SQLSMALLINT length = 0;
        EXPECT_EQ(c.m_result, m_diag.SQLGetDiagRecW(1, nullptr, nullptr, reinterpret_cast<SQLWCHAR*>(buffer.data()),
                                                    c.m_bufferLength, &length));
        EXPECT_EQ(c.m_length, length);
        std::u32string written;
        if (2 == unit)
        {
            // Takes units up to the first zero one, so this also relies on the read having written
            // a terminator.
            std::u16string units(reinterpret_cast<const char16_t*>(buffer.data()));
            for (size_t i = 0; i < units.size(); ++i)
            {
                char32_t point = units[i];
                // A high surrogate without a following unit is kept as it is, so a split pair
                // would show up as a mismatch instead of being hidden.
                if ((0xD800 <= point) && (point <= 0xDBFF) && (i + 1 < units.size()))
                {
                    // For D83D DE00: 0x3D << 10 is 0xF400, plus 0x200 is 0xF600, plus 0x10000
                    // gives U+1F600. The increment of i skips the low half, so it is not added
                    // again.
                    point = 0x10000 + ((point - 0xD800) << 10) + (units[++i] - 0xDC00);
                }
                written += point;
            }
        }
        else
        {
            written = reinterpret_cast<const char32_t*>(buffer.data());
        }
        EXPECT_EQ(c.m_expected, written);
        // The index is in bytes, so the buffer length in units is multiplied by the unit size to
        // reach the first byte after the buffer.
        EXPECT_EQ(0xEE, buffer[unit * static_cast<size_t>(c.m_bufferLength)]);
    }
}

// The narrow and the wide forms read the same text, each in its own encoding, with lengths
// in its own code units.
TEST_F(DiagManagerTest, NarrowAndWideFormsReadTheSameText)
{
    // Takes 16 bytes in UTF-8 and 11 units, or 22 bytes, in UTF-16, so a mix-up of bytes, units
    // and characters changes a checked length.
    const std::string utf8 = "Z\xC3\xBCrich \xE2\x82\xAC \xF0\x9F\x98\x80";
    m_diag.PostPreformattedError(DIAG_GENERAL_ERROR, 1, Utf8Text(utf8), -1, -1);
    SQLCHAR narrow[64];
    SQLSMALLINT narrowLength = 0;
    EXPECT_EQ(SQL_SUCCESS, m_diag.SQLGetDiagRec(1, nullptr, nullptr, narrow, sizeof(narrow), &narrowLength));
    EXPECT_EQ(utf8, reinterpret_cast<const char*>(narrow));
    EXPECT_EQ(static_cast<SQLSMALLINT>(utf8.size()), narrowLength);

    SQLWCHAR wide[64];
    SQLSMALLINT wideLength = 0;
    // The record call takes its buffer size in code units, so 64 is passed here, while the field
    // call further down takes sizeof(wide).
    EXPECT_EQ(SQL_SUCCESS, m_diag.SQLGetDiagRecW(1, nullptr, nullptr, wide, 64, &wideLength));
    const std::string utf16 = Varav::Tests::Encode(utf8, ENC_UTF16_LE);
    EXPECT_EQ(utf16, std::string(reinterpret_cast<const char*>(wide), utf16.size()));
    // The wide record call reports units, 22 / 2 = 11. The wide field call below reports all 22
    // bytes for the same text.
    EXPECT_EQ(static_cast<SQLSMALLINT>(utf16.size() / 2), wideLength);

    SQLSMALLINT fieldLength = 0;
    EXPECT_EQ(SQL_SUCCESS, m_diag.SQLGetDiagFieldW(1, SQL_DIAG_MESSAGE_TEXT, wide, sizeof(wide), &fieldLength));
    EXPECT_EQ(static_cast<SQLSMALLINT>(utf16.size()), fieldLength);
    // A narrow code unit is one byte, so here the field and record calls agree on 16.
    EXPECT_EQ(SQL_SUCCESS, m_diag.SQLGetDiagField(1, SQL_DIAG_MESSAGE_TEXT, narrow, sizeof(narrow), &fieldLength));
    EXPECT_EQ(static_cast<SQLSMALLINT>(utf8.size()), fieldLength);
}

// A 16-bit length output never wraps: a text longer than 32767 reports 32767, truncated.
TEST_F(DiagManagerTest, LongTextLengthIsCappedNotWrapped)
{
    // 40000 does not fit a signed 16-bit length: wrapped, it would come out as 40000 - 65536 =
    // -25536.
    m_diag.PostPreformattedError(DIAG_GENERAL_ERROR, 1, varav_wstring(std::string(40000, 'x')), -1, -1);
    std::vector<SQLCHAR> text(100);
    SQLSMALLINT length = 0;
    EXPECT_EQ(SQL_SUCCESS_WITH_INFO,
              m_diag.SQLGetDiagRec(1, nullptr, nullptr, text.data(), static_cast<SQLSMALLINT>(text.size()), &length));
    EXPECT_EQ(32767, length);
    // The cap touches only the reported length; the copy still fills the 100 bytes with 99
    // characters and the terminator.
    EXPECT_EQ(99u, std::strlen(reinterpret_cast<const char*>(text.data())));
}

// The order applications read: by row (no row first), then errors before warnings, transaction
// failures first, ODBC-specific states after the standard ones of their kind.
TEST_F(DiagManagerTest, RecordsAreReadInRankOrder)
{
    // Selects the posting call for an entry: PostError or PostWarning with a DiagState, or
    // PostError with an explicit SQLSTATE.
    enum Kind
    {
        ERROR_STATE,
        WARNING_STATE,
        CUSTOM_ERROR,
    };
    struct Post
    {
        Kind m_kind;
        DiagState m_state;
        // Read only for CUSTOM_ERROR, which in turn ignores m_state; null in the other entries.
        const char* m_custom;
        // -1 means that the record belongs to no row, and such records come before those of any
        // row.
        int m_row;
    };
    struct Case
    {
        const char* m_name;
        std::vector<Post> m_posts;
        std::vector<std::string> m_expected;
    };
    // Posts are listed in an order that differs from the expected one, so a missing sort is
    // noticed. The last case is the exception: its three states rank equally and must stay as
    // posted, which needs a stable sort. The row outweighs the kind, so a warning without a row
    // precedes an error on row 3.
    const Case cases[] = {
        {"serialization failure before syntax error on one row",
         {{ERROR_STATE, DIAG_SYNTAX_ERR_OR_ACCESS_VIOLATION, nullptr, 2},
          {ERROR_STATE, DIAG_SERIALIZATION_FAILURE, nullptr, 2}},
         {"40001", "42000"}},
        {"lower row first whatever the rank",
         {{ERROR_STATE, DIAG_SERIALIZATION_FAILURE, nullptr, 2},
          {ERROR_STATE, DIAG_SYNTAX_ERR_OR_ACCESS_VIOLATION, nullptr, 1}},
         {"42000", "40001"}},
        {"error before ODBC-specific warning before plain warning",
         {{WARNING_STATE, DIAG_STR_RIGHT_TRUNC_WARNING, nullptr, -1},
          {WARNING_STATE, DIAG_FRACTIONAL_TRUNC, nullptr, -1},
          {ERROR_STATE, DIAG_GENERAL_ERROR, nullptr, -1}},
         {"HY000", "01S07", "01004"}},
        {"no row before row 3",
         {{ERROR_STATE, DIAG_GENERAL_ERROR, nullptr, 3}, {WARNING_STATE, DIAG_GENERAL_WARNING, nullptr, -1}},
         {"01000", "HY000"}},
        {"no data before a warning",
         {{WARNING_STATE, DIAG_STR_RIGHT_TRUNC_WARNING, nullptr, -1}, {CUSTOM_ERROR, DIAG_GENERAL_ERROR, "02000", -1}},
         {"02000", "01004"}},
        {"standard error before ODBC-specific error",
         {{ERROR_STATE, DIAG_BASE_TABLE_OR_VIEW_NOT_FOUND, nullptr, -1},
          {ERROR_STATE, DIAG_FUNC_SEQUENCE_ERR, nullptr, -1}},
         {"HY010", "42S02"}},
        {"equal rank keeps posting order",
         {{ERROR_STATE, DIAG_FUNC_SEQUENCE_ERR, nullptr, -1}, {ERROR_STATE, DIAG_GENERAL_ERROR, nullptr, -1},
          {ERROR_STATE, DIAG_MEM_ALLOC_ERR, nullptr, -1}},
         {"HY010", "HY000", "HY001"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_name);
        // The cases share one manager, so records left from the previous case would join this
        // one's list.
        m_diag.Clear();
        for (const Post& post : c.m_posts)
        {
            switch (post.m_kind)
            {
            case ERROR_STATE:
                m_diag.PostError(post.m_state, 1, varav_wstring("Key"), post.m_row, -1);
                break;
            case WARNING_STATE:
                m_diag.PostWarning(post.m_state, 1, varav_wstring("Key"), post.m_row, -1);
                break;
            case CUSTOM_ERROR:
                // An explicit SQLSTATE must be ranked by its characters alone, as no DiagState
                // comes with it: "02000" has to land before the warning "01004".
                m_diag.PostError(SQLState(post.m_custom), 1, varav_wstring("Key"), post.m_row, -1);
                break;
            }
        }
        EXPECT_EQ(c.m_expected, States());
    }
}

// A read must not freeze the order: the error posted after it still has to move ahead of the
// warning that was already read as record 1.
TEST_F(DiagManagerTest, PostAfterReadIsSortedAtNextRead)
{
    m_diag.PostWarning(DIAG_GENERAL_WARNING, 1, varav_wstring("Key"), -1, -1);
    EXPECT_EQ(std::vector<std::string>{"01000"}, States());
    m_diag.PostError(DIAG_GENERAL_ERROR, 1, varav_wstring("Key"), -1, -1);
    EXPECT_EQ((std::vector<std::string>{"HY000", "01000"}), States());
}

// An ODBC 2 application reads 2.x SQLSTATEs; explicit SQLSTATEs pass unchanged.
TEST_F(DiagManagerTest, OdbcTwoApplicationReadsTwoStates)
{
    // Set before any post, so each record in the loop is posted and read under the 2.x version.
    m_diag.SetODBCVersion(SQL_OV_ODBC2);
    struct Case
    {
        bool m_isError;
        DiagState m_state;
        const char* m_expected;
    };
    // Several states share one 2.x form, so the mapping cannot be undone: a general error and a
    // rollback violation both read S1000. States such as 24000, 01004 and 01S02 stay the same in
    // both versions.
    const Case cases[] = {
        {true, DIAG_GENERAL_ERROR, "S1000"},
        {true, DIAG_FUNC_SEQUENCE_ERR, "S1010"},
        {true, DIAG_BASE_TABLE_OR_VIEW_NOT_FOUND, "S0002"},
        {true, DIAG_INVALID_ATTR_VALUE, "S1009"},
        {true, DIAG_INVALID_DESC_INDEX, "S1002"},
        {true, DIAG_ROLLBACK_INTEGRITY_CONSTRAINT_VIOLATION, "S1000"},
        {true, DIAG_TIMEOUT_EXPIRED, "S1T00"},
        {true, DIAG_INVALID_CURSOR_STATE, "24000"},
        {false, DIAG_STR_RIGHT_TRUNC_WARNING, "01004"},
        {false, DIAG_FRACTIONAL_TRUNC, "01000"},
        {false, DIAG_OPT_VAL_CHANGED, "01S02"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_expected);
        m_diag.Clear();
        if (c.m_isError)
        {
            m_diag.PostError(c.m_state, 1, varav_wstring("Key"), -1, -1);
        }
        else
        {
            m_diag.PostWarning(c.m_state, 1, varav_wstring("Key"), -1, -1);
        }
        EXPECT_EQ(c.m_expected, State(1));
    }

    m_diag.Clear();
    // The same SQLSTATE that reads S1000 when posted as DIAG_GENERAL_ERROR stays HY000 here,
    // because it was given as an explicit state.
    ErrorException custom(SQLState("HY000"), 1, varav_wstring("Key"));
    m_diag.PostError(custom);
    EXPECT_EQ("HY000", State(1));

    m_diag.Clear();
    m_diag.PostError(DIAG_GENERAL_ERROR, 1, varav_wstring("Key"), -1, -1);
    // Asked in 3.x form, found in its 2.x form.
    EXPECT_TRUE(m_diag.HasRecordWithODBC3xState(SQLState("HY000")));
    // HY010 corresponds to S1010 in 2.x form, while the only record holds S1000, so the lookup
    // must fail.
    EXPECT_FALSE(m_diag.HasRecordWithODBC3xState(SQLState("HY010")));
}

TEST_F(DiagManagerTest, PostingFormsGiveStateTextAndNative)
{
    struct Case
    {
        const char* m_name;
        // A plain function pointer, so the lambdas in the table must not capture anything and get
        // the manager as their argument.
        void (*m_post)(DiagManager&);
        const char* m_state;
        const char* m_text;
        // For keyed posts the echoing source gives 7000 plus the component id, so component 2
        // reads 7002. Preformatted posts give their own code unchanged.
        SQLINTEGER m_native;
        // "ODBC 3.0" is expected for the ODBC-specific states HYT00 and 01S02, "ISO 9075" for the
        // others, including explicit ones such as HZ123.
        const char* m_subclassOrigin;
    };
    // The two directions differ on purpose: a warning state passed to PostError falls back to
    // HY000, while an error state passed to PostWarning is kept. Exceptions posted as warnings
    // keep their text and native code but take the SQLSTATE given with the call.
    const Case cases[] = {
        {"error by state",
         [](DiagManager& d) { d.PostError(DIAG_FUNC_SEQUENCE_ERR, 1, varav_wstring("FuncSeqErr"), -1, -1); }, "HY010",
         "en-US:FuncSeqErr", 7001, "ISO 9075"},
        {"error with parameters",
         [](DiagManager& d)
         {
             // The echoing source appends parameters after the key, so "K" with "p1" reads
             // "en-US:K p1".
             d.PostError(DIAG_GENERAL_ERROR, 2, varav_wstring("K"), std::vector<varav_wstring>{varav_wstring("p1")}, -1,
                         -1);
         },
         "HY000", "en-US:K p1", 7002, "ISO 9075"},
        {"error with a warning state becomes HY000",
         [](DiagManager& d) { d.PostError(DIAG_STR_RIGHT_TRUNC_WARNING, 1, varav_wstring("K"), -1, -1); }, "HY000",
         "en-US:K", 7001, "ISO 9075"},
        {"error with an explicit state",
         [](DiagManager& d) { d.PostError(SQLState("HZ123"), 1, varav_wstring("K"), -1, -1); }, "HZ123", "en-US:K",
         7001, "ISO 9075"},
        {"preformatted error",
         [](DiagManager& d) { d.PostPreformattedError(DIAG_TIMEOUT_EXPIRED, 55, varav_wstring("late"), -1, -1); },
         "HYT00", "late", 55, "ODBC 3.0"},
        {"preformatted error outside the error states",
         [](DiagManager& d) { d.PostPreformattedError(static_cast<DiagState>(500), 1, varav_wstring("t"), -1, -1); },
         "HY000", "t", 1, "ISO 9075"},
        {"preformatted warning with an explicit state",
         [](DiagManager& d) { d.PostPreformattedWarning(SQLState("01ABC"), 3, varav_wstring("w"), -1, -1); },
         "01ABC", "w", 3, "ISO 9075"},
        {"warning with an error state keeps its SQLSTATE",
         [](DiagManager& d) { d.PostWarning(DIAG_TIMEOUT_EXPIRED, 1, varav_wstring("K"), -1, -1); }, "HYT00",
         "en-US:K", 7001, "ISO 9075"},
        {"warning from a preformatted exception",
         [](DiagManager& d)
         {
             // Built as preformatted, so "done" and 99 must come through as they are, without a
             // lookup in the message source or a locale prefix.
             ErrorException e(true, DIAG_GENERAL_ERROR, 99, varav_wstring("done"), 4, 5);
             d.PostWarning(e, DIAG_OPT_VAL_CHANGED);
         },
         "01S02", "done", 99, "ODBC 3.0"},
        {"warning from a keyed exception",
         [](DiagManager& d)
         {
             ErrorException e(DIAG_GENERAL_ERROR, 3, varav_wstring("K"), 4, 5);
             d.PostWarning(e, SQLState("01XYZ"));
         },
         "01XYZ", "en-US:K", 7003, "ISO 9075"},
        {"truncation warning from the cached text",
         [](DiagManager& d)
         {
             // The parameter must not appear in the text. Were it passed to the echoing source,
             // the result would end in " ignored".
             d.PostWarning(DIAG_STR_RIGHT_TRUNC_WARNING, 1, varav_wstring("StrRightTruncWarn"),
                           std::vector<varav_wstring>{varav_wstring("ignored")}, -1, -1);
         },
         "01004", "en-US:StrRightTruncWarn", 7001, "ISO 9075"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_name);
        m_diag.Clear();
        c.m_post(m_diag);
        // Stops the test here if the count is wrong, as the reads below need exactly this one
        // record.
        ASSERT_EQ(1, m_diag.GetNumberOfRecords());
        SQLCHAR state[6];
        SQLCHAR text[64];
        SQLINTEGER native = 0;
        EXPECT_EQ(SQL_SUCCESS, m_diag.SQLGetDiagRec(1, state, &native, text, sizeof(text), nullptr));
        EXPECT_STREQ(c.m_state, reinterpret_cast<const char*>(state));
        EXPECT_STREQ(c.m_text, reinterpret_cast<const char*>(text));
        EXPECT_EQ(c.m_native, native);
        SQLCHAR origin[32];
        EXPECT_EQ(SQL_SUCCESS, m_diag.SQLGetDiagField(1, SQL_DIAG_SUBCLASS_ORIGIN, origin, sizeof(origin), nullptr));
        EXPECT_STREQ(c.m_subclassOrigin, reinterpret_cast<const char*>(origin));
    }
}

TEST_F(DiagManagerTest, RecordFieldsCarryRowColumnAndOrigins)
{
    // The leading flag decides between warning (false) and error (true); the last two arguments
    // are the row and the column.
    DataWarningOrError warning(false, DIAG_STR_RIGHT_TRUNC_WARNING, varav_wstring("StrRightTruncWarn"), 3, 2);
    m_diag.PostDataWarningOrError(warning);
    DataWarningOrError error(true, DIAG_NUMERIC_VAL_OUT_OF_RANGE, varav_wstring("K"), 3, 4);
    m_diag.PostDataWarningOrError(error);
    m_diag.PostError(SQLState("IM001"), 1, varav_wstring("K"), -1, -1);

    // Posting order was 01004, 22003, IM001. IM001 has no row and comes first; the other two share
    // row 3, where the error precedes the warning.
    EXPECT_EQ((std::vector<std::string>{"IM001", "22003", "01004"}), States());
    struct Case
    {
        SQLSMALLINT m_recNumber;
        SQLLEN m_row;
        SQLINTEGER m_column;
        const char* m_classOrigin;
    };
    // Record numbers follow the sorted order, so record 2 is the error at column 4 and record 3
    // the warning at column 2. IM001 is the one whose class origin is ODBC itself.
    const Case cases[] = {
        {1, -1, -1, "ODBC 3.0"},
        {2, 3, 4, "ISO 9075"},
        {3, 3, 2, "ISO 9075"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_recNumber);
        // The types matter: the row number is written as an SQLLEN and the column number as an
        // SQLINTEGER, through untyped pointers that carry no size.
        SQLLEN row = 0;
        SQLINTEGER column = 0;
        SQLCHAR origin[16];
        EXPECT_EQ(SQL_SUCCESS, m_diag.SQLGetDiagField(c.m_recNumber, SQL_DIAG_ROW_NUMBER, &row, 0, nullptr));
        EXPECT_EQ(SQL_SUCCESS, m_diag.SQLGetDiagField(c.m_recNumber, SQL_DIAG_COLUMN_NUMBER, &column, 0, nullptr));
        EXPECT_EQ(SQL_SUCCESS,
                  m_diag.SQLGetDiagField(c.m_recNumber, SQL_DIAG_CLASS_ORIGIN, origin, sizeof(origin), nullptr));
        EXPECT_EQ(c.m_row, row);
        EXPECT_EQ(c.m_column, column);
        EXPECT_STREQ(c.m_classOrigin, reinterpret_cast<const char*>(origin));
    }
    // The preset 'z' and length 5 show that an empty server name is still written, as a terminator
    // and a length of 0.
    SQLCHAR name[8] = {'z'};
    SQLSMALLINT length = 5;
    EXPECT_EQ(SQL_SUCCESS, m_diag.SQLGetDiagField(1, SQL_DIAG_SERVER_NAME, name, sizeof(name), &length));
    EXPECT_EQ(0, length);
    EXPECT_EQ(0, name[0]);
    EXPECT_TRUE(m_diag.HasErrorPosted());
    EXPECT_TRUE(m_diag.HasWarningPosted());
}

TEST_F(DiagManagerTest, ClearEmptiesRecordsAndResetsHeaderOnlyAfterPosts)
{
    m_diag.GetHeader().SetRowCount(12);
    // Nothing has been posted yet, so this call must leave the header alone and the row count of
    // 12 survives.
    m_diag.Clear();
    SQLLEN rowCount = 0;
    EXPECT_EQ(SQL_SUCCESS, m_diag.SQLGetDiagFieldW(0, SQL_DIAG_ROW_COUNT, &rowCount, 0, nullptr));
    EXPECT_EQ(12, rowCount);

    m_diag.PostWarning(DIAG_GENERAL_WARNING, 1, varav_wstring("Key"), -1, -1);
    // A posted warning raises SQL_SUCCESS to SQL_SUCCESS_WITH_INFO, but other codes such as
    // SQL_NO_DATA pass through unchanged.
    EXPECT_EQ(SQL_SUCCESS_WITH_INFO, m_diag.AdjustReturnCode(SQL_SUCCESS));
    EXPECT_EQ(SQL_NO_DATA, m_diag.AdjustReturnCode(SQL_NO_DATA));
    // This time there was a post, so the records go and the header is reset too: the row count
    // drops from 12 to 0.
    m_diag.Clear();
    EXPECT_EQ(0, m_diag.GetNumberOfRecords());
    EXPECT_EQ(SQL_SUCCESS, m_diag.AdjustReturnCode(SQL_SUCCESS));
    EXPECT_EQ(SQL_SUCCESS, m_diag.SQLGetDiagFieldW(0, SQL_DIAG_ROW_COUNT, &rowCount, 0, nullptr));
    EXPECT_EQ(0, rowCount);

    // Records of the next call are the first call's, recycled; the texts are the new ones.
    for (int call = 0; call < 3; ++call)
    {
        m_diag.Clear();
        m_diag.PostPreformattedError(DIAG_GENERAL_ERROR, call, varav_wstring("call ") + varav_wstring(std::to_string(call)),
                                     -1, -1);
        m_diag.PostPreformattedWarning(DIAG_GENERAL_WARNING, call, varav_wstring("w"), -1, -1);
        EXPECT_EQ(2, m_diag.GetNumberOfRecords());
        // Record 1 is the error, as it ranks before the warning. A recycled record that kept its
        // old text would show the previous call's number.
        EXPECT_EQ("call " + std::to_string(call), Text(1));
    }
}

TEST_F(DiagManagerTest, LocaleReloadsTruncationText)
{
    // The fixture has already set "en-US", so a truncation text kept from that locale would show
    // the wrong prefix here.
    m_diag.SetLocale("fr-FR");
    EXPECT_EQ("fr-FR", m_diag.GetLocale());
    m_diag.PostWarning(DIAG_STR_RIGHT_TRUNC_WARNING, 1, varav_wstring("StrRightTruncWarn"), -1, -1);
    EXPECT_EQ("fr-FR:StrRightTruncWarn", Text(1));
}

TEST_F(DiagManagerTest, OdbcVersions)
{
    // The version in force before any call to SetODBCVersion.
    EXPECT_EQ(static_cast<SQLUINTEGER>(SQL_OV_ODBC3_80), m_diag.GetODBCVersion());
    try
    {
        m_diag.SetODBCVersion(4);
        // Reached only if nothing was thrown; it records a failure and leaves the test.
        FAIL() << "version 4 accepted";
    }
    catch (ErrorException& e)
    {
        // The exception carries the state and message key rather than a finished text, so it can
        // be posted to a diagnostic area later.
        EXPECT_EQ(DIAG_INVALID_ATTR_VALUE, e.GetStateKey());
        EXPECT_EQ(varav_wstring("InvalidAttrVal"), e.GetMessageKeyOrText());
    }
    struct Case
    {
        SQLUINTEGER m_version;
        bool m_atLeast2;
        bool m_atLeast3;
        bool m_atLeast380;
    };
    const Case cases[] = {
        {SQL_OV_ODBC2, true, false, false},
        {SQL_OV_ODBC3, true, true, false},
        {SQL_OV_ODBC3_80, true, true, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_version);
        m_diag.SetODBCVersion(c.m_version);
        EXPECT_EQ(c.m_atLeast2, m_diag.IsAtLeastODBCVersion(SQL_OV_ODBC2));
        EXPECT_EQ(c.m_atLeast3, m_diag.IsAtLeastODBCVersion(SQL_OV_ODBC3));
        EXPECT_EQ(c.m_atLeast380, m_diag.IsAtLeastODBCVersion(SQL_OV_ODBC3_80));
        // Not a plain number comparison: SQL_OV_ODBC3_80 is 380, which is greater than 4, yet an
        // unknown version must give false even then.
        EXPECT_FALSE(m_diag.IsAtLeastODBCVersion(4));
    }
}

// A message source that runs out of memory while it loads a text, once told to.
class ExhaustedMessageSource : public KeyEchoMessageSource
{
public:
    using KeyEchoMessageSource::LoadMessage;

    // Throws before the base class is called, so neither output is touched when the memory is out.
    void LoadMessage(const std::string& in_locale, const varav_wstring& in_key, int in_componentId,
                     const std::vector<varav_wstring>& in_params, varav_wstring& out_text,
                     int& out_nativeErrorCode) override
    {
        if (m_isExhausted)
        {
            throw std::bad_alloc();
        }
        KeyEchoMessageSource::LoadMessage(in_locale, in_key, in_componentId, in_params, out_text,
                                          out_nativeErrorCode);
    }

    // Starts as false so that the manager can load texts while it is being set up.
    bool m_isExhausted = false;
};

// An error whose text cannot be loaded for want of memory, the out-of-memory error itself among
// them, leaves the out-of-memory record (HY001), its text loaded before the memory ran out: an
// error without its record would leave the application nothing to read.
TEST_F(DiagManagerTest, ErrorsWithoutMemoryForTheirTextLeaveTheOutOfMemoryRecord)
{
    // Kept as the derived type, because the flag has to be switched on after the manager already
    // holds the source.
    SharedPtr<ExhaustedMessageSource> source(new ExhaustedMessageSource());
    DiagManager diag{SharedPtr<IMessageSource>(source)};
    diag.SetLocale("en-US");
    // Must come after SetLocale: from here on each load throws, so the out-of-memory text has to
    // be there already.
    source->m_isExhausted = true;
    struct Case
    {
        const char* m_name;
        void (*m_post)(DiagManager&);
    };
    // Component ids, rows and keys vary on purpose, since the resulting record must be the same
    // for all of them.
    const Case cases[] = {
        {"out of memory",
         [](DiagManager& d) { d.PostError(DIAG_MEM_ALLOC_ERR, 1, varav_wstring("MemAllocErr"), -1, -1); }},
        {"another error",
         [](DiagManager& d) { d.PostError(DIAG_FUNC_SEQUENCE_ERR, 1, varav_wstring("FuncSeqErr"), -1, -1); }},
        {"an error with parameters",
         [](DiagManager& d)
         {
             d.PostError(DIAG_GENERAL_ERROR, 4, varav_wstring("K"),
                         std::vector<varav_wstring>{varav_wstring("p")}, 2, -1);
         }},
        {"the engine's out of memory",
         [](DiagManager& d) { d.PostError(DIAG_MEM_ALLOC_ERR, 4, varav_wstring("MemAllocErr"), 3, -1); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_name);
        diag.Clear();
        // The post itself must absorb the std::bad_alloc from the source and not pass it on to its
        // caller.
        EXPECT_NO_THROW(c.m_post(diag));
        ASSERT_EQ(1, diag.GetNumberOfRecords());
        SQLCHAR state[6] = {0};
        SQLCHAR text[64] = {0};
        SQLINTEGER native = 0;
        EXPECT_EQ(SQL_SUCCESS, diag.SQLGetDiagRec(1, state, &native, text, sizeof(text), nullptr));
        EXPECT_STREQ("HY001", reinterpret_cast<const char*>(state));
        EXPECT_STREQ("en-US:MemAllocErr", reinterpret_cast<const char*>(text));
        // The native code comes from the text loaded in advance, so it is 7001 even for the posts
        // made with component 4.
        EXPECT_EQ(7001, native);
    }
}

// Without a message source posts still make records (the texts then say why they have none).
TEST_F(DiagManagerTest, NullMessageSourceStillRecords)
{
    // The source pointer is null, so posting must not depend on having one.
    DiagManager diag{SharedPtr<IMessageSource>()};
    diag.PostError(DIAG_FUNC_SEQUENCE_ERR, 1, varav_wstring("SomeKey"), -1, -1);
    diag.PostWarning(DIAG_GENERAL_WARNING, 1, varav_wstring("OtherKey"), -1, -1);
    SQLCHAR state[6];
    SQLCHAR text[128];
    EXPECT_EQ(SQL_SUCCESS, diag.SQLGetDiagRec(1, state, nullptr, text, sizeof(text), nullptr));
    EXPECT_STREQ("HY010", reinterpret_cast<const char*>(state));
    // For the error only the presence of a text is checked, while the warning below must read as
    // its bare key, without a locale prefix.
    EXPECT_NE(0, text[0]);
    EXPECT_EQ(SQL_SUCCESS, diag.SQLGetDiagRec(2, state, nullptr, text, sizeof(text), nullptr));
    EXPECT_STREQ("OtherKey", reinterpret_cast<const char*>(text));
}

// The records of a cancelled asynchronous call: set aside, out of sight, with what its worker
// posts afterwards, until the call made again takes them back; the application's own calls
// meanwhile post and clear in sight.
TEST_F(DiagManagerTest, RecordsSetAsideWaitForTheirCall)
{
    // Marks the header, to show at the end that it is set aside and taken back together with the
    // records.
    m_diag.GetHeader().SetRowCount(4);
    m_diag.PostWarning(DIAG_GENERAL_WARNING, 1, varav_wstring("Before"), -1, -1);
    // Holds the worker back until SetAside has run, so that its posts certainly fall after the
    // cancel.
    std::promise<void> cancelled;
    std::future<void> isCancelled = cancelled.get_future();
    // Filled only by the worker and read only after join, so it needs no lock.
    std::vector<SQLRETURN> workerCodes;
    // Started before the cancel because SetAside needs the worker's thread id.
    std::thread worker(
        [&]()
        {
            isCancelled.wait();
            // The worker sees its own area: the cancel's error replaces what it posted before.
            workerCodes.push_back(m_diag.AdjustReturnCode(SQL_SUCCESS));
            m_diag.Clear();
            m_diag.PostWarning(DIAG_GENERAL_WARNING, 1, varav_wstring("Late"), -1, -1);
            workerCodes.push_back(m_diag.AdjustReturnCode(SQL_SUCCESS));
            m_diag.Clear();
            // The last post after the last Clear, so this error is the only record left for the
            // call to take back.
            m_diag.PostError(DIAG_OPERATION_CANCELED, 1, varav_wstring("OperationCanceled"), -1, -1);
            workerCodes.push_back(m_diag.HasErrorPosted() ? SQL_ERROR : SQL_SUCCESS);
        });
    // From here on, what this thread id posts, clears and asks about concerns the held records;
    // other threads keep using the area in sight.
    m_diag.SetAside(worker.get_id());
    EXPECT_EQ(std::vector<std::string>(), States());
    EXPECT_EQ(SQL_SUCCESS, m_diag.AdjustReturnCode(SQL_SUCCESS));
    EXPECT_TRUE(m_diag.IsHoldingRecords());
    // Posted from the main thread while records are held, so it stays in sight and does not mix
    // with the worker's.
    m_diag.PostError(DIAG_FUNC_SEQUENCE_ERR, 1, varav_wstring("FuncSeqErr"), -1, -1);
    cancelled.set_value();
    worker.join();
    // The first code reflects the "Before" warning moved at the cancel, the second the "Late"
    // warning, the third the cancel error.
    EXPECT_EQ((std::vector<SQLRETURN>{SQL_SUCCESS_WITH_INFO, SQL_SUCCESS_WITH_INFO, SQL_ERROR}), workerCodes);
    EXPECT_EQ(std::vector<std::string>{"HY010"}, States());
    EXPECT_TRUE(m_diag.HasErrorPosted());
    EXPECT_FALSE(m_diag.HasWarningPosted());

    // A second cancel drops what is in sight and keeps the first one's records.
    m_diag.EndDiversion();
    // A default thread id belongs to no running thread, so no posts are diverted this time.
    m_diag.SetAside(std::thread::id());
    EXPECT_EQ(std::vector<std::string>(), States());
    m_diag.TakeBackHeld();
    EXPECT_FALSE(m_diag.IsHoldingRecords());
    // HY010 was dropped by the second SetAside; what returns is the error that the worker left
    // behind.
    EXPECT_EQ(std::vector<std::string>{"HY008"}, States());
    EXPECT_TRUE(m_diag.HasErrorPosted());
    SQLLEN rowCount = 0;
    EXPECT_EQ(SQL_SUCCESS, m_diag.SQLGetDiagFieldW(0, SQL_DIAG_ROW_COUNT, &rowCount, 0, nullptr));
    // The count set before the first cancel survives, although the worker cleared its records
    // twice in between.
    EXPECT_EQ(4, rowCount);

    // Nothing held: taking back changes nothing; a worker that posts nothing more gives back
    // what was in sight at the cancel.
    m_diag.TakeBackHeld();
    EXPECT_EQ(std::vector<std::string>{"HY008"}, States());
    m_diag.Clear();
    m_diag.PostWarning(DIAG_GENERAL_WARNING, 1, varav_wstring("Finished"), -1, -1);
    // No worker posts after this, so the warning itself is what waits and comes back below.
    m_diag.SetAside(std::thread::id());
    EXPECT_EQ(std::vector<std::string>(), States());
    m_diag.TakeBackHeld();
    EXPECT_EQ(std::vector<std::string>{"01000"}, States());
    EXPECT_EQ(SQL_SUCCESS_WITH_INFO, m_diag.AdjustReturnCode(SQL_SUCCESS));
}

// Posts from workers while the application reads: every record arrives whole.
TEST_F(DiagManagerTest, ConcurrentPostsAndReads)
{
    // A const int with a constant initializer, so the lambda below can use it without capturing
    // it.
    const int perThread = 200;
    std::vector<std::thread> threads;
    for (int t = 0; t < 3; ++t)
    {
        // t is captured by value because the loop changes it while earlier threads still run. It
        // serves as the row and i as the column, so each post has its own position.
        threads.emplace_back(
            [this, t]()
            {
                for (int i = 0; i < perThread; ++i)
                {
                    m_diag.PostError(DIAG_GENERAL_ERROR, 1, varav_wstring("Key"), t, i);
                }
            });
    }
    for (int i = 0; i < perThread; ++i)
    {
        SQLCHAR state[6];
        // Nothing clears the records during this loop, so the count can only grow and the record
        // with this number still exists at the read.
        const SQLSMALLINT count = static_cast<SQLSMALLINT>(m_diag.GetNumberOfRecords());
        if (0 < count)
        {
            EXPECT_EQ(SQL_SUCCESS, m_diag.SQLGetDiagRec(count, state, nullptr, nullptr, 0, nullptr));
        }
    }
    // Joined before the final count, and before the fixture destroys the manager that the threads
    // post to.
    for (std::thread& thread : threads)
    {
        thread.join();
    }
    // Three threads of 200 posts make 600, so a post lost to a race shows up here.
    EXPECT_EQ(3 * perThread, m_diag.GetNumberOfRecords());
    EXPECT_EQ("HY000", State(3 * perThread));
}

} // namespace
