// Text across the boundary outside the diagnostics: SQL handed back by SQLNativeSql cut on
// character boundaries in both forms, null text with a length, and lengths that do not fit the
// 16-bit length outputs.
#include "DirectLoad.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace VaravDirectLoad
{
namespace
{

struct ConnectedText : ::testing::Test
{
    void SetUp() override { ASSERT_EQ(SQL_SUCCESS, handles.Connect()); }
    Handles handles;
};

using NativeSqlTest = ConnectedText;
using NullTextTest = ConnectedText;

TEST_F(NativeSqlTest, OutputIsCutOnCharacterBoundaries)
{
    const std::string sql = "SELECT '\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80' AS x\xC3\xBC";
    const std::u16string wideSql = ToUtf16(sql);
    for (size_t bufferLength = 1; bufferLength <= sql.size() + 1; ++bufferLength)
    {
        SCOPED_TRACE(bufferLength);
        SQLCHAR narrow[128];
        std::memset(narrow, '#', sizeof(narrow));
        SQLINTEGER length = 0;
        const SQLRETURN rc =
            Odbc().SQLNativeSql(handles.dbc, reinterpret_cast<SQLCHAR*>(const_cast<char*>(sql.c_str())), SQL_NTS,
                                narrow, static_cast<SQLINTEGER>(bufferLength), &length);
        EXPECT_EQ((bufferLength > sql.size()) ? SQL_SUCCESS : SQL_SUCCESS_WITH_INFO, rc);
        EXPECT_EQ(static_cast<SQLINTEGER>(sql.size()), length);
        EXPECT_EQ(Utf8Prefix(sql, bufferLength - 1), std::string(reinterpret_cast<char*>(narrow)));
        EXPECT_EQ('#', narrow[bufferLength]);
        EXPECT_EQ((SQL_SUCCESS == rc) ? std::vector<std::string>() : std::vector<std::string>{"01004"},
                  ReadStates(SQL_HANDLE_DBC, handles.dbc));
    }
    for (size_t bufferLength = 1; bufferLength <= wideSql.size() + 1; ++bufferLength)
    {
        SCOPED_TRACE(bufferLength);
        std::u16string input = wideSql;
        SQLWCHAR wide[128];
        std::memset(wide, 0x23, sizeof(wide));
        SQLINTEGER length = 0;
        const SQLRETURN rc = Odbc().SQLNativeSqlW(handles.dbc, reinterpret_cast<SQLWCHAR*>(&input[0]),
                                                  static_cast<SQLINTEGER>(input.size()), wide,
                                                  static_cast<SQLINTEGER>(bufferLength), &length);
        EXPECT_EQ((bufferLength > wideSql.size()) ? SQL_SUCCESS : SQL_SUCCESS_WITH_INFO, rc);
        EXPECT_EQ(static_cast<SQLINTEGER>(wideSql.size()), length);
        EXPECT_EQ(Utf16Prefix(wideSql, bufferLength - 1), std::u16string(reinterpret_cast<char16_t*>(wide)));
        EXPECT_EQ(0x2323, wide[bufferLength]);
    }
}

TEST_F(NativeSqlTest, StoreFailureIsTheOneRecord)
{
    ScopedStoreSettings settings("Fail.ToNativeSQL=42000:9 The store cannot translate this");
    SQLCHAR sql[] = "SELECT 1";
    SQLCHAR out[64] = "untouched";
    SQLINTEGER length = 55;
    EXPECT_EQ(SQL_ERROR, Odbc().SQLNativeSql(handles.dbc, sql, SQL_NTS, out, sizeof(out), &length));
    EXPECT_STREQ("untouched", reinterpret_cast<char*>(out));
    const std::vector<DiagRecord> records = ReadDiagnostics(SQL_HANDLE_DBC, handles.dbc);
    ASSERT_EQ(1u, records.size());
    EXPECT_EQ("42000", records[0].sqlState);
    EXPECT_EQ(9, records[0].native);
    EXPECT_EQ("The store cannot translate this", records[0].text);
}

TEST_F(NullTextTest, NullTextWithAPositiveLengthIsRefused)
{
    struct Case
    {
        const char* name;
        std::function<SQLRETURN(SQLHDBC)> call;
    };
    const Case kCases[] = {
        {"SQLNativeSql",
         [](SQLHDBC h) {
             SQLCHAR out[16];
             SQLINTEGER length = 0;
             return Odbc().SQLNativeSql(h, nullptr, 5, out, sizeof(out), &length);
         }},
        {"SQLNativeSqlW",
         [](SQLHDBC h) {
             SQLWCHAR out[16];
             SQLINTEGER length = 0;
             return Odbc().SQLNativeSqlW(h, nullptr, 5, out, 16, &length);
         }},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SQL_ERROR, c.call(handles.dbc));
        EXPECT_EQ(std::vector<std::string>{"HY009"}, ReadStates(SQL_HANDLE_DBC, handles.dbc));
    }
}

TEST(NullTextConnectTest, NullNameWithAPositiveLengthIsRefused)
{
    Handles handles;
    SQLCHAR user[] = "tester";
    SQLCHAR password[] = "secret";
    EXPECT_EQ(SQL_ERROR, Odbc().SQLConnect(handles.dbc, nullptr, 9, user, SQL_NTS, password, SQL_NTS));
    EXPECT_EQ(std::vector<std::string>{"HY009"}, ReadStates(SQL_HANDLE_DBC, handles.dbc));
    EXPECT_EQ(SQL_SUCCESS, handles.Connect());
}

TEST(LongTextTest, LengthsAboveTheSixteenBitRangeAreReportedAsItsLargestValue)
{
    const std::string text(40000, 'x');
    Handles handles;
    ScopedStoreSettings settings("Fail.Connect=42000 " + text);
    ASSERT_EQ(SQL_ERROR, handles.Connect());
    SQLCHAR narrow[100];
    SQLSMALLINT length = 0;
    EXPECT_EQ(SQL_SUCCESS_WITH_INFO,
              Odbc().SQLGetDiagRec(SQL_HANDLE_DBC, handles.dbc, 1, nullptr, nullptr, narrow, 100, &length));
    EXPECT_EQ(32767, length);
    EXPECT_EQ(text.substr(0, 99), reinterpret_cast<char*>(narrow));
    SQLWCHAR wide[100];
    EXPECT_EQ(SQL_SUCCESS_WITH_INFO,
              Odbc().SQLGetDiagRecW(SQL_HANDLE_DBC, handles.dbc, 1, nullptr, nullptr, wide, 100, &length));
    EXPECT_EQ(32767, length);
    EXPECT_EQ(SQL_SUCCESS_WITH_INFO, Odbc().SQLGetDiagField(SQL_HANDLE_DBC, handles.dbc, 1, SQL_DIAG_MESSAGE_TEXT,
                                                            narrow, 100, &length));
    EXPECT_EQ(32767, length);
}

} // namespace
} // namespace VaravDirectLoad
