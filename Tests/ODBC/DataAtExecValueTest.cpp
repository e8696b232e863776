/*
 * Sends parameter values through DataAtExecValue in chunks and checks what comes out at its
 * callback: the bytes, the number of pieces, and the NULL and default signals. Put builds the type
 * metadata, calls PutData once a chunk and then Finish, and turns a thrown ErrorException into a
 * state and a chunk index that the table-driven tests compare. How text is read depends on two
 * static encodings of varav_wstring, which the fixture sets to UTF-16LE for wide and UTF-8 for
 * narrow text before the tests run. Tests of another narrow encoding override the second one case
 * at a time.
 */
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
    // False makes Put pass a null pointer. That is not the same as an empty chunk, which has a
    // pointer and length 0.
    bool hasData;
};

// The length comes from the string's size, so zero bytes inside a chunk count. A literal holding
// zeros must be given as std::string with an explicit length, or it is cut at the first zero
// before it gets here.
Chunk Text(const std::string& in_text)
{
    return {in_text, static_cast<SQLLEN>(in_text.size()), true};
}

class DataAtExecValueTest : public ::testing::Test
{
protected:
    // The source must stay declared before m_diag, which is built from it. Both encodings are in
    // place before a test body runs.
    DataAtExecValueTest()
        : m_source(new KeyEchoMessageSource()), m_wide(varav_wstring::s_driverManagerEncoding, ENC_UTF16_LE),
          m_narrow(varav_wstring::s_appCharEncoding, ENC_UTF8), m_diag(m_source)
    {
        m_diag.SetLocale("en-US");
    }

    // Puts the chunks and finishes the value: the state of the first refusal (or none), the
    // chunk it came at (the number of chunks for a refusal when the value ends), and what reached
    // the data store (nothing of a value refused).
    struct Outcome
    {
        // This state stands for "no refusal", so a case cannot use it to expect a real one.
        DiagState refusal = DIAG_GENERAL_WARNING;
        // Equal to the number of chunks both when all went well and when Finish refused the value;
        // the refusal field tells the two apart.
        size_t at = 0;
        std::string pushed;
        size_t pieces = 0;
        bool sawNull = false;
        bool sawDefault = false;
    };

    // The metadata objects and the outcome are declared before the value, so they outlive it: the
    // value is given the metadata by dereferenced pointer and its callback writes to the outcome
    // by reference. Row 2 and column 3 are fixed so that the handler can check that a refusal
    // carries them.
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
                                  // NULL and default pieces count too, so an expected count of 0
                                  // means that the callback never ran.
                                  ++outcome.pieces;
                                  outcome.sawDefault = outcome.sawDefault || in_isDefault;
                                  // The buffer is read for neither a NULL nor a default piece;
                                  // these are noted by flag, and pushed stays as it was.
                                  if (io_piece.IsNull())
                                  {
                                      outcome.sawNull = true;
                                  }
                                  else if (!in_isDefault)
                                  {
                                      // Appended by length, since UTF-16, UTF-32 and binary pieces
                                      // can hold zero bytes.
                                      outcome.pushed.append(static_cast<const char*>(io_piece.GetBuffer()),
                                                            io_piece.GetLength());
                                  }
                              });
        // The constructor stands outside the try, so a refusal it threw would escape and fail the
        // test. That pins a C type the parameter cannot take to the first PutData, at chunk 0.
        try
        {
            // The counter is the outcome's own field: when PutData throws, the increment is
            // skipped and the field keeps the index of the refused chunk.
            for (; outcome.at < in_chunks.size(); ++outcome.at)
            {
                const Chunk& chunk = in_chunks[outcome.at];
                value.PutData(chunk.hasData ? chunk.bytes.data() : nullptr, chunk.length);
            }
            // Inside the try because a value that ends in half a character or an odd hexadecimal
            // digit is refused here, after its last chunk was accepted.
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

    // The refusal expected (DIAG_GENERAL_WARNING for none), the chunk it comes at and what reaches
    // the data store.
    static void ExpectOutcome(const Outcome& in_outcome, DiagState in_refusal, size_t in_at,
                              const std::string& in_pushed)
    {
        EXPECT_EQ(in_refusal, in_outcome.refusal);
        EXPECT_EQ(in_at, in_outcome.at);
        // Compared for refusals as well, so a case also states how much had gone out before the
        // refusal.
        EXPECT_EQ(in_pushed, in_outcome.pushed);
    }

    // Chunks of a C type into a parameter, with the application's narrow encoding.
    struct ChunkCase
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
        // Last and defaulted, so that cases in UTF-8 can leave it off their brace lists.
        EncodingType application = ENC_UTF8;
    };

    void Check(const ChunkCase& in_case)
    {
        SCOPED_TRACE(in_case.name);
        // Replaces the fixture's UTF-8 for this one case and must be in place before Put, which
        // creates the value and feeds it.
        ScopedEncoding application(varav_wstring::s_appCharEncoding, in_case.application);
        const Outcome outcome =
            Put(in_case.sqlType, in_case.declared, in_case.encoding, in_case.cType, in_case.chunks);
        ExpectOutcome(outcome, in_case.refusal, in_case.at, in_case.pushed);
    }

    ScopedPlatform m_platform;
    SharedPtr<KeyEchoMessageSource> m_source;
    ScopedEncoding m_wide;
    ScopedEncoding m_narrow;
    DiagManager m_diag;
};

// Writes each character as a little-endian code unit, low byte first: "ab" becomes 61 00 62 00.
// This holds for ASCII input, where the high byte is zero. The result is twice as long as the
// input, which matters where tests cut it by byte position.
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
    // The chunk is copied from the integer's own memory, so the case holds in whatever byte order
    // the machine uses.
    const int32_t fortyTwo = 42;
    const Chunk number = {std::string(reinterpret_cast<const char*>(&fortyTwo), 4), 4, true};
    const Chunk null = {"", SQL_NULL_DATA, false};
    const Chunk byDefault = {"", SQL_DEFAULT_PARAM, false};
    // A plain byte count with a null pointer. After data it is refused with the same state as a
    // NULL chunk.
    const Chunk noData = {"", 3, false};
    // Declared lengths are running totals over the chunks: 6 + 5 = 11 characters overflow
    // VARCHAR(10) at chunk 1, while 6 + 4 = 10 fit. Characters are counted, not bytes or code
    // units: C3 A9, F0 9F 98 80 and "a" are 3 characters in 7 bytes, and two surrogate pairs fill
    // a wide parameter of length 2. A refused text value leaves pushed empty because its first
    // chunk was still buffered. An INTEGER does not wait for Finish, so its first four bytes are
    // out when the second chunk is refused.
    const ChunkCase kCases[] = {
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
         ""},
        {"data then no pointer",
         SQL_VARCHAR,
         20,
         ENC_UTF8,
         SQL_C_CHAR,
         {Text("x"), noData},
         DIAG_CONCAT_NULL_VALUE,
         1,
         ""},
        {"VARCHAR(10) with 6 and 5 characters",
         SQL_VARCHAR,
         10,
         ENC_UTF8,
         SQL_C_CHAR,
         {Text("abcdef"), Text("ghijk")},
         DIAG_STR_RIGHT_TRUNC_ERR,
         1,
         ""},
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
         ""},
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
         ""},
        {"a declared length counts characters, not the bytes of UTF-8",
         SQL_VARCHAR,
         3,
         ENC_UTF8,
         SQL_C_CHAR,
         {Text("\xC3\xA9\xF0\x9F\x98\x80"), Text("a")},
         DIAG_GENERAL_WARNING,
         2,
         "\xC3\xA9\xF0\x9F\x98\x80"
         "a"},
        {"and takes no character more",
         SQL_VARCHAR,
         3,
         ENC_UTF8,
         SQL_C_CHAR,
         {Text("\xC3\xA9\xF0\x9F\x98\x80"), Text("ab")},
         DIAG_STR_RIGHT_TRUNC_ERR,
         1,
         ""},
        {"chunks that end inside characters",
         SQL_VARCHAR,
         3,
         ENC_UTF8,
         SQL_C_CHAR,
         {Text("\xC3"), Text("\xA9\xF0\x9F"), Text("\x98"),
          Text("\x80"
               "a")},
         DIAG_GENERAL_WARNING,
         4,
         "\xC3\xA9\xF0\x9F\x98\x80"
         "a"},
        {"wide chunks that cut a code unit and a surrogate pair, into UTF-8",
         SQL_LONGVARCHAR,
         3,
         ENC_UTF8,
         SQL_C_WCHAR,
         {Text(std::string("\xE9", 1)), Text(std::string("\x00\x3D", 2)), Text(std::string("\xD8\x00", 2)),
          Text(std::string("\xDE\x61\x00", 3))},
         DIAG_GENERAL_WARNING,
         4,
         "\xC3\xA9\xF0\x9F\x98\x80"
         "a"},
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
         ""},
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
    // Literals such as "\x80" followed by a separate "a" are split on purpose: a hexadecimal
    // escape takes in all hexadecimal digits after it, so written together they would be one
    // escape.
    for (const ChunkCase& c : kCases)
    {
        Check(c);
    }
}

// Hexadecimal text into binary data is read as the whole value is: the digits of every chunk
// joined, a digit or a wide code unit cut between chunks completed by the next; an odd digit or
// half a code unit left at the end, or a character that is no digit, is refused (22018), and
// bytes past the declared length (22001).
TEST_F(DataAtExecValueTest, HexadecimalDigitsJoinAcrossChunks)
{
    struct Case
    {
        const char* name;
        uint32_t declared;
        int16_t cType;
        std::vector<Chunk> chunks;
        DiagState refusal;
        // An odd digit is not refused when its chunk arrives, as the next may complete it. Such
        // cases expect the number of chunks here, the mark of a refusal by Finish.
        size_t at;
        std::string pushed;
    };
    // Sixteen bytes. Cut at 3 and 9, the chunks hold 3, 6 and 7 bytes, and both cuts fall between
    // the two bytes of a code unit. The first 15 bytes alone lack the high byte of the last digit.
    const std::string wide = Utf16("DEADBEEF");
    // Seven digits in 14 bytes: each code unit is whole in the end, but the last digit has no
    // partner.
    const std::string oddWide = Utf16("DEADBEE");
    // Two digits make a byte, and the declared length counts bytes. 9 + 13 = 22 digits are 11
    // bytes, one too many for 10, and are refused at chunk 1; 9 + 11 = 20 digits are exactly 10
    // bytes and pass. The G in the second chunk is refused at that chunk, not at the end. The
    // empty chunk among the one-digit ones changes nothing but the count of 9.
    const Case kCases[] = {
        {"an odd first chunk",
         0,
         SQL_C_CHAR,
         {Text("D"), Text("EADBEEF")},
         DIAG_GENERAL_WARNING,
         2,
         "\xDE\xAD\xBE\xEF"},
        {"one-digit chunks",
         4,
         SQL_C_CHAR,
         {Text("D"), Text("E"), Text("A"), Text("D"), Text(""), Text("B"), Text("E"), Text("E"), Text("F")},
         DIAG_GENERAL_WARNING,
         9,
         "\xDE\xAD\xBE\xEF"},
        {"an odd digit at the end", 0, SQL_C_CHAR, {Text("DEADBEE")}, DIAG_INVALID_CHAR_VAL_FOR_CAST, 1, ""},
        {"an odd digit at the end of chunks",
         0,
         SQL_C_CHAR,
         {Text("DEA"), Text("DBEE")},
         DIAG_INVALID_CHAR_VAL_FOR_CAST,
         2,
         ""},
        {"no digit in the second chunk",
         0,
         SQL_C_CHAR,
         {Text("DEA"), Text("DBEEG")},
         DIAG_INVALID_CHAR_VAL_FOR_CAST,
         1,
         ""},
        {"eleven bytes in 9 and 13 digits into ten",
         10,
         SQL_C_CHAR,
         {Text("000102030"), Text("405060708090A")},
         DIAG_STR_RIGHT_TRUNC_ERR,
         1,
         ""},
        {"ten bytes in 9 and 11 digits into ten",
         10,
         SQL_C_CHAR,
         {Text("000102030"), Text("405060708FF")},
         DIAG_GENERAL_WARNING,
         2,
         std::string("\0\x01\x02\x03\x04\x05\x06\x07\x08\xFF", 10)},
        {"wide digits cut inside their code units",
         0,
         SQL_C_WCHAR,
         {Text(wide.substr(0, 3)), Text(wide.substr(3, 6)), Text(wide.substr(9))},
         DIAG_GENERAL_WARNING,
         3,
         "\xDE\xAD\xBE\xEF"},
        {"half a wide code unit at the end",
         0,
         SQL_C_WCHAR,
         {Text(wide.substr(0, 15))},
         DIAG_INVALID_CHAR_VAL_FOR_CAST,
         1,
         ""},
        {"an odd wide digit at the end",
         0,
         SQL_C_WCHAR,
         {Text(oddWide.substr(0, 5)), Text(oddWide.substr(5))},
         DIAG_INVALID_CHAR_VAL_FOR_CAST,
         2,
         ""},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.name);
        // The three binary types must agree on the bytes, the state and the chunk of the refusal.
        for (const int16_t sqlType : {SQL_BINARY, SQL_VARBINARY, SQL_LONGVARBINARY})
        {
            SCOPED_TRACE(sqlType);
            const Outcome outcome = Put(sqlType, c.declared, ENC_UTF8, c.cType, c.chunks);
            ExpectOutcome(outcome, c.refusal, c.at, c.pushed);
        }
    }
}

// Text that is not well formed in its C type's encoding (UTF-8 narrow, UTF-16 wide here) is
// refused (22018) at the chunk that shows it, or when the value ends inside a character or code
// unit, whatever the parameter's encoding: nothing reaches the data store.
TEST_F(DataAtExecValueTest, IllFormedTextIsRefused)
{
    struct Case
    {
        const char* name;
        int16_t cType;
        std::vector<Chunk> chunks;
        // The state is the same for all cases, so the chunk is what tells them apart; a value
        // equal to the number of chunks means that Finish refused it.
        size_t at;
    };
    // The index follows from when the fault can first be known. ED may begin a character, so it is
    // accepted, and A0 after it is refused at chunk 1. A chunk ending in a high surrogate may
    // still be completed, so it fails when "b" follows, or at Finish if nothing does. C0 80 and a
    // low surrogate with no high one before it cannot be mended by later bytes and fail at chunk
    // 0.
    const Case kCases[] = {
        {"a lead byte at the end", SQL_C_CHAR, {Text("ab\xC3")}, 1},
        {"a lead byte at the end of the last chunk", SQL_C_CHAR, {Text("\xC3\xA9"), Text("b\xC3")}, 2},
        {"FF between letters", SQL_C_CHAR, {Text("a"), Text("\xFF\x62")}, 1},
        {"a surrogate in UTF-8", SQL_C_CHAR, {Text("\xED"), Text("\xA0\x80")}, 1},
        {"an overlong form", SQL_C_CHAR, {Text("\xC0\x80")}, 0},
        {"a high surrogate at the end",
         SQL_C_WCHAR,
         {Text(Utf16("ab")), Text(std::string("\x3D\xD8", 2))},
         2},
        {"half a code unit at the end", SQL_C_WCHAR, {Text(Utf16("ab") + "c")}, 1},
        {"a lone high surrogate inside",
         SQL_C_WCHAR,
         {Text(std::string("a\0\x3D\xD8", 4)), Text(Utf16("b"))},
         1},
        {"a lone low surrogate", SQL_C_WCHAR, {Text(std::string("a\0\0\xDE", 4))}, 0},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.name);
        // UTF-8 is in the list so that text whose encoding already matches the parameter's is
        // checked too, not just text that must be converted.
        for (const EncodingType encoding : {ENC_UTF8, ENC_UTF16_LE, ENC_UTF32_LE})
        {
            SCOPED_TRACE(encoding);
            // The SQL type goes with the encoding: a narrow type for UTF-8, a wide one for the
            // other two.
            const int16_t sqlType = (ENC_UTF8 == encoding) ? SQL_LONGVARCHAR : SQL_WVARCHAR;
            // A declared length of 100 is far above what the cases send, so a refusal here is
            // never about length.
            const Outcome outcome = Put(sqlType, 100, encoding, c.cType, c.chunks);
            EXPECT_EQ(DIAG_INVALID_CHAR_VAL_FOR_CAST, outcome.refusal);
            EXPECT_EQ(c.at, outcome.at);
            EXPECT_EQ("", outcome.pushed);
            // An empty piece would also leave pushed empty, so the count is needed to show that
            // the callback did not run.
            EXPECT_EQ(0u, outcome.pieces);
        }
    }
}

// A value in many one-byte chunks costs the data store a piece a buffer, not a piece a
// chunk: text transcoded or copied, wide text, bytes and hexadecimal digits.
TEST_F(DataAtExecValueTest, OneByteChunksGoOnABufferAtATime)
{
    struct Case
    {
        const char* name;
        int16_t sqlType;
        EncodingType encoding;
        int16_t cType;
        // The sample is sent one byte at a time and repeated; the next field is what one whole
        // sample becomes at the data store. "AB" goes as two chunks and is stored as the single
        // byte AB.
        std::string chunk;
        std::string stored;
    };
    const Case kCases[] = {
        {"narrow into UTF-8", SQL_LONGVARCHAR, ENC_UTF8, SQL_C_CHAR, "a", "a"},
        {"narrow into UTF-16", SQL_WLONGVARCHAR, ENC_UTF16_LE, SQL_C_CHAR, "a", Utf16("a")},
        {"wide into UTF-8, half a unit a chunk", SQL_LONGVARCHAR, ENC_UTF8, SQL_C_WCHAR,
         std::string("a\0", 2), "a"},
        {"bytes", SQL_LONGVARBINARY, ENC_UTF8, SQL_C_BINARY, "\xAB", "\xAB"},
        {"hexadecimal digits", SQL_LONGVARBINARY, ENC_UTF8, SQL_C_CHAR, "AB", "\xAB"},
    };
    // Must stay a multiple of the sample sizes, 1 and 2. Otherwise the last sample would be cut
    // short and Finish would meet half a code unit or an odd digit.
    const size_t kChunks = 300 * 1000;
    const int32_t kBuffer = 65532;
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.name);
        AutoPtr<SqlTypeMetadata> sql =
            SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(c.sqlType);
        sql->SetEncoding(c.encoding);
        sql->SetLengthOrIntervalPrecision(0);
        AutoPtr<SqlCTypeMetadata> cType =
            SqlCTypeMetadataFactory::GetInstance().CreateNewSqlCTypeMetadata(c.cType);
        size_t pieces = 0;
        size_t bytes = 0;
        bool isSame = true;
        // Built directly instead of through Put, so the stored bytes are compared as they arrive
        // and no list of 300,000 chunks is needed.
        DataAtExecValue value(*sql, *cType, 1, 1, kBuffer, m_diag,
                              [&](SqlData& io_piece, bool)
                              {
                                  ++pieces;
                                  const char* data = static_cast<const char*>(io_piece.GetBuffer());
                                  for (uint32_t i = 0; i < io_piece.GetLength(); ++i, ++bytes)
                                  {
                                      // The byte counter runs on across pieces, so the position
                                      // within the sample stays right when a piece starts in the
                                      // middle of a UTF-16 code unit. The results are folded into
                                      // one flag to have a single check per case.
                                      isSame = isSame && (data[i] == c.stored[bytes % c.stored.size()]);
                                  }
                              });
        // A chunk of each byte of the sample, over and over.
        for (size_t i = 0; i < kChunks; ++i)
        {
            // Each call points at one byte inside the sample string, with the index wrapping round
            // at its end.
            value.PutData(&c.chunk[i % c.chunk.size()], 1);
        }
        value.Finish();
        // Whole samples times stored bytes per sample: 300,000 for narrow into UTF-8, 600,000 for
        // narrow into UTF-16, 150,000 for wide text and hexadecimal digits.
        const size_t expected = kChunks / c.chunk.size() * c.stored.size();
        EXPECT_EQ(expected, bytes);
        EXPECT_TRUE(isSame);
        // Division rounded up: pieces are full except perhaps the last. 300,000 bytes in buffers
        // of 65,532 make 5 pieces, 600,000 make 10 and 150,000 make 3.
        EXPECT_EQ((expected + kBuffer - 1) / kBuffer, pieces);
    }
}

// Narrow text in an application encoding other than UTF-8 is read in that encoding, its
// characters cut between chunks joined: ISO-8859-1 takes every byte, Shift_JIS refuses a byte
// that no character begins with and a character cut off at the end.
TEST_F(DataAtExecValueTest, NarrowTextInTheApplicationsEncoding)
{
    // Two characters, 93 FA and 96 7B, in chunks of 1, 2 and 1 bytes, so that both are cut between
    // chunks.
    const std::vector<Chunk> cutJapanese = {Text("\x93"), Text("\xFA\x96"), Text("\x7B")};
    // The declared length counts characters of the application's encoding: the five ISO-8859-1
    // bytes fit a length of 5 although they take 7 bytes in UTF-8. With a declared length of 1,
    // the second Shift_JIS character is completed by the last chunk and refused there, at index 2.
    // The lead byte 96 at the end is refused by Finish, also index 2 but of two chunks. A space
    // cannot follow the lead byte 81, so that case fails at chunk 1.
    const ChunkCase kCases[] = {
        {"ISO-8859-1 into UTF-8",
         SQL_VARCHAR,
         5,
         ENC_UTF8,
         SQL_C_CHAR,
         {Text("K\xF6"), Text("ln\xFF")},
         DIAG_GENERAL_WARNING,
         2,
         "K\xC3\xB6ln\xC3\xBF",
         ENC_LATIN1},
        {"Shift_JIS cut inside its characters into UTF-8", SQL_VARCHAR, 2, ENC_UTF8, SQL_C_CHAR, cutJapanese,
         DIAG_GENERAL_WARNING, 3, "\xE6\x97\xA5\xE6\x9C\xAC", ENC_SJIS},
        {"and into UTF-16",
         SQL_WVARCHAR,
         2,
         ENC_UTF16_LE,
         SQL_C_CHAR,
         {Text("\x93"), Text("\xFA\x96\x7B")},
         DIAG_GENERAL_WARNING,
         2,
         "\xE5\x65\x2C\x67",
         ENC_SJIS},
        {"one character more than declared", SQL_VARCHAR, 1, ENC_UTF8, SQL_C_CHAR, cutJapanese,
         DIAG_STR_RIGHT_TRUNC_ERR, 2, "", ENC_SJIS},
        {"a Shift_JIS lead byte at the end",
         SQL_VARCHAR,
         0,
         ENC_UTF8,
         SQL_C_CHAR,
         {Text("\x93\xFA"), Text("\x96")},
         DIAG_INVALID_CHAR_VAL_FOR_CAST,
         2,
         "",
         ENC_SJIS},
        {"a Shift_JIS lead byte before a space",
         SQL_VARCHAR,
         0,
         ENC_UTF8,
         SQL_C_CHAR,
         {Text("\x81"), Text(" ")},
         DIAG_INVALID_CHAR_VAL_FOR_CAST,
         1,
         "",
         ENC_SJIS},
    };
    for (const ChunkCase& c : kCases)
    {
        Check(c);
    }
}

// A default C type reads text as the parameter's own C type would, wide for a wide parameter.
TEST_F(DataAtExecValueTest, DefaultCTypeOfAWideParameterIsWide)
{
    // The cut after 3 bytes falls inside the second code unit. Read as narrow text, the zero bytes
    // would count as characters and the result would be 16 bytes instead of these 8.
    const std::string wide = Utf16("wide");
    const Outcome outcome =
        Put(SQL_WVARCHAR, 10, ENC_UTF16_LE, SQL_C_DEFAULT, {Text(wide.substr(0, 3)), Text(wide.substr(3))});
    EXPECT_EQ(DIAG_GENERAL_WARNING, outcome.refusal);
    EXPECT_EQ(wide, outcome.pushed);
}

TEST_F(DataAtExecValueTest, NullAndDefaultReachTheDataStoreAsSuch)
{
    // The flag is checked because pushed is empty for an empty string as well as for NULL.
    const Outcome null = Put(SQL_VARCHAR, 20, ENC_UTF8, SQL_C_CHAR, {{"", SQL_NULL_DATA, false}});
    EXPECT_EQ(DIAG_GENERAL_WARNING, null.refusal);
    EXPECT_TRUE(null.sawNull);
    // The default signal comes through the callback's second argument, so a type with no text form
    // can carry it too.
    const Outcome byDefault = Put(SQL_INTEGER, 0, ENC_UTF8, SQL_C_SLONG, {{"", SQL_DEFAULT_PARAM, false}});
    EXPECT_EQ(DIAG_GENERAL_WARNING, byDefault.refusal);
    EXPECT_TRUE(byDefault.sawDefault);
}

// A character or binary value goes out a buffer at a time, whatever its chunks; an empty value
// goes out as one empty piece.
TEST_F(DataAtExecValueTest, TranscodedTextIsPushedABufferAtATime)
{
    // Thirteen bytes in buffers of 4 make pieces of 4, 4, 4 and 1. The ten-byte chunk is split,
    // and the one-byte chunks are joined to what it left over.
    const Outcome pieces =
        Put(SQL_VARCHAR, 0, ENC_UTF8, SQL_C_CHAR, {Text("abcdefghij"), Text("k"), Text("l"), Text("m")}, 4);
    EXPECT_EQ("abcdefghijklm", pieces.pushed);
    EXPECT_EQ(4u, pieces.pieces);
    const Outcome empty = Put(SQL_VARCHAR, 0, ENC_UTF8, SQL_C_CHAR, {Text("")});
    EXPECT_EQ("", empty.pushed);
    // The count proves that the piece came: pushed would be empty without it as well.
    EXPECT_EQ(1u, empty.pieces);
    // Wide text from the driver manager into a UTF-8 parameter.
    const std::string wide = Utf16("wide");
    const Outcome widened =
        Put(SQL_VARCHAR, 0, ENC_UTF8, SQL_C_WCHAR, {{wide, static_cast<SQLLEN>(wide.size()), true}});
    EXPECT_EQ("wide", widened.pushed);
}

} // namespace
