// Reading diagnostic records: record numbers, buffer lengths, the order of several records,
// the ODBC 2 states, and text cut on character boundaries in the ANSI and the wide form.
#include "DirectLoad.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace VaravDirectLoad
{
namespace
{

// A connection whose connect failed with the given switches; its records are read.
struct FailedConnect : Handles
{
    // The base class and the settings are built before the body runs, so the switches are in place
    // when the body connects. The version goes to Handles because it decides which form of the
    // states the application reads.
    FailedConnect(const std::string& in_settings, SQLINTEGER in_version = SQL_OV_ODBC3)
        : Handles(in_version), settings(in_settings)
    {
        // The result is only stored, since GoogleTest's ASSERT macros cannot be used in a
        // constructor. Tests that need the failure check rc themselves; with warnings alone the
        // connect can also end in SQL_SUCCESS_WITH_INFO.
        rc = Connect();
    }

    ScopedStoreSettings settings;
    SQLRETURN rc;
};

// The switch has the form state, colon, native code, space, text. The test reads the resulting
// record back through the ANSI helper and then through the wide call, and both have to give the
// same parts.
TEST(DiagnosticsTest, ForcedErrorReadsBackWithStateNativeCodeAndText)
{
    FailedConnect connect("Fail.Connect=42000:77 The store says no");
    ASSERT_EQ(SQL_ERROR, connect.rc);
    const std::vector<DiagRecord> records = ReadDiagnostics(SQL_HANDLE_DBC, connect.dbc);
    // Has to be an ASSERT: the lines below index records[0], which does not exist in an empty
    // list.
    ASSERT_EQ(1u, records.size());
    EXPECT_EQ("42000", records[0].sqlState);
    EXPECT_EQ(77, records[0].native);
    EXPECT_EQ("The store says no", records[0].text);

    SQLWCHAR state[6] = {0};
    SQLWCHAR text[256] = {0};
    SQLINTEGER native = 0;
    SQLSMALLINT length = 0;
    // The 256 is a number of characters and not of bytes, as SQLGetDiagRecW counts its buffer in
    // SQLWCHAR units.
    ASSERT_EQ(SQL_SUCCESS,
              Odbc().SQLGetDiagRecW(SQL_HANDLE_DBC, connect.dbc, 1, state, &native, text, 256, &length));
    EXPECT_EQ(u"42000", std::u16string(reinterpret_cast<char16_t*>(state)));
    EXPECT_EQ(u"The store says no", std::u16string(reinterpret_cast<char16_t*>(text)));
    // The length counts the characters of "The store says no" without the terminator.
    EXPECT_EQ(17, length);
    EXPECT_EQ(77, native);
}

// With empty settings the login is kUser with kPassword, and any other user or password is refused
// with 28000. The settings with User and Password replace that login instead of adding a second
// one, so in the last row the default pair fails. The non-ASCII password checks that UTF-8 bytes
// survive the comparison.
TEST(DiagnosticsTest, OnlyTheConfiguredLoginConnects)
{
    struct Case
    {
        const char* settings;
        const char* user;
        const char* password;
        SQLRETURN expected;
    };
    const Case kCases[] = {
        {"", kUser, kPassword, SQL_SUCCESS},
        {"", kUser, "not the password", SQL_ERROR},
        {"", kUser, "", SQL_ERROR},
        {"", "", kPassword, SQL_ERROR},
        {"", "someone", kPassword, SQL_ERROR},
        {"User=alice;Password=p\xC3\xA4ss", "alice", "p\xC3\xA4ss", SQL_SUCCESS},
        {"User=alice;Password=p\xC3\xA4ss", kUser, kPassword, SQL_ERROR},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(testing::Message() << c.settings << " " << c.user << "/" << c.password);
        ScopedStoreSettings settings(c.settings);
        Handles handles;
        EXPECT_EQ(c.expected, handles.Connect(c.user, c.password));
        const std::vector<DiagRecord> records = ReadDiagnostics(SQL_HANDLE_DBC, handles.dbc);
        if (SQL_SUCCESS == c.expected)
        {
            EXPECT_TRUE(records.empty());
            // A successful connect has no record, so the checks of records[0] below do not apply.
            continue;
        }
        ASSERT_EQ(1u, records.size());
        EXPECT_EQ("28000", records[0].sqlState);
        // The password never shows.
        if ('\0' != c.password[0])
        {
            // Empty passwords are left out because searching for an empty string finds it at
            // position 0, so the comparison with npos would fail for any text.
            EXPECT_EQ(std::string::npos, records[0].text.find(c.password)) << records[0].text;
        }
    }
}

// Record numbers start at 1. Zero, negative numbers and a negative buffer length are errors, while
// a number past the last record gives SQL_NO_DATA, which is how a reading loop finds its end. The
// 300 is included because it does not fit into one byte.
TEST(DiagnosticsTest, RecordNumbersAndLengthsOfTheRecordCall)
{
    struct Case
    {
        const char* name;
        SQLSMALLINT record;
        SQLSMALLINT bufferLength;
        SQLRETURN expected;
    };
    const Case kCases[] = {
        {"record 0", 0, 100, SQL_ERROR},
        {"negative record", -1, 100, SQL_ERROR},
        {"past the last", 2, 100, SQL_NO_DATA},
        {"far past the last", 300, 100, SQL_NO_DATA},
        {"negative length", 1, -1, SQL_ERROR},
    };
    // One failed connect serves all the cases, because reading records, even with bad arguments,
    // neither removes nor adds any.
    FailedConnect connect("Fail.Connect=08001 Cannot reach the store");
    ASSERT_EQ(SQL_ERROR, connect.rc);
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.name);
        // The outputs start with recognisable values, since the point of each case is that a call
        // which returns no record leaves every output as it was.
        SQLCHAR state[6] = "xxxxx";
        SQLCHAR text[100] = "untouched";
        SQLINTEGER native = 55;
        SQLSMALLINT length = 55;
        EXPECT_EQ(c.expected, Odbc().SQLGetDiagRec(SQL_HANDLE_DBC, connect.dbc, c.record, state, &native, text,
                                                   c.bufferLength, &length));
        EXPECT_STREQ("xxxxx", reinterpret_cast<char*>(state));
        EXPECT_STREQ("untouched", reinterpret_cast<char*>(text));
        EXPECT_EQ(55, native);
        EXPECT_EQ(55, length);

        // The same case through the wide entry point, with its own markers. The variables native
        // and length still hold 55 from the checks above, so the length is a marker here too.
        SQLWCHAR wideState[6] = {'x', 'x', 'x', 'x', 'x', 0};
        SQLWCHAR wideText[100] = {'u', 0};
        EXPECT_EQ(c.expected, Odbc().SQLGetDiagRecW(SQL_HANDLE_DBC, connect.dbc, c.record, wideState, &native,
                                                    wideText, c.bufferLength, &length));
        EXPECT_EQ(u"xxxxx", std::u16string(reinterpret_cast<char16_t*>(wideState)));
        EXPECT_EQ(u"u", std::u16string(reinterpret_cast<char16_t*>(wideText)));
        EXPECT_EQ(55, length);
    }
    // Still the one record.
    EXPECT_EQ(std::vector<std::string>{"08001"}, ReadStates(SQL_HANDLE_DBC, connect.dbc));
}

TEST(DiagnosticsTest, ShortBufferGivesPrefixAndFullLengthAndLeavesTheRecords)
{
    const std::string kText = "Cannot reach the store";
    FailedConnect connect("Fail.Connect=08001 " + kText);
    ASSERT_EQ(SQL_ERROR, connect.rc);
    // The text has 22 characters, so a buffer of 22 is the longest that still cuts it: the
    // terminator takes one place and 21 characters remain. A buffer of 1 has room for the
    // terminator alone and gives an empty string.
    const SQLSMALLINT kLengths[] = {1, 2, 5, 22};
    for (const SQLSMALLINT bufferLength : kLengths)
    {
        SCOPED_TRACE(bufferLength);
        SQLCHAR state[6] = {0};
        SQLCHAR text[64];
        std::memset(text, '#', sizeof(text));
        SQLSMALLINT length = 0;
        EXPECT_EQ(SQL_SUCCESS_WITH_INFO, Odbc().SQLGetDiagRec(SQL_HANDLE_DBC, connect.dbc, 1, state, nullptr, text,
                                                              bufferLength, &length));
        EXPECT_EQ(static_cast<SQLSMALLINT>(kText.size()), length);
        EXPECT_EQ(kText.substr(0, bufferLength - 1), std::string(reinterpret_cast<char*>(text)));
        // This is the first byte after the buffer as the driver was told its length, so a changed
        // '#' means that the driver wrote too far.
        EXPECT_EQ('#', text[bufferLength]);
        EXPECT_STREQ("08001", reinterpret_cast<char*>(state));

        SQLWCHAR wide[64];
        // Filling the bytes with 0x23 makes each 16-bit unit 0x2323, the value looked for behind
        // the buffer below.
        std::memset(wide, 0x23, sizeof(wide));
        EXPECT_EQ(SQL_SUCCESS_WITH_INFO, Odbc().SQLGetDiagRecW(SQL_HANDLE_DBC, connect.dbc, 1, nullptr, nullptr,
                                                               wide, bufferLength, &length));
        // The wide record call reports characters, so the length is 22 again and not the 44 bytes
        // they take.
        EXPECT_EQ(static_cast<SQLSMALLINT>(kText.size()), length);
        EXPECT_EQ(ToUtf16(kText.substr(0, bufferLength - 1)), std::u16string(reinterpret_cast<char16_t*>(wide)));
        EXPECT_EQ(0x2323, wide[bufferLength]);
    }
    // The whole text with room for it, and the records as they were.
    SQLCHAR text[64] = {0};
    SQLSMALLINT length = 0;
    EXPECT_EQ(SQL_SUCCESS, Odbc().SQLGetDiagRec(SQL_HANDLE_DBC, connect.dbc, 1, nullptr, nullptr, text,
                                                static_cast<SQLSMALLINT>(kText.size() + 1), &length));
    EXPECT_EQ(kText, reinterpret_cast<char*>(text));
    EXPECT_EQ(std::vector<std::string>{"08001"}, ReadStates(SQL_HANDLE_DBC, connect.dbc));

    // Without a text buffer only the length comes back.
    EXPECT_EQ(SQL_SUCCESS, Odbc().SQLGetDiagRec(SQL_HANDLE_DBC, connect.dbc, 1, nullptr, nullptr, nullptr, 0, &length));
    // Asking without a buffer is a plain success and not a truncation, so the result is
    // SQL_SUCCESS although the length is longer than the 0 passed in.
    EXPECT_EQ(static_cast<SQLSMALLINT>(kText.size()), length);
}

// The records come back by rank and not in the order they were raised. In the first case the
// settings name 01000, then 01S02, then the error 08001, and they are read as 08001, 01S02, 01000.
// In the second, 02000 falls between the ODBC-specific warning and the plain one.
TEST(DiagnosticsTest, RecordsAreReadInRankOrder)
{
    struct Case
    {
        const char* settings;
        // Differs between the cases: with Fail.Connect the connect returns SQL_ERROR, with
        // warnings only it returns SQL_SUCCESS_WITH_INFO.
        SQLRETURN connectResult;
        std::vector<std::string> states;
    };
    const Case kCases[] = {
        // An error comes before the warnings; an ODBC-specific warning before a plain one.
        {"Warn.Connect=01000 plain warning|01S02 option value changed;Fail.Connect=08001 no store", SQL_ERROR,
         {"08001", "01S02", "01000"}},
        {"Warn.Connect=01000 plain warning|02000 no data|01S02 option value changed;Fail.Connect=25S01 unknown",
         SQL_ERROR,
         {"25S01", "01S02", "02000", "01000"}},
        // Warnings alone: the connect succeeds with information.
        {"Warn.Connect=01000 plain warning|01S02 option value changed", SQL_SUCCESS_WITH_INFO, {"01S02", "01000"}},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.settings);
        FailedConnect connect(c.settings);
        EXPECT_EQ(c.connectResult, connect.rc);
        EXPECT_EQ(c.states, ReadStates(SQL_HANDLE_DBC, connect.dbc));
        // Reading again gives the same order.
        EXPECT_EQ(c.states, ReadStates(SQL_HANDLE_DBC, connect.dbc));
    }
}

TEST(DiagnosticsTest, OdbcTwoApplicationsReadOdbcTwoStates)
{
    struct Case
    {
        const char* state;
        const char* odbc2State;
    };
    // Some states, such as 08001 and 28000, are the same in both versions and must pass through
    // unchanged. The mapping is not one of prefixes only: 22007 becomes 22008 and HY019 becomes
    // 22003, so each pair has to be looked up.
    const Case kCases[] = {
        {"HY000", "S1000"}, {"HY010", "S1010"}, {"42S02", "S0002"}, {"HYC00", "S1C00"},
        {"08001", "08001"}, {"22007", "22008"}, {"07009", "S1002"}, {"28000", "28000"},
        {"22018", "22005"}, {"HY024", "S1009"}, {"HYT00", "S1T00"}, {"HY019", "22003"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.state);
        FailedConnect odbc2(std::string("Fail.Connect=") + c.state, SQL_OV_ODBC2);
        EXPECT_EQ(std::vector<std::string>{c.odbc2State}, ReadStates(SQL_HANDLE_DBC, odbc2.dbc));
        // The same failure under ODBC 3 has to keep its state, which shows that the translation
        // depends on the version the application asked for.
        FailedConnect odbc3(std::string("Fail.Connect=") + c.state, SQL_OV_ODBC3);
        EXPECT_EQ(std::vector<std::string>{c.state}, ReadStates(SQL_HANDLE_DBC, odbc3.dbc));
    }
}

// A number outside the parameters or the columns is 07009 for an ODBC 3 application; ODBC 2
// names the two apart: S1093 for a parameter, S1002 for a column.
TEST(DiagnosticsTest, OdbcTwoApplicationsTellParametersFromColumns)
{
    struct Case
    {
        const char* name;
        // Makes the failing call on the given statement and returns its result. A function is
        // needed because two of the cases must prepare or execute a text before the call under
        // test.
        std::function<SQLRETURN(SQLHSTMT)> run;
        const char* odbc2State;
    };
    // Captured by reference in the lambdas below, so these variables have to be declared before
    // the table and live as long as it does.
    SQLINTEGER value = 0;
    SQLLEN indicator = 0;
    SQLSMALLINT type = 0;
    SQLULEN size = 0;
    const Case kCases[] = {
        {"SQLBindParameter of parameter 0",
         [&](SQLHSTMT h)
         {
             return Odbc().SQLBindParameter(h, 0, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0, &value, 0,
                                            &indicator);
         },
         "S1093"},
        {"SQLDescribeParam past the parameters",
         [&](SQLHSTMT h)
         {
             const SQLRETURN rc = PrepareText(h, "COUNT 1");
             // The text has no parameter marker, so parameter 1 is already past the end. If the
             // prepare fails, its own result is returned, and the state comparison in the loop is
             // what tells that error from the expected one.
             return SQL_SUCCEEDED(rc) ? Odbc().SQLDescribeParam(h, 1, &type, &size, nullptr, nullptr) : rc;
         },
         "S1093"},
        {"SQLBindCol past the columns",
         [&](SQLHSTMT h)
         {
             const SQLRETURN rc = ExecText(h, "ROWS 2");
             return SQL_SUCCEEDED(rc) ? Odbc().SQLBindCol(h, 9, SQL_C_SLONG, &value, 0, &indicator) : rc;
         },
         "S1002"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.name);
        for (SQLINTEGER version : {SQL_OV_ODBC2, SQL_OV_ODBC3})
        {
            // Each version gets its own handles, since the version belongs to the environment and
            // is chosen before the connection is made.
            Handles handles(version);
            handles.ConnectAndAllocate();
            EXPECT_EQ(SQL_ERROR, c.run(handles.stmt));
            // The same mistake is expected as 07009 under ODBC 3 for all three cases; only under
            // ODBC 2 does the expected state depend on the case.
            EXPECT_EQ(std::vector<std::string>{(SQL_OV_ODBC2 == version) ? c.odbc2State : "07009"},
                      ReadStates(SQL_HANDLE_STMT, handles.stmt));
        }
    }
}

// Tries every buffer length from 1 up to the first that holds the whole text, in the record calls
// and the message field, ANSI and wide. In the first text a buffer of 3 has room for two bytes,
// "a" and half of the next character, so only "a" may come back. The reported length is that of
// the full text each time.
TEST(DiagnosticsTest, TextIsCutOnCharacterBoundaries)
{
    const char* kTexts[] = {
        "a\xC3\xA9\xC3\xA9 two-byte \xC3\xBC",                      // é é ü
        "\xE2\x82\xAC\xE2\x82\xAC three-byte \xE6\x97\xA5",          // € € 日
        "x\xF0\x9F\x98\x80\xF0\x9F\x98\x80 four-byte \xF0\x9D\x84\x9E", // 😀 😀 𝄞
        "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80",
    };
    for (const char* text : kTexts)
    {
        const std::string utf8(text);
        const std::u16string utf16 = ToUtf16(utf8);
        SCOPED_TRACE(utf8);
        FailedConnect connect(std::string("Fail.Connect=42000 ") + text);
        ASSERT_EQ(SQL_ERROR, connect.rc);
        for (size_t bufferLength = 1; bufferLength <= utf8.size() + 1; ++bufferLength)
        {
            SCOPED_TRACE(bufferLength);
            SQLCHAR narrow[128];
            std::memset(narrow, '#', sizeof(narrow));
            SQLSMALLINT length = 0;
            const SQLRETURN rc = Odbc().SQLGetDiagRec(SQL_HANDLE_DBC, connect.dbc, 1, nullptr, nullptr, narrow,
                                                      static_cast<SQLSMALLINT>(bufferLength), &length);
            // The text fits only if the buffer is longer than it by at least the terminator; a
            // buffer of exactly utf8.size() bytes still cuts.
            EXPECT_EQ((bufferLength > utf8.size()) ? SQL_SUCCESS : SQL_SUCCESS_WITH_INFO, rc);
            EXPECT_EQ(static_cast<SQLSMALLINT>(utf8.size()), length);
            EXPECT_EQ(Utf8Prefix(utf8, bufferLength - 1), std::string(reinterpret_cast<char*>(narrow)));
            EXPECT_EQ('#', narrow[bufferLength]);
        }
        for (size_t bufferLength = 1; bufferLength <= utf16.size() + 1; ++bufferLength)
        {
            SCOPED_TRACE(bufferLength);
            SQLWCHAR wide[128];
            std::memset(wide, 0x23, sizeof(wide));
            SQLSMALLINT length = 0;
            const SQLRETURN rc = Odbc().SQLGetDiagRecW(SQL_HANDLE_DBC, connect.dbc, 1, nullptr, nullptr, wide,
                                                       static_cast<SQLSMALLINT>(bufferLength), &length);
            EXPECT_EQ((bufferLength > utf16.size()) ? SQL_SUCCESS : SQL_SUCCESS_WITH_INFO, rc);
            EXPECT_EQ(static_cast<SQLSMALLINT>(utf16.size()), length);
            // A character outside the basic plane takes two UTF-16 units. In the third text a
            // buffer of 3 has room for "x" and the first half of such a pair, so the result has to
            // stop after "x".
            EXPECT_EQ(Utf16Prefix(utf16, bufferLength - 1), std::u16string(reinterpret_cast<char16_t*>(wide)));
            EXPECT_EQ(0x2323, wide[bufferLength]);
        }
        // The message field cuts the same way (its lengths are in bytes).
        for (size_t bufferLength = 1; bufferLength <= utf8.size() + 1; ++bufferLength)
        {
            SCOPED_TRACE(bufferLength);
            SQLCHAR narrow[128];
            std::memset(narrow, '#', sizeof(narrow));
            SQLSMALLINT length = 0;
            const SQLRETURN rc = Odbc().SQLGetDiagField(SQL_HANDLE_DBC, connect.dbc, 1, SQL_DIAG_MESSAGE_TEXT,
                                                        narrow, static_cast<SQLSMALLINT>(bufferLength), &length);
            EXPECT_EQ((bufferLength > utf8.size()) ? SQL_SUCCESS : SQL_SUCCESS_WITH_INFO, rc);
            EXPECT_EQ(static_cast<SQLSMALLINT>(utf8.size()), length);
            EXPECT_EQ(Utf8Prefix(utf8, bufferLength - 1), std::string(reinterpret_cast<char*>(narrow)));
            EXPECT_EQ('#', narrow[bufferLength]);
        }
        // The wide message field counts bytes, odd counts too: whole code units and pairs only,
        // nothing written past the count.
        for (size_t bufferLength = 2; bufferLength <= 2 * utf16.size() + 3; ++bufferLength)
        {
            SCOPED_TRACE(bufferLength);
            unsigned char bytes[256];
            std::memset(bytes, 0x23, sizeof(bytes));
            SQLSMALLINT length = 0;
            const SQLRETURN rc = Odbc().SQLGetDiagFieldW(SQL_HANDLE_DBC, connect.dbc, 1, SQL_DIAG_MESSAGE_TEXT,
                                                         bytes, static_cast<SQLSMALLINT>(bufferLength), &length);
            // An odd last byte cannot hold a unit and is dropped: a buffer of 7 bytes gives 3
            // units, two for text and one for the terminator.
            const size_t units = bufferLength / 2;
            EXPECT_EQ((units > utf16.size()) ? SQL_SUCCESS : SQL_SUCCESS_WITH_INFO, rc);
            EXPECT_EQ(static_cast<SQLSMALLINT>(2 * utf16.size()), length);
            std::u16string written;
            // The OR of the two bytes is zero only when both are, so the loop ends at the
            // terminator and not at a character with one zero byte, such as an ASCII letter. The
            // first condition keeps it within the buffer if no terminator was written.
            for (size_t i = 0; (i + 1 < bufferLength) && (bytes[i] | bytes[i + 1]); i += 2)
            {
                // Puts the unit together with the low byte first, the order of a little-endian
                // machine. The bytes are unsigned, so no sign bits spill into the result.
                written.push_back(static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8)));
            }
            EXPECT_EQ(Utf16Prefix(utf16, units - 1), written);
            EXPECT_EQ(0x23, bytes[bufferLength]);
        }
    }
}

TEST(DiagnosticsTest, OriginsOfTheRecordFields)
{
    struct Case
    {
        const char* state;
        const char* classOrigin;
        const char* subclassOrigin;
    };
    // The class is the first two characters of the state and the subclass the other three, and
    // each has its own origin. 08S01 has the standard class 08 with a subclass defined by ODBC,
    // whereas in IM008 the class itself comes from ODBC.
    const Case kCases[] = {
        {"42000", "ISO 9075", "ISO 9075"},
        {"08S01", "ISO 9075", "ODBC 3.0"},
        {"42S02", "ISO 9075", "ODBC 3.0"},
        {"HY000", "ISO 9075", "ISO 9075"},
        {"IM008", "ODBC 3.0", "ODBC 3.0"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.state);
        FailedConnect connect(std::string("Fail.Connect=") + c.state + ":31 origin case");
        ASSERT_EQ(SQL_ERROR, connect.rc);
        SQLCHAR text[32] = {0};
        SQLSMALLINT length = 0;
        EXPECT_EQ(SQL_SUCCESS, Odbc().SQLGetDiagField(SQL_HANDLE_DBC, connect.dbc, 1, SQL_DIAG_CLASS_ORIGIN, text,
                                                      sizeof(text), &length));
        EXPECT_STREQ(c.classOrigin, reinterpret_cast<char*>(text));
        EXPECT_EQ(SQL_SUCCESS, Odbc().SQLGetDiagField(SQL_HANDLE_DBC, connect.dbc, 1, SQL_DIAG_SUBCLASS_ORIGIN,
                                                      text, sizeof(text), &length));
        EXPECT_STREQ(c.subclassOrigin, reinterpret_cast<char*>(text));
        SQLINTEGER native = 0;
        // The native code is an integer field, so neither a buffer length nor a place for the
        // length is needed.
        EXPECT_EQ(SQL_SUCCESS,
                  Odbc().SQLGetDiagField(SQL_HANDLE_DBC, connect.dbc, 1, SQL_DIAG_NATIVE, &native, 0, nullptr));
        EXPECT_EQ(31, native);
    }
}

TEST(DiagnosticsTest, HeaderAndRecordFields)
{
    FailedConnect connect("Fail.Connect=08001 no store");
    ASSERT_EQ(SQL_ERROR, connect.rc);
    SQLINTEGER number = 0;
    // The number of records is a header field and is therefore read with record number 0; the
    // fields of the error itself are read from record 1.
    EXPECT_EQ(SQL_SUCCESS,
              Odbc().SQLGetDiagField(SQL_HANDLE_DBC, connect.dbc, 0, SQL_DIAG_NUMBER, &number, 0, nullptr));
    EXPECT_EQ(1, number);
    SQLCHAR state[6] = {0};
    SQLSMALLINT length = 0;
    EXPECT_EQ(SQL_SUCCESS, Odbc().SQLGetDiagField(SQL_HANDLE_DBC, connect.dbc, 1, SQL_DIAG_SQLSTATE, state,
                                                  sizeof(state), &length));
    EXPECT_STREQ("08001", reinterpret_cast<char*>(state));
    // The length leaves out the terminator, so it is 5 although the buffer needs 6 bytes.
    EXPECT_EQ(5, length);
    SQLCHAR origin[32] = {0};
    EXPECT_EQ(SQL_SUCCESS, Odbc().SQLGetDiagField(SQL_HANDLE_DBC, connect.dbc, 1, SQL_DIAG_CLASS_ORIGIN, origin,
                                                  sizeof(origin), &length));
    EXPECT_STREQ("ISO 9075", reinterpret_cast<char*>(origin));
    // A string field with a pointer length is refused.
    EXPECT_EQ(SQL_ERROR, Odbc().SQLGetDiagField(SQL_HANDLE_DBC, connect.dbc, 1, SQL_DIAG_MESSAGE_TEXT, origin,
                                                SQL_IS_POINTER, &length));
    // The connection has a single record, so record 2 gives SQL_NO_DATA here just as it does in
    // SQLGetDiagRec.
    EXPECT_EQ(SQL_NO_DATA, Odbc().SQLGetDiagField(SQL_HANDLE_DBC, connect.dbc, 2, SQL_DIAG_SQLSTATE, state,
                                                  sizeof(state), &length));
}

} // namespace
} // namespace VaravDirectLoad
