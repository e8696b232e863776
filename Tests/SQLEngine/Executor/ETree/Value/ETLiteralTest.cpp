/*
 * Checks the executor's literal, NULL and DEFAULT value nodes, from SQL text to delivered data.
 * Two tables drive the literal factory: one with text that parses for its type, or types that have
 * no literal, the other with text that must raise a conversion error as the node is made. The
 * other tests pass an ETDataRequest to RetrieveData and inspect the buffer, length, null flag and
 * default mark it comes back with. The request's own type decides the form of the data, so one
 * character literal can be read in two encodings.
 */
#include "SQLEngine/Executor/ETree/Value/ETDefault.h"
#include "SQLEngine/Executor/ETree/Value/ETLiteral.h"
#include "SQLEngine/Executor/ETree/Value/ETLiteralFactory.h"
#include "SQLEngine/Executor/ETree/Value/ETNull.h"
#include "Executor/ETree/ETValueTestNodes.h"
#include "Support/TypedDataWrapper/ZOVDate.h"
#include "Support/TypedDataWrapper/ZOVSingleFieldInterval.h"

#include <gtest/gtest.h>

#include <sql.h>
#include <sqlext.h>

#include <cstring>

namespace Varav
{
namespace Tests
{
namespace ETValueTest
{
namespace
{

struct LiteralCase
{
    const char* m_name;
    int16_t m_sqlType;
    // Shifts the accepted range: "200" parses as an unsigned tinyint here, and the same text
    // overflows the signed one in kBadLiteralCases.
    bool m_isUnsigned;
    const char* m_text;
    const char* m_logString; // null: no literal for the type
};

// Several texts sit on an edge of their type: -128 and -9223372036854775808 are the lowest signed
// 8-bit and 64-bit values, and 2020-02-29 exists only because 2020 is a leap year.
const LiteralCase kLiteralCases[] = {
    {"signed tinyint", SQL_TINYINT, false, "-128", "ETFixedLiteral"},
    {"unsigned tinyint 200", SQL_TINYINT, true, "200", "ETFixedLiteral"},
    {"bigint", SQL_BIGINT, false, "-9223372036854775808", "ETFixedLiteral"},
    {"float as double", SQL_FLOAT, false, "2.5", "ETFixedLiteral"},
    {"real", SQL_REAL, false, "2.5", "ETFixedLiteral"},
    {"decimal", SQL_DECIMAL, false, "1.25", "ETFixedLiteral"},
    {"date", SQL_DATE, false, "2020-02-29", "ETFixedLiteral"},
    {"type date", SQL_TYPE_DATE, false, "2020-02-29", "ETFixedLiteral"},
    {"timestamp", SQL_TIMESTAMP, false, "2020-02-29 10:11:12", "ETFixedLiteral"},
    {"guid", SQL_GUID, false, "01234567-89AB-CDEF-0123-456789ABCDEF", "ETFixedLiteral"},
    {"interval second", SQL_INTERVAL_SECOND, false, "12.5", "ETFixedLiteral"},
    {"varchar", SQL_VARCHAR, false, "abc", "ETVariableLiteral"},
    {"wide varchar", SQL_WVARCHAR, false, "abc", "ETVariableLiteral"},
    {"bit", SQL_BIT, false, "1", nullptr},
    {"binary", SQL_BINARY, false, "00", nullptr},
    {"varbinary", SQL_VARBINARY, false, "00", nullptr},
    {"long varbinary", SQL_LONGVARBINARY, false, "00", nullptr},
};

TEST(ETLiteralTest, TheFactoryMakesALiteralForEveryTypeThatHasOne)
{
    for (const LiteralCase& c : kLiteralCases)
    {
        SCOPED_TRACE(c.m_name);
        AutoPtr<SqlTypeMetadata> type = MakeType(c.m_sqlType, c.m_isUnsigned);
        SharedPtr<ETValueExpr> literal(ETLiteralFactory::MakeNewLiteral(varav_wstring(c.m_text), type.Get()));
        if (nullptr == c.m_logString)
        {
            // A type without a literal is reported by a null return, not by an error, so the
            // checks below, which dereference the node, must be skipped.
            EXPECT_TRUE(literal.IsNull());
            continue;
        }
        ASSERT_FALSE(literal.IsNull());
        EXPECT_EQ(c.m_logString, literal->GetLogString().GetAsUTF8());
        EXPECT_EQ(ET_NT_LITERAL, literal->GetNodeType());
        EXPECT_EQ(0u, literal->GetChildCount());
        // A literal is a leaf, so even index 0 is out of range. The key differs from the
        // InvalidOperation that ETNull and ETDefault raise for the same call.
        EXPECT_EQ("InvalidArgument", CatchETError([&] { literal->GetChild(0); }).m_key);
        // True although Open was not called: a literal can be read straight after it is made.
        EXPECT_TRUE(literal->IsOpen());
    }
}

struct BadLiteralCase
{
    const char* m_name;
    int16_t m_sqlType;
    bool m_isUnsigned;
    const char* m_text;
    const char* m_key;
};

// Each way to fail has its own key: too large (200 is above 127), negative for an unsigned type,
// or not a number at all. Empty text and a number with trailing characters belong to the last
// group.
const BadLiteralCase kBadLiteralCases[] = {
    {"200 as signed tinyint", SQL_TINYINT, false, "200", "StrToNumConvFailedOverflow"},
    {"-1 as unsigned tinyint", SQL_TINYINT, true, "-1", "StrToNumConvFailedUnsigned"},
    {"text as integer", SQL_INTEGER, false, "x1", "StrToNumConvFailed"},
    {"empty integer", SQL_INTEGER, false, "", "StrToNumConvFailed"},
    {"double with trailing text", SQL_DOUBLE, false, "1.5x", "StrToNumConvFailed"},
};

TEST(ETLiteralTest, TextThatDoesNotParseIsRefusedWhenTheLiteralIsMade)
{
    for (const BadLiteralCase& c : kBadLiteralCases)
    {
        SCOPED_TRACE(c.m_name);
        AutoPtr<SqlTypeMetadata> type = MakeType(c.m_sqlType, c.m_isUnsigned);
        // The error must come from the factory call itself, before any read. The delete only frees
        // the node if none is raised, in which case the key comparison reports the failure.
        EXPECT_EQ(c.m_key,
                  CatchETError(
                      [&] { delete ETLiteralFactory::MakeNewLiteral(varav_wstring(c.m_text), type.Get()); })
                      .m_key);
    }
}

// T must be the C++ type that the buffer holds for in_type, as the cast is unchecked: double for
// SQL_FLOAT but float for SQL_REAL. The value is returned as a copy because the request ends with
// this function.
template <class T> T ReadFixed(ETValueExpr& io_literal, SqlTypeMetadata* in_type)
{
    ETDataRequest request;
    request.CreateSqlData(in_type, true);
    // False means that no data is left: a fixed-size value arrives whole in one call.
    EXPECT_FALSE(io_literal.RetrieveData(request));
    return *static_cast<T*>(request.GetSqlData()->GetBuffer());
}

TEST(ETLiteralTest, FixedLiteralsHandOutTheirParsedValue)
{
    AutoPtr<SqlTypeMetadata> utiny = MakeType(SQL_TINYINT, true);
    SharedPtr<ETValueExpr> u200(ETLiteralFactory::MakeNewLiteral(varav_wstring("200"), utiny.Get()));
    // 200 needs all eight bits; read as a signed byte it would be -56.
    EXPECT_EQ(200, ReadFixed<uint8_t>(*u200, utiny.Get()));
    AutoPtr<SqlTypeMetadata> floatType = MakeType(SQL_FLOAT);
    SharedPtr<ETValueExpr> d(ETLiteralFactory::MakeNewLiteral(varav_wstring("0.1"), floatType.Get()));
    // 0.1 has no exact binary form, so plain equality demands the same rounding as the compiler's
    // own 0.1. The float case below demands it for 0.1f, which is a different number.
    EXPECT_EQ(0.1, ReadFixed<double>(*d, floatType.Get()));
    AutoPtr<SqlTypeMetadata> real = MakeType(SQL_REAL);
    SharedPtr<ETValueExpr> f(ETLiteralFactory::MakeNewLiteral(varav_wstring("0.1"), real.Get()));
    EXPECT_EQ(0.1f, ReadFixed<float>(*f, real.Get()));
    AutoPtr<SqlTypeMetadata> date = MakeType(SQL_TYPE_DATE);
    SharedPtr<ETValueExpr> day(ETLiteralFactory::MakeNewLiteral(varav_wstring("2020-02-29"), date.Get()));
    EXPECT_TRUE(Support::ZOVDate(2020, 2, 29) == ReadFixed<Support::ZOVDate>(*day, date.Get()));
}

TEST(ETLiteralTest, ACharacterLiteralIsReadInPiecesOfTheTargetEncoding)
{
    AutoPtr<SqlTypeMetadata> wide = MakeType(SQL_WVARCHAR);
    // UTF-16 takes two bytes for each of these letters, so "abcde" is 10 bytes long.
    wide->SetEncoding(Support::ENC_UTF16_LE);
    SharedPtr<ETValueExpr> literal(ETLiteralFactory::MakeNewLiteral(varav_wstring("abcde"), wide.Get()));
    ETDataRequest request;
    request.CreateSqlData(wide.Get(), true);
    struct Piece
    {
        int32_t m_offset;
        int32_t m_maxSize;
        uint32_t m_length;
        bool m_more;
    };
    // Offsets, sizes and lengths are in bytes. Pieces of 4 give "ab", "cd" and then the 2 bytes of
    // "e", where the return turns false. The last row goes back to offset 0 with -1, which means
    // no limit, and gets all 10.
    const Piece pieces[] = {{0, 4, 4, true}, {4, 4, 4, true}, {8, 4, 2, false}, {0, -1, 10, false}};
    for (const Piece& piece : pieces)
    {
        SCOPED_TRACE(piece.m_offset);
        request.SetOffset(piece.m_offset);
        request.SetMaxSize(piece.m_maxSize);
        EXPECT_EQ(piece.m_more, literal->RetrieveData(request));
        EXPECT_EQ(piece.m_length, request.GetSqlData()->GetLength());
        EXPECT_FALSE(request.GetSqlData()->IsNull());
    }
    AutoPtr<SqlTypeMetadata> narrow = MakeType(SQL_VARCHAR);
    narrow->SetEncoding(Support::ENC_UTF8);
    // The literal made with a UTF-16 type is now read through a UTF-8 request: the same five
    // letters come out as 5 bytes.
    ETDataRequest narrowRequest;
    narrowRequest.CreateSqlData(narrow.Get(), true);
    narrowRequest.SetMaxSize(-1);
    EXPECT_FALSE(literal->RetrieveData(narrowRequest));
    EXPECT_EQ(5u, narrowRequest.GetSqlData()->GetLength());
    EXPECT_EQ(0, std::memcmp("abcde", narrowRequest.GetSqlData()->GetBuffer(), 5));
}

TEST(ETLiteralTest, NullSetsOnlyTheNullFlagAndDefaultOnlyTheRequestsMark)
{
    AutoPtr<SqlTypeMetadata> type = MakeType(SQL_INTEGER);
    ETDataRequest request;
    // The buffer is filled with 42 so that the checks below can show that neither node writes a
    // value into it.
    request.CreateSqlData(type.Get(), true);
    *static_cast<int32_t*>(request.GetSqlData()->GetBuffer()) = 42;
    ETNull null;
    EXPECT_FALSE(null.RetrieveData(request));
    EXPECT_TRUE(request.GetSqlData()->IsNull());
    EXPECT_EQ(42, *static_cast<int32_t*>(request.GetSqlData()->GetBuffer()));
    EXPECT_FALSE(request.IsDefault());
    // Cleared again, so that the later IsNull check shows that DEFAULT leaves the flag as it found
    // it.
    request.GetSqlData()->SetNull(false);
    ETDefault defaultValue;
    EXPECT_FALSE(defaultValue.RetrieveData(request));
    EXPECT_TRUE(request.IsDefault());
    EXPECT_FALSE(request.GetSqlData()->IsNull());
    EXPECT_EQ(42, *static_cast<int32_t*>(request.GetSqlData()->GetBuffer()));
    EXPECT_EQ("InvalidOperation", CatchETError([&] { null.GetChild(0); }).m_key);
    EXPECT_EQ("InvalidOperation", CatchETError([&] { defaultValue.GetChild(0); }).m_key);
    EXPECT_EQ(ET_NT_NULL, null.GetNodeType());
    EXPECT_EQ(ET_NT_DEFAULT, defaultValue.GetNodeType());
    EXPECT_EQ("ETNull", null.GetLogString().GetAsUTF8());
    EXPECT_EQ("ETDefault", defaultValue.GetLogString().GetAsUTF8());
}

} // namespace
} // namespace ETValueTest
} // namespace Tests
} // namespace Varav
