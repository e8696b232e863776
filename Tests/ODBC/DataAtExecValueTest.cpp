#include "ODBC/DataAtExecValue.h"

#include "ODBC/DiagManager.h"
#include "Support/ErrorException.h"
#include "Support/TypedDataWrapper/SqlCTypeMetadataFactory.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"

#include "Common/EncodingTestUtils.h"
#include "Common/ScopedPlatform.h"
#include "KeyEchoMessageSource.h"

#include <gtest/gtest.h>

#include <sqlext.h>

#include <string>
#include <vector>

using namespace Varav::ODBC;
using namespace Varav::Support;
using Varav::Tests::KeyEchoMessageSource;
using Varav::Tests::ScopedEncoding;
using Varav::Tests::ScopedPlatform;

namespace
{

// A chunk as the application passes it: bytes, or a special length with or without data.
struct Chunk
{
    std::string bytes;
    SQLLEN length; // SQL_NTS, SQL_NULL_DATA, SQL_DEFAULT_PARAM or the byte count
    bool hasData;
};

Chunk Text(const std::string& in_text)
{
    return {in_text, static_cast<SQLLEN>(in_text.size()), true};
}

class DataAtExecValueTest : public ::testing::Test
{
protected:
    DataAtExecValueTest()
        : m_source(new KeyEchoMessageSource()), m_wide(varav_wstring::s_driverManagerEncoding, ENC_UTF16_LE),
          m_narrow(varav_wstring::s_appCharEncoding, ENC_UTF8), m_diag(m_source)
    {
        m_diag.SetLocale("en-US");
    }

    // Puts the chunks and finishes the value: the state of the first refusal (or none), the
    // chunk it came at, and what reached the data store.
    struct Outcome
    {
        DiagState refusal = DIAG_GENERAL_WARNING;
        size_t at = 0;
        std::string pushed;
        size_t pieces = 0;
        bool sawNull = false;
        bool sawDefault = false;
    };

    Outcome Put(int16_t in_sqlType, uint32_t in_declared, EncodingType in_encoding, int16_t in_cType,
                const std::vector<Chunk>& in_chunks, int32_t in_chunkSize = 65532)
    {
        AutoPtr<SqlTypeMetadata> sql =
            SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(in_sqlType);
        sql->SetEncoding(in_encoding);
        // A declared length of 0 means no limit.
        sql->SetLengthOrIntervalPrecision(in_declared);
        AutoPtr<SqlCTypeMetadata> c =
            SqlCTypeMetadataFactory::GetInstance().CreateNewSqlCTypeMetadata(in_cType);
        Outcome outcome;
        DataAtExecValue value(*sql, *c, 2, 3, in_chunkSize, m_diag,
                              [&outcome](SqlData& io_piece, bool in_isDefault)
                              {
                                  ++outcome.pieces;
                                  outcome.sawDefault = outcome.sawDefault || in_isDefault;
                                  if (io_piece.IsNull())
                                  {
                                      outcome.sawNull = true;
                                  }
                                  else if (!in_isDefault)
                                  {
                                      outcome.pushed.append(static_cast<const char*>(io_piece.GetBuffer()),
                                                            io_piece.GetLength());
                                  }
                              });
        try
        {
            for (; outcome.at < in_chunks.size(); ++outcome.at)
            {
                const Chunk& chunk = in_chunks[outcome.at];
                value.PutData(chunk.hasData ? chunk.bytes.data() : nullptr, chunk.length);
            }
            value.Finish();
        }
        catch (ErrorException& e)
        {
            outcome.refusal = e.GetStateKey();
            EXPECT_EQ(2, e.GetRowNumber());
            EXPECT_EQ(3, e.GetColumnNumber());
        }
        return outcome;
    }

    ScopedPlatform m_platform;
    SharedPtr<KeyEchoMessageSource> m_source;
    ScopedEncoding m_wide;
    ScopedEncoding m_narrow;
    DiagManager m_diag;
};

std::string Utf16(const std::string& in_ascii)
{
    std::string out;
    for (char c : in_ascii)
    {
        out.push_back(c);
        out.push_back('\0');
    }
    return out;
}

TEST_F(DataAtExecValueTest, ChunksAndTheirRefusals)
{
    const int32_t fortyTwo = 42;
    const Chunk number = {std::string(reinterpret_cast<const char*>(&fortyTwo), 4), 4, true};
    const Chunk null = {"", SQL_NULL_DATA, false};
    const Chunk byDefault = {"", SQL_DEFAULT_PARAM, false};
    const Chunk noData = {"", 3, false};
    struct Case
    {
        const char* name;
        int16_t sqlType;
        uint32_t declared;
        EncodingType encoding;
        int16_t cType;
        std::vector<Chunk> chunks;
        DiagState refusal;
        size_t at;
        std::string pushed;
    };
    const Case kCases[] = {
        {"one INTEGER",
         SQL_INTEGER,
         0,
         ENC_UTF8,
         SQL_C_SLONG,
         {number},
         DIAG_GENERAL_WARNING,
         1,
         number.bytes},
        {"a second INTEGER chunk",
         SQL_INTEGER,
         0,
         ENC_UTF8,
         SQL_C_SLONG,
         {number, number},
         DIAG_NON_CHAR_BINARY_DATA_IN_PIECES,
         1,
         number.bytes},
        {"text in pieces",
         SQL_VARCHAR,
         0,
         ENC_UTF8,
         SQL_C_CHAR,
         {Text("abc"), Text("def")},
         DIAG_GENERAL_WARNING,
         2,
         "abcdef"},
        {"NULL then data",
         SQL_VARCHAR,
         20,
         ENC_UTF8,
         SQL_C_CHAR,
         {null, Text("x")},
         DIAG_CONCAT_NULL_VALUE,
         1,
         ""},
        {"default then data",
         SQL_VARCHAR,
         20,
         ENC_UTF8,
         SQL_C_CHAR,
         {byDefault, Text("x")},
         DIAG_CONCAT_NULL_VALUE,
         1,
         ""},
        {"data then NULL",
         SQL_VARCHAR,
         20,
         ENC_UTF8,
         SQL_C_CHAR,
         {Text("x"), null},
         DIAG_CONCAT_NULL_VALUE,
         1,
         "x"},
        {"data then no pointer",
         SQL_VARCHAR,
         20,
         ENC_UTF8,
         SQL_C_CHAR,
         {Text("x"), noData},
         DIAG_CONCAT_NULL_VALUE,
         1,
         "x"},
        {"VARCHAR(10) with 6 and 5 characters",
         SQL_VARCHAR,
         10,
         ENC_UTF8,
         SQL_C_CHAR,
         {Text("abcdef"), Text("ghijk")},
         DIAG_STR_RIGHT_TRUNC_ERR,
         1,
         "abcdef"},
        {"VARCHAR(10) with 6 and 4 characters",
         SQL_VARCHAR,
         10,
         ENC_UTF8,
         SQL_C_CHAR,
         {Text("abcdef"), Text("ghij")},
         DIAG_GENERAL_WARNING,
         2,
         "abcdefghij"},
        {"VARBINARY(4) with 3 and 2 bytes",
         SQL_VARBINARY,
         4,
         ENC_UTF8,
         SQL_C_BINARY,
         {Text("abc"), Text("de")},
         DIAG_STR_RIGHT_TRUNC_ERR,
         1,
         "abc"},
        {"a wide parameter takes its length in its own code units",
         SQL_WVARCHAR,
         4,
         ENC_UTF16_LE,
         SQL_C_CHAR,
         {Text("ab"), Text("cd")},
         DIAG_GENERAL_WARNING,
         2,
         Utf16("abcd")},
        {"and no more",
         SQL_WVARCHAR,
         4,
         ENC_UTF16_LE,
         SQL_C_CHAR,
         {Text("ab"), Text("cde")},
         DIAG_STR_RIGHT_TRUNC_ERR,
         1,
         Utf16("ab")},
        {"a declared length counts characters, not the bytes of UTF-8",
         SQL_VARCHAR,
         3,
         ENC_UTF8,
         SQL_C_CHAR,
         {Text("\xC3\xA9\xF0\x9F\x98\x80"), Text("a")},
         DIAG_GENERAL_WARNING,
         2,
         "\xC3\xA9\xF0\x9F\x98\x80" "a"},
        {"and takes no character more",
         SQL_VARCHAR,
         3,
         ENC_UTF8,
         SQL_C_CHAR,
         {Text("\xC3\xA9\xF0\x9F\x98\x80"), Text("ab")},
         DIAG_STR_RIGHT_TRUNC_ERR,
         1,
         "\xC3\xA9\xF0\x9F\x98\x80"},
        {"chunks that end inside characters",
         SQL_VARCHAR,
         3,
         ENC_UTF8,
         SQL_C_CHAR,
         {Text("\xC3"), Text("\xA9\xF0\x9F"), Text("\x98"), Text("\x80" "a")},
         DIAG_GENERAL_WARNING,
         4,
         "\xC3\xA9\xF0\x9F\x98\x80" "a"},
        {"wide chunks that cut a code unit and a surrogate pair, into UTF-8",
         SQL_LONGVARCHAR,
         3,
         ENC_UTF8,
         SQL_C_WCHAR,
         {Text(std::string("\xE9", 1)), Text(std::string("\x00\x3D", 2)), Text(std::string("\xD8\x00", 2)),
          Text(std::string("\xDE\x61\x00", 3))},
         DIAG_GENERAL_WARNING,
         4,
         "\xC3\xA9\xF0\x9F\x98\x80" "a"},
        {"a UTF-16 parameter counts a surrogate pair as one character",
         SQL_WVARCHAR,
         2,
         ENC_UTF16_LE,
         SQL_C_CHAR,
         {Text("\xF0\x9F\x98"), Text("\x80\xF0\x9F\x98\x80")},
         DIAG_GENERAL_WARNING,
         2,
         std::string("\x3D\xD8\x00\xDE\x3D\xD8\x00\xDE", 8)},
        {"a UTF-32 parameter takes as many characters",
         SQL_WLONGVARCHAR,
         2,
         ENC_UTF32_LE,
         SQL_C_CHAR,
         {Text("\xC3\xA9\xF0\x9F\x98\x80")},
         DIAG_GENERAL_WARNING,
         1,
         std::string("\xE9\x00\x00\x00\x00\xF6\x01\x00", 8)},
        {"and no more",
         SQL_WLONGVARCHAR,
         2,
         ENC_UTF32_LE,
         SQL_C_CHAR,
         {Text("\xC3\xA9\xF0\x9F\x98\x80"), Text("a")},
         DIAG_STR_RIGHT_TRUNC_ERR,
         1,
         std::string("\xE9\x00\x00\x00\x00\xF6\x01\x00", 8)},
        {"a C type the parameter cannot take",
         SQL_INTEGER,
         0,
         ENC_UTF8,
         SQL_C_TYPE_DATE,
         {number},
         DIAG_RESTRICTED_DATA_TYPE_ATTR_VIOLATION,
         0,
         ""},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.name);
        const Outcome outcome = Put(c.sqlType, c.declared, c.encoding, c.cType, c.chunks);
        EXPECT_EQ(c.refusal, outcome.refusal);
        EXPECT_EQ(c.at, outcome.at);
        EXPECT_EQ(c.pushed, outcome.pushed);
    }
}

TEST_F(DataAtExecValueTest, NullAndDefaultReachTheDataStoreAsSuch)
{
    const Outcome null = Put(SQL_VARCHAR, 20, ENC_UTF8, SQL_C_CHAR, {{"", SQL_NULL_DATA, false}});
    EXPECT_EQ(DIAG_GENERAL_WARNING, null.refusal);
    EXPECT_TRUE(null.sawNull);
    const Outcome byDefault = Put(SQL_INTEGER, 0, ENC_UTF8, SQL_C_SLONG, {{"", SQL_DEFAULT_PARAM, false}});
    EXPECT_EQ(DIAG_GENERAL_WARNING, byDefault.refusal);
    EXPECT_TRUE(byDefault.sawDefault);
}

// Transcoded text goes out a buffer at a time, each chunk as far as it converts; an empty value
// goes out as one empty piece.
TEST_F(DataAtExecValueTest, TranscodedTextIsPushedABufferAtATime)
{
    const Outcome pieces = Put(SQL_VARCHAR, 0, ENC_UTF8, SQL_C_CHAR, {Text("abcdefghij"), Text("klm")}, 4);
    EXPECT_EQ("abcdefghijklm", pieces.pushed);
    EXPECT_EQ(4u, pieces.pieces);
    const Outcome empty = Put(SQL_VARCHAR, 0, ENC_UTF8, SQL_C_CHAR, {Text("")});
    EXPECT_EQ("", empty.pushed);
    EXPECT_EQ(1u, empty.pieces);
    // Wide text from the driver manager into a UTF-8 parameter.
    const std::string wide = Utf16("wide");
    const Outcome widened =
        Put(SQL_VARCHAR, 0, ENC_UTF8, SQL_C_WCHAR, {{wide, static_cast<SQLLEN>(wide.size()), true}});
    EXPECT_EQ("wide", widened.pushed);
}

} // namespace
