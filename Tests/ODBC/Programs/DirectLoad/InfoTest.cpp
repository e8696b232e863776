// SQLGetInfo of the values the data-store driver and environment give, short and negative
// buffer lengths, and unknown info types; SQLGetFunctions against the export list.
#include "DirectLoad.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace VaravDirectLoad
{
namespace
{

// Checks what the driver answers about itself, through the entry points that Odbc() gives. The
// fixture hands each InfoTest and FunctionsTest case a connection of its own, and both names stand
// for the same fixture, so they differ only in how results are grouped. The cases follow one
// pattern: fill the output with a recognizable value, make the call, compare the answer, then look
// for the filler where nothing should have been written. Diagnostics are read right after the call
// they belong to, because the next call on the handle replaces them. The FunctionsSingleTest cases
// build their own Handles, since they need a chosen ODBC version or no connection.
struct ConnectedTest : ::testing::Test
{
    // A fatal failure here keeps googletest from running the test body, so no case works on an
    // unconnected handle.
    void SetUp() override { ASSERT_EQ(SQL_SUCCESS, handles.Connect()); }
    Handles handles;
};

using InfoTest = ConnectedTest;
using FunctionsTest = ConnectedTest;

// Every row is asked for twice, through the narrow and the wide entry point, and both must agree
// with the table.
TEST_F(InfoTest, DriverAndEnvironmentValues)
{
    struct Case
    {
        SQLUSMALLINT infoType;
        int size; // 2 or 4 for numbers, 0 for text
        SQLUINTEGER number;
        const char* text;
    };
    // A row with size 0 must have a text, because the text branch passes it to strlen; a row with
    // size 2 or 4 leaves it null and is compared by number alone.
    const Case kCases[] = {
        {SQL_ACTIVE_ENVIRONMENTS, 2, 0, nullptr},
        {SQL_ASYNC_MODE, 4, SQL_AM_STATEMENT, nullptr},
        {SQL_DRIVER_NAME, 0, 0, "libvidovevodbc_test.so"},
        {SQL_DRIVER_ODBC_VER, 0, 0, "03.80"},
        {SQL_DRIVER_VER, 0, 0, "01.00.1000"},
        {SQL_FILE_USAGE, 2, SQL_FILE_NOT_SUPPORTED, nullptr},
        {SQL_ODBC_INTERFACE_CONFORMANCE, 4, SQL_OIC_CORE, nullptr},
        {SQL_STANDARD_CLI_CONFORMANCE, 4, SQL_SCC_ISO92_CLI, nullptr},
        {SQL_XOPEN_CLI_YEAR, 0, 0, "1995"},
        {SQL_ASYNC_DBC_FUNCTIONS, 4, SQL_ASYNC_DBC_CAPABLE, nullptr},
        {SQL_MAX_DRIVER_CONNECTIONS, 2, 0, nullptr},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.infoType);
        if (0 != c.size)
        {
            // Some rows expect 0, so a variable that started at 0 would pass even if the driver
            // wrote nothing. The filler makes such a call fail.
            SQLUINTEGER value32 = 0xEEEEEEEE;
            SQLUSMALLINT value16 = 0xEEEE;
            // Only the variable of the row's width is handed over, and c.size is passed as its
            // length, so buffer and length agree.
            void* value = (4 == c.size) ? static_cast<void*>(&value32) : static_cast<void*>(&value16);
            SQLSMALLINT length = -99;
            EXPECT_EQ(SQL_SUCCESS, Odbc().SQLGetInfo(handles.dbc, c.infoType, value, c.size, &length));
            EXPECT_EQ(c.number, (4 == c.size) ? value32 : value16);
            // Filled again so that the wide call can't pass on the number the narrow call left
            // behind; value still points at the same variable.
            value32 = 0xEEEEEEEE;
            value16 = 0xEEEE;
            EXPECT_EQ(SQL_SUCCESS, Odbc().SQLGetInfoW(handles.dbc, c.infoType, value, c.size, &length));
            EXPECT_EQ(c.number, (4 == c.size) ? value32 : value16);
            // Number rows end here: what follows reads c.text, which is null for them.
            continue;
        }
        SQLCHAR narrow[64] = {0};
        SQLSMALLINT length = 0;
        EXPECT_EQ(SQL_SUCCESS, Odbc().SQLGetInfo(handles.dbc, c.infoType, narrow, sizeof(narrow), &length));
        EXPECT_STREQ(c.text, reinterpret_cast<char*>(narrow));
        EXPECT_EQ(static_cast<SQLSMALLINT>(std::strlen(c.text)), length);
        SQLWCHAR wide[64] = {0};
        EXPECT_EQ(SQL_SUCCESS, Odbc().SQLGetInfoW(handles.dbc, c.infoType, wide, sizeof(wide), &length));
        EXPECT_EQ(ToUtf16(c.text), std::u16string(reinterpret_cast<char16_t*>(wide)));
        // The wide length counts bytes, not characters: "03.80" gives 5 from the narrow call and
        // 10 from this one. Doubling strlen works because the expected texts are plain ASCII, one
        // code unit for each character.
        EXPECT_EQ(static_cast<SQLSMALLINT>(2 * std::strlen(c.text)), length);
    }
    EXPECT_TRUE(ReadStates(SQL_HANDLE_DBC, handles.dbc).empty());
}

// A number is written in the width ODBC gives its type, 16 or 32 bits, whatever width the store
// keeps it in (SQL_CURSOR_SENSITIVITY is kept native-sized): nothing past it in the application's
// buffer changes, and the length says that width.
TEST_F(InfoTest, NumbersFillTheirOwnWidthOnly)
{
    struct Case
    {
        SQLUSMALLINT infoType;
        SQLSMALLINT size;
    };
    const Case kCases[] = {
        {SQL_CURSOR_SENSITIVITY, 4},
        {SQL_ASYNC_MODE, 4},
        {SQL_FILE_USAGE, 2},
        {SQL_STATIC_SENSITIVITY, 4},
        {SQL_SCROLL_OPTIONS, 4},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.infoType);
        for (const bool isWide : {false, true})
        {
            // The same 16 bytes are offered for 2-byte and 4-byte types, so the driver has to take
            // the width from the info type and not from the buffer length.
            unsigned char buffer[16];
            std::memset(buffer, 0xEE, sizeof(buffer));
            SQLSMALLINT length = -99;
            EXPECT_EQ(SQL_SUCCESS, isWide ? Odbc().SQLGetInfoW(handles.dbc, c.infoType, buffer, sizeof(buffer), &length)
                                          : Odbc().SQLGetInfo(handles.dbc, c.infoType, buffer, sizeof(buffer), &length));
            // Holds for both forms: unlike a text's length, a number's length is not doubled by
            // the wide call.
            EXPECT_EQ(c.size, length);
            // Starts at the first byte after the number, so a 2-byte type has bytes 2 to 15
            // checked. The number itself is not compared here.
            for (size_t i = static_cast<size_t>(c.size); i < sizeof(buffer); ++i)
            {
                EXPECT_EQ(0xEE, buffer[i]) << "byte " << i;
            }
        }
    }
}

TEST_F(InfoTest, ShortTextBufferIsCutWithTheFullLength)
{
    const std::string kName = "libvidovevodbc_test.so";
    SQLCHAR narrow[32];
    std::memset(narrow, '#', sizeof(narrow));
    SQLSMALLINT length = 0;
    // Five bytes hold four characters and the terminator, so indexes 0 to 4 are used and narrow[5]
    // must keep its '#'. The length still reports all 22 characters of the name.
    EXPECT_EQ(SQL_SUCCESS_WITH_INFO, Odbc().SQLGetInfo(handles.dbc, SQL_DRIVER_NAME, narrow, 5, &length));
    EXPECT_STREQ("libv", reinterpret_cast<char*>(narrow));
    EXPECT_EQ('#', narrow[5]);
    EXPECT_EQ(static_cast<SQLSMALLINT>(kName.size()), length);
    EXPECT_EQ(std::vector<std::string>{"01004"}, ReadStates(SQL_HANDLE_DBC, handles.dbc));

    SQLWCHAR wide[32];
    // memset works in bytes, so each untouched 16-bit unit reads as 0x2323.
    std::memset(wide, 0x23, sizeof(wide));
    // The length argument is in bytes: 10 bytes are five units, again four characters and the
    // terminator. The full length comes back as 44, twice the narrow one.
    EXPECT_EQ(SQL_SUCCESS_WITH_INFO, Odbc().SQLGetInfoW(handles.dbc, SQL_DRIVER_NAME, wide, 10, &length));
    EXPECT_EQ(u"libv", std::u16string(reinterpret_cast<char16_t*>(wide)));
    EXPECT_EQ(0x2323, wide[5]);
    EXPECT_EQ(static_cast<SQLSMALLINT>(2 * kName.size()), length);
    EXPECT_EQ(std::vector<std::string>{"01004"}, ReadStates(SQL_HANDLE_DBC, handles.dbc));

    // An odd byte count: four whole code units (three characters and the terminator), nothing
    // written in the odd byte or past it.
    alignas(4) unsigned char bytes[32];
    std::memset(bytes, 0x23, sizeof(bytes));
    EXPECT_EQ(SQL_SUCCESS_WITH_INFO, Odbc().SQLGetInfoW(handles.dbc, SQL_DRIVER_NAME, bytes, 9, &length));
    EXPECT_EQ(static_cast<SQLSMALLINT>(2 * kName.size()), length);
    EXPECT_EQ(u"lib", std::u16string(reinterpret_cast<char16_t*>(bytes)));
    EXPECT_EQ(0x23, bytes[8]);
    EXPECT_EQ(0x23, bytes[9]);

    // Without a buffer only the length comes back.
    EXPECT_EQ(SQL_SUCCESS, Odbc().SQLGetInfo(handles.dbc, SQL_DRIVER_NAME, nullptr, 0, &length));
    // A null buffer is a plain question for the length and succeeds without a warning, whereas a
    // real buffer of length 0 counts as a cut text in the small-buffer test.
    EXPECT_EQ(static_cast<SQLSMALLINT>(kName.size()), length);
}

// Every text the driver answers goes out with its terminator, an empty one too: into a buffer
// of 0 to 3 bytes, and of odd lengths, narrow and wide, the text and its terminator fit or the
// answer is SQL_SUCCESS_WITH_INFO with 01004; the length is always the whole text's, what is
// written is whole characters and a terminator within the buffer, and nothing at all where the
// terminator has no room.
TEST_F(InfoTest, EveryTextIntoSmallBuffersFitsWithItsTerminatorOrIsCut)
{
    // ODBC's information types whose answer is text. Several are empty on the test store
    // (SQL_COLLATION_SEQ, SQL_KEYWORDS, SQL_PROCEDURE_TERM, SQL_SERVER_NAME, ...).
    const SQLUSMALLINT kTextTypes[] = {
        SQL_ACCESSIBLE_PROCEDURES,  SQL_ACCESSIBLE_TABLES,     SQL_CATALOG_NAME,
        SQL_CATALOG_NAME_SEPARATOR, SQL_CATALOG_TERM,          SQL_COLLATION_SEQ,
        SQL_COLUMN_ALIAS,           SQL_DATA_SOURCE_NAME,      SQL_DATA_SOURCE_READ_ONLY,
        SQL_DATABASE_NAME,          SQL_DBMS_NAME,             SQL_DBMS_VER,
        SQL_DESCRIBE_PARAMETER,     SQL_DRIVER_NAME,           SQL_DRIVER_ODBC_VER,
        SQL_DRIVER_VER,             SQL_EXPRESSIONS_IN_ORDERBY, SQL_IDENTIFIER_QUOTE_CHAR,
        SQL_INTEGRITY,              SQL_KEYWORDS,              SQL_LIKE_ESCAPE_CLAUSE,
        SQL_MAX_ROW_SIZE_INCLUDES_LONG, SQL_MULT_RESULT_SETS,  SQL_MULTIPLE_ACTIVE_TXN,
        SQL_NEED_LONG_DATA_LEN,     SQL_ORDER_BY_COLUMNS_IN_SELECT, SQL_OUTER_JOINS,
        SQL_PROCEDURE_TERM,         SQL_PROCEDURES,            SQL_ROW_UPDATES,
        SQL_SCHEMA_TERM,            SQL_SEARCH_PATTERN_ESCAPE, SQL_SERVER_NAME,
        SQL_SPECIAL_CHARACTERS,     SQL_TABLE_TERM,            SQL_USER_NAME,
        SQL_XOPEN_CLI_YEAR,
    };
    // Length 1 has room for the narrow terminator but for no wide unit; 2 holds one narrow byte
    // and its terminator, or a wide terminator alone. The odd lengths leave half a unit over in
    // the wide form.
    const SQLSMALLINT kLengths[] = {0, 1, 2, 3, 5, 7, 9};
    // Counts the empty texts, so that the check at the end can tell whether the terminator-only
    // case was really exercised.
    int empties = 0;
    for (const SQLUSMALLINT type : kTextTypes)
    {
        SCOPED_TRACE("info type " + std::to_string(type));
        SQLCHAR whole[512] = {0};
        SQLSMALLINT wholeLength = -1;
        // This uncut answer is the reference for all the small buffers below, so a failure stops
        // the test instead of producing misleading mismatches.
        ASSERT_EQ(SQL_SUCCESS, Odbc().SQLGetInfo(handles.dbc, type, whole, sizeof(whole), &wholeLength));
        const std::string text(reinterpret_cast<char*>(whole));
        ASSERT_EQ(static_cast<SQLSMALLINT>(text.size()), wholeLength);
        empties += text.empty() ? 1 : 0;
        // The wide expectation is derived from the narrow answer, so the two forms are also held
        // to the same text.
        const std::u16string wideText = ToUtf16(text);
        for (const SQLSMALLINT bufferLength : kLengths)
        {
            SCOPED_TRACE("buffer of " + std::to_string(bufferLength) + " bytes");
            {
                // Larger than the longest length tried, 9, so at least 7 bytes behind the
                // announced buffer show a write past its end.
                unsigned char buffer[16];
                std::memset(buffer, 0xEE, sizeof(buffer));
                SQLSMALLINT length = -1;
                const SQLRETURN rc = Odbc().SQLGetInfo(handles.dbc, type, buffer, bufferLength, &length);
                // The terminator counts: an empty text fits in 1 byte but not in 0, and "03.80"
                // needs 6, so it is cut at 5 and whole at 7.
                const bool fits = text.size() + 1 <= static_cast<size_t>(bufferLength);
                EXPECT_EQ(fits ? SQL_SUCCESS : SQL_SUCCESS_WITH_INFO, rc) << "narrow '" << text << "'";
                // The previous pass may have left 01004 on the connection; a text that fits must
                // leave no record at all, so each call has to start with clear diagnostics.
                EXPECT_EQ(fits ? std::vector<std::string>() : std::vector<std::string>{"01004"},
                          ReadStates(SQL_HANDLE_DBC, handles.dbc));
                EXPECT_EQ(wholeLength, length);
                // Whole characters and the terminator, or nothing where it has no room.
                const size_t written =
                    (0 == bufferLength) ? 0 : Utf8Prefix(text, static_cast<size_t>(bufferLength) - 1).size() + 1;
                // Skips length 0, where subtracting 1 from a size_t would wrap to a huge limit.
                if (0 != written)
                {
                    EXPECT_EQ(Utf8Prefix(text, static_cast<size_t>(bufferLength) - 1),
                              std::string(reinterpret_cast<char*>(buffer)));
                }
                // Begins right after the terminator, not at the end of the announced buffer, so
                // padding the unused room would fail too.
                for (size_t i = written; i < sizeof(buffer); ++i)
                {
                    EXPECT_EQ(0xEE, buffer[i]) << "narrow byte " << i;
                }
            }
            {
                alignas(4) unsigned char buffer[32];
                std::memset(buffer, 0xEE, sizeof(buffer));
                SQLSMALLINT length = -1;
                const SQLRETURN rc = Odbc().SQLGetInfoW(handles.dbc, type, buffer, bufferLength, &length);
                // Rounds down, so 9 bytes are 4 units and 1 byte is none; the odd byte belongs to
                // no unit and must stay untouched.
                const size_t units = static_cast<size_t>(bufferLength) / 2;
                const bool fits = wideText.size() + 1 <= units;
                EXPECT_EQ(fits ? SQL_SUCCESS : SQL_SUCCESS_WITH_INFO, rc) << "wide '" << text << "'";
                EXPECT_EQ(fits ? std::vector<std::string>() : std::vector<std::string>{"01004"},
                          ReadStates(SQL_HANDLE_DBC, handles.dbc));
                EXPECT_EQ(static_cast<SQLSMALLINT>(2 * wideText.size()), length);
                // One unit is kept for the terminator. The prefix can be shorter than that limit
                // when the whole text is, so the bytes written are counted from the prefix and not
                // from the units.
                const std::u16string prefix = (0 == units) ? std::u16string() : Utf16Prefix(wideText, units - 1);
                const size_t written = (0 == units) ? 0 : 2 * (prefix.size() + 1);
                if (0 != written)
                {
                    std::u16string got;
                    // Reads up to the first unit whose two bytes are both zero. If the terminator
                    // were missing, the 0xEE filler would be read as further characters and the
                    // comparison would fail.
                    for (size_t i = 0; (i + 1 < sizeof(buffer)) && (0 != (buffer[i] | buffer[i + 1])); i += 2)
                    {
                        // Puts the low byte first, which matches a little-endian platform: bytes
                        // 0x6C and 0x00 give 'l'.
                        got += static_cast<char16_t>(buffer[i] | (buffer[i + 1] << 8));
                    }
                    EXPECT_EQ(prefix, got);
                }
                for (size_t i = written; i < sizeof(buffer); ++i)
                {
                    EXPECT_EQ(0xEE, buffer[i]) << "wide byte " << i;
                }
            }
        }
    }
    // The store leaves several of them empty.
    EXPECT_LE(5, empties);
}

TEST_F(InfoTest, NegativeLengthOfATextTypeIsTheOnlyRecord)
{
    for (const bool wide : {false, true})
    {
        SCOPED_TRACE(wide ? "wide" : "ANSI");
        // A warning of an earlier call is on the connection first.
        SQLCHAR shortBuffer[2];
        // Two bytes cut the name to one character, which leaves 01004 behind. The assertion
        // matters: without that older record, the last check could not show that the failing call
        // replaced it.
        ASSERT_EQ(SQL_SUCCESS_WITH_INFO, Odbc().SQLGetInfo(handles.dbc, SQL_DRIVER_NAME, shortBuffer, 2, nullptr));
        // The first unit is a marker that must survive the refused call. The one buffer serves
        // both forms, as they take an untyped pointer.
        SQLWCHAR buffer[32] = {0x2323, 0};
        SQLSMALLINT length = 55;
        const SQLRETURN rc = wide ? Odbc().SQLGetInfoW(handles.dbc, SQL_DRIVER_NAME, buffer, -1, &length)
                                  : Odbc().SQLGetInfo(handles.dbc, SQL_DRIVER_NAME, buffer, -1, &length);
        EXPECT_EQ(SQL_ERROR, rc);
        EXPECT_EQ(0x2323, buffer[0]);
        EXPECT_EQ(std::vector<std::string>{"HY090"}, ReadStates(SQL_HANDLE_DBC, handles.dbc));
    }
}

TEST_F(InfoTest, UnknownInfoTypesAreHY096InBothForms)
{
    const SQLUSMALLINT kTypes[] = {174, 9999, 30000};
    for (const SQLUSMALLINT type : kTypes)
    {
        SCOPED_TRACE(type);
        SQLCHAR narrow[64] = {0};
        SQLSMALLINT length = 0;
        EXPECT_EQ(SQL_ERROR, Odbc().SQLGetInfo(handles.dbc, type, narrow, sizeof(narrow), &length));
        // Read before the wide call, which would replace these records; they are kept to compare
        // the message texts of the two forms below.
        const std::vector<DiagRecord> ansi = ReadDiagnostics(SQL_HANDLE_DBC, handles.dbc);
        // Fatal, because the next line reads the first record, which an empty list does not have.
        ASSERT_EQ(1u, ansi.size());
        EXPECT_EQ("HY096", ansi[0].sqlState);
        SQLWCHAR wide[64] = {0};
        EXPECT_EQ(SQL_ERROR, Odbc().SQLGetInfoW(handles.dbc, type, wide, sizeof(wide), &length));
        const std::vector<DiagRecord> unicode = ReadDiagnostics(SQL_HANDLE_DBC, handles.dbc);
        ASSERT_EQ(1u, unicode.size());
        EXPECT_EQ("HY096", unicode[0].sqlState);
        EXPECT_EQ(ansi[0].text, unicode[0].text);
    }
}

// Collects the ids of the export table, the common expectation of the bitmap, array and single-id
// tests. Being a set, it makes count() either 0 or 1, even if an id had several rows.
std::set<SQLUSMALLINT> ExportedIds()
{
    std::set<SQLUSMALLINT> ids;
    for (const ExportRow& row : kExportRows)
    {
        ids.insert(row.id);
    }
    return ids;
}

TEST_F(FunctionsTest, AllFunctionsBitmapIsTheExportList)
{
    // One element more than the driver may fill; the last one keeps its filler and shows a write
    // past the end.
    SQLUSMALLINT bitmap[SQL_API_ODBC3_ALL_FUNCTIONS_SIZE + 1];
    std::memset(bitmap, 0xEE, sizeof(bitmap));
    ASSERT_EQ(SQL_SUCCESS, Odbc().SQLGetFunctions(handles.dbc, SQL_API_ODBC3_ALL_FUNCTIONS, bitmap));
    const std::set<SQLUSMALLINT> ids = ExportedIds();
    // Each element carries 16 ids, one per bit: id 20 is bit 4 of element 1. Going through every
    // bit also catches functions reported without being exported.
    for (SQLUSMALLINT id = 0; id < SQL_API_ODBC3_ALL_FUNCTIONS_SIZE * 16; ++id)
    {
        EXPECT_EQ(ids.count(id) ? SQL_TRUE : SQL_FALSE, SQL_FUNC_EXISTS(bitmap, id)) << "function id " << id;
    }
    EXPECT_EQ(0xEEEE, bitmap[SQL_API_ODBC3_ALL_FUNCTIONS_SIZE]);
}

TEST_F(FunctionsTest, OdbcTwoArrayIsTheExportList)
{
    // The ODBC 2 form has one element per id from 0 to 99, and the extra one guards the end.
    // Exported ids of 100 and above have no place in it and are not compared here.
    SQLUSMALLINT array[101];
    std::memset(array, 0xEE, sizeof(array));
    ASSERT_EQ(SQL_SUCCESS, Odbc().SQLGetFunctions(handles.dbc, SQL_API_ALL_FUNCTIONS, array));
    const std::set<SQLUSMALLINT> ids = ExportedIds();
    for (SQLUSMALLINT id = 0; id < 100; ++id)
    {
        EXPECT_EQ(ids.count(id) ? SQL_TRUE : SQL_FALSE, array[id]) << "function id " << id;
    }
    EXPECT_EQ(0xEEEE, array[100]);
}

TEST(FunctionsSingleTest, EachIdAnswersWhetherItIsExportedInBothVersions)
{
    // Functions the driver does not export: the driver manager's own, ODBC 2 forms it maps,
    // and ODBC 3 functions left out.
    const SQLUSMALLINT kNotExported[] = {
        SQL_API_SQLALLOCCONNECT,   SQL_API_SQLALLOCENV,        SQL_API_SQLALLOCSTMT,       SQL_API_SQLERROR,
        SQL_API_SQLFREECONNECT,    SQL_API_SQLFREEENV,         SQL_API_SQLSETPARAM,        SQL_API_SQLTRANSACT,
        SQL_API_SQLGETCONNECTOPTION, SQL_API_SQLGETSTMTOPTION, SQL_API_SQLSETCONNECTOPTION, SQL_API_SQLSETSTMTOPTION,
        SQL_API_SQLPARAMOPTIONS,   SQL_API_SQLSETSCROLLOPTIONS, SQL_API_SQLDATASOURCES,    SQL_API_SQLDRIVERS,
        SQL_API_SQLBULKOPERATIONS, SQL_API_SQLBINDPARAM,       SQL_API_SQLALLOCHANDLESTD,
    };
    for (const SQLINTEGER version : {SQL_OV_ODBC3, SQL_OV_ODBC2})
    {
        SCOPED_TRACE(version);
        // The version is fixed when the handles are made, so each version gets its own set and its
        // own connection.
        Handles handles(version);
        ASSERT_EQ(SQL_SUCCESS, handles.Connect());
        for (const SQLUSMALLINT id : ExportedIds())
        {
            // 77 is neither SQL_TRUE nor SQL_FALSE, so a call that succeeds without writing its
            // answer fails the comparison.
            SQLUSMALLINT supported = 77;
            EXPECT_EQ(SQL_SUCCESS, Odbc().SQLGetFunctions(handles.dbc, id, &supported));
            EXPECT_EQ(SQL_TRUE, supported) << "function id " << id;
        }
        for (const SQLUSMALLINT id : kNotExported)
        {
            SQLUSMALLINT supported = 77;
            // An id that is not exported is still a valid question: the call succeeds and the
            // answer is SQL_FALSE, with no error.
            EXPECT_EQ(SQL_SUCCESS, Odbc().SQLGetFunctions(handles.dbc, id, &supported));
            EXPECT_EQ(SQL_FALSE, supported) << "function id " << id;
        }
    }
}

TEST(FunctionsSingleTest, BeforeConnectIsASequenceError)
{
    struct Case
    {
        SQLINTEGER version;
        const char* state;
    };
    // The same refusal has a different state for each version the application declares: HY010 for
    // ODBC 3 and S1010 for ODBC 2.
    const Case kCases[] = {{SQL_OV_ODBC3, "HY010"}, {SQL_OV_ODBC2, "S1010"}};
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.state);
        // Connect is deliberately not called: the connection handle exists, but it is not open
        // yet.
        Handles handles(c.version);
        SQLUSMALLINT supported = 77;
        EXPECT_EQ(SQL_ERROR, Odbc().SQLGetFunctions(handles.dbc, SQL_API_SQLCONNECT, &supported));
        // A refused call must leave the output as it was.
        EXPECT_EQ(77, supported);
        EXPECT_EQ(std::vector<std::string>{c.state}, ReadStates(SQL_HANDLE_DBC, handles.dbc));
    }
}

} // namespace
} // namespace VaravDirectLoad
