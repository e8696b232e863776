// A conversion delivers its operand's value in the reader's type: warnings on every read,
// errors thrown on every read, a literal (or negated literal) converted once and replayed,
// and one converter per type readers ask for.
#include "Common/MockWarningListener.h"
#include "Common/ScopedPlatform.h"
#include "Executor/ETree/ETValueTestNodes.h"

#include "SQLEngine/Executor/ETree/ETConvertFactory.h"
#include "SQLEngine/Executor/ETree/Value/ETConvert.h"
#include "Support/DiagState.h"
#include "Support/EncodingInfo.h"
#include "Support/TypedDataWrapper/ZOVExactNumericType.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sql.h>
#include <sqlext.h>

#include <cstring>
#include <memory>
#include <string>

namespace Varav
{
namespace Tests
{
namespace ETConvertTest
{

using namespace ETValueTest;
using ::testing::_;

// A leaf answering fixed bytes in its own type (the piece the request asks for, for character
// data), counting its reads; it answers the node type it is given, and a "negation" has the
// literal it negates as its child.
class ConvertLeaf : public ETValueExpr
{
public:
    ConvertLeaf(ETNodeType in_type, bool in_isNull, const std::string& in_bytes)
        : m_type(in_type), m_isNull(in_isNull), m_bytes(in_bytes)
    {
    }

    void AcceptVisitor(ETNodeVisitor* in_visitor) override { in_visitor->DefaultVisit(this); }
    ETNodeType GetNodeType() const override { return m_type; }
    uint32_t GetChildCount() const override { return m_child.IsNull() ? 0 : 1; }
    ETNode* GetChild(uint32_t) const override { return m_child.Get(); }
    varav_wstring GetLogString() const override { return varav_wstring(L"ConvertLeaf"); }
    void Open() override {}
    void Close() override {}
    bool IsOpen() const override { return true; }

    bool RetrieveData(ETDataRequest& io_request) override
    {
        ++m_reads;
        m_offsets.push_back(io_request.GetOffset());
        SqlData* value = io_request.GetSqlData();
        if (m_isNull)
        {
            value->SetNull(true);
            return false;
        }
        const SqlTypeMetadata* type = value->GetMetadata();
        if (type->IsAnyCharacterType() || type->IsBinaryType())
        {
            return io_request.SatisfyWith(m_bytes.data(), static_cast<uint32_t>(m_bytes.size()));
        }
        if (nullptr != m_exact)
        {
            *static_cast<Support::ZOVExactNumericType*>(value->GetBuffer()) = *m_exact;
            return false;
        }
        std::memcpy(value->GetBuffer(), m_bytes.data(), m_bytes.size());
        return false;
    }

    ETNodeType m_type;
    bool m_isNull;
    std::string m_bytes;
    SharedPtr<ETValueExpr> m_child;
    std::unique_ptr<Support::ZOVExactNumericType> m_exact;
    int m_reads = 0;
    std::vector<int32_t> m_offsets;
};

template <class T> std::string Bytes(T in_value)
{
    return std::string(reinterpret_cast<const char*>(&in_value), sizeof(in_value));
}

// How the operand is made: a literal, the negation of one, or a value that may change.
enum OperandKind
{
    LITERAL,
    NEGATED_LITERAL,
    COLUMN
};

// The operand of the kind; out_counted is the leaf whose reads count.
SharedPtr<ETValueExpr> MakeOperand(OperandKind in_kind, bool in_isNull, const std::string& in_bytes,
                                   ConvertLeaf*& out_counted)
{
    ConvertLeaf* leaf = new ConvertLeaf((COLUMN == in_kind) ? ET_NT_COLUMN_REF : ET_NT_LITERAL, in_isNull, in_bytes);
    out_counted = leaf;
    if (NEGATED_LITERAL != in_kind)
    {
        return SharedPtr<ETValueExpr>(leaf);
    }
    // The negation delivers the leaf's value itself: only its shape matters here.
    ConvertLeaf* negation = new ConvertLeaf(ET_NT_UNARY_ARITHMETIC, in_isNull, in_bytes);
    negation->m_child = SharedPtr<ETValueExpr>(leaf);
    out_counted = negation;
    return SharedPtr<ETValueExpr>(negation);
}

AutoPtr<SqlTypeMetadata> MakeSizedType(int16_t in_sqlType, uint32_t in_length)
{
    AutoPtr<SqlTypeMetadata> type = MakeType(in_sqlType);
    if (0 != in_length)
    {
        type->SetLengthOrIntervalPrecision(in_length);
    }
    return type;
}

std::string TextOf(ETDataRequest& in_request)
{
    SqlData* value = in_request.GetSqlData();
    return std::string(static_cast<const char*>(value->GetBuffer()), value->GetLength());
}

// The text of a wide value, one character per code unit (the tests' texts are ASCII).
std::string NarrowOf(ETDataRequest& in_request)
{
    SqlData* value = in_request.GetSqlData();
    const uint32_t unit =
        static_cast<uint32_t>(Support::EncodingInfo::GetNumBytesInCodeUnit(value->GetMetadata()->GetEncoding()));
    const uint8_t* bytes = static_cast<const uint8_t*>(value->GetBuffer());
    std::string text;
    for (uint32_t i = 0; i + unit <= value->GetLength(); i += unit)
    {
        uint32_t point = 0;
        for (uint32_t b = 0; b < unit; ++b)
        {
            point |= static_cast<uint32_t>(bytes[i + b]) << (8 * b);
        }
        text.push_back(static_cast<char>(point));
    }
    return text;
}

struct ErrorCase
{
    const char* m_name;
    OperandKind m_kind;
    int16_t m_sourceType;
    std::string m_bytes;
    int16_t m_targetType;
    const char* m_sqlState;
    std::vector<std::string> m_params;
    int m_readsAfterThree;
};

TEST(ETConvertTest, ConversionErrorsAreThrownOnEveryRead)
{
    const ErrorCase cases[] = {
        {"CAST(1e20 AS INTEGER)", LITERAL, SQL_DOUBLE, Bytes(1e20), SQL_INTEGER, "22003", {"Unknown", "Unknown"}, 1},
        {"CAST(-1e20 AS INTEGER)", NEGATED_LITERAL, SQL_DOUBLE, Bytes(-1e20), SQL_INTEGER, "22003",
         {"Unknown", "Unknown"}, 1},
        {"CAST(column 1e20 AS INTEGER)", COLUMN, SQL_DOUBLE, Bytes(1e20), SQL_INTEGER, "22003",
         {"Unknown", "Unknown"}, 3},
        {"CAST('abc' AS INTEGER)", LITERAL, SQL_VARCHAR, "abc", SQL_INTEGER, "22018", {}, 1},
        {"CAST(column 'abc' AS INTEGER)", COLUMN, SQL_VARCHAR, "abc", SQL_INTEGER, "22018", {}, 3},
    };
    for (const ErrorCase& c : cases)
    {
        SCOPED_TRACE(c.m_name);
        ::testing::StrictMock<MockWarningListener> listener;
        ConvertLeaf* counted = nullptr;
        AutoPtr<SqlTypeMetadata> source = MakeSizedType(c.m_sourceType, 0);
        AutoPtr<ETConvert> convert = ETConvertFactory::MakeNewConvertNode(
            source.Get(), MakeOperand(c.m_kind, false, c.m_bytes, counted), &listener);
        ETDataRequest target(c.m_targetType, false);
        target.SetMaxSize(-1);
        for (int read = 0; read < 3; ++read)
        {
            target.GetSqlData()->SetNull(false);
            CaughtETError caught = CatchETError([&] { convert->RetrieveData(target); });
            EXPECT_TRUE(caught.m_thrown);
            EXPECT_EQ(c.m_sqlState, caught.m_sqlState);
            if (!c.m_params.empty())
            {
                EXPECT_EQ(c.m_params, caught.m_params);
            }
        }
        EXPECT_EQ(c.m_readsAfterThree, counted->m_reads);
    }
}

TEST(ETConvertTest, ATruncatingCastWarnsOnEveryRead)
{
    // CAST(1.25 AS WVARCHAR(3)): "1.2" and the 01004 warning on every read, replayed for a
    // constant. (Character values the engine owns grow to what they are given, so the
    // truncation shows where the target's length bounds the converted text.)
    ScopedPlatform platform;
    const OperandKind kinds[] = {LITERAL, NEGATED_LITERAL, COLUMN};
    const int readsAfterThree[] = {1, 1, 3};
    for (size_t k = 0; k < 3; ++k)
    {
        SCOPED_TRACE(k);
        ::testing::StrictMock<MockWarningListener> listener;
        EXPECT_CALL(listener, PostWarning(Support::DIAG_STR_RIGHT_TRUNC_WARNING, _, _, 0, 0)).Times(3);
        ConvertLeaf* counted = nullptr;
        AutoPtr<SqlTypeMetadata> source = MakeSizedType(SQL_DECIMAL, 0);
        source->SetPrecision(10);
        source->SetScale(2);
        SharedPtr<ETValueExpr> operand = MakeOperand(kinds[k], false, "", counted);
        counted->m_exact.reset(new Support::ZOVExactNumericType(1.25));
        AutoPtr<ETConvert> convert = ETConvertFactory::MakeNewConvertNode(source.Get(), operand, &listener);
        AutoPtr<SqlTypeMetadata> wvarchar3 = MakeSizedType(SQL_WVARCHAR, 3);
        ETDataRequest target(wvarchar3.Get(), false);
        target.SetMaxSize(-1);
        for (int read = 0; read < 3; ++read)
        {
            target.GetSqlData()->SetNull(false);
            target.GetSqlData()->SetLength(0);
            EXPECT_FALSE(convert->RetrieveData(target));
            EXPECT_FALSE(target.GetSqlData()->IsNull());
            EXPECT_EQ("1.2", NarrowOf(target));
        }
        EXPECT_EQ(readsAfterThree[k], counted->m_reads);
    }
}

TEST(ETConvertTest, AnExplicitConversionCutsACharacterValueToTheReadersDeclaredLength)
{
    // CAST(s AS VARCHAR(n)) of a longer text: the first n characters (not bytes), with the 01004
    // warning on every read; a text that fits passes unchanged and silent. The engine's own
    // conversions keep the whole text.
    ScopedPlatform platform;
    struct CutCase
    {
        const char* m_name;
        bool m_isExplicit;
        OperandKind m_kind;
        std::string m_source;
        uint32_t m_declared;
        std::string m_expected;
        int m_warnings;
    };
    const CutCase cases[] = {
        {"CAST('abcdef' AS VARCHAR(3))", true, LITERAL, "abcdef", 3, "abc", 3},
        {"CAST(column 'abcdef' AS VARCHAR(3))", true, COLUMN, "abcdef", 3, "abc", 3},
        {"CAST('abc' AS VARCHAR(3))", true, LITERAL, "abc", 3, "abc", 0},
        {"CAST('ab' AS VARCHAR(3))", true, COLUMN, "ab", 3, "ab", 0},
        {"CAST('' AS VARCHAR(3))", true, COLUMN, "", 3, "", 0},
        // Two characters of UTF-8 text: the second takes two bytes and stays whole.
        {"CAST('h\xC3\xA9llo' AS VARCHAR(2))", true, COLUMN, "h\xC3\xA9llo", 2, "h\xC3\xA9", 3},
        {"CAST('h\xC3\xA9' AS VARCHAR(2))", true, LITERAL, "h\xC3\xA9", 2, "h\xC3\xA9", 0},
        // The engine's own conversion into a narrower type keeps the text.
        {"'abcdef' into VARCHAR(3)", false, LITERAL, "abcdef", 3, "abcdef", 0},
        {"column 'abcdef' into VARCHAR(3)", false, COLUMN, "abcdef", 3, "abcdef", 0},
    };
    for (const CutCase& c : cases)
    {
        SCOPED_TRACE(c.m_name);
        ::testing::StrictMock<MockWarningListener> listener;
        EXPECT_CALL(listener, PostWarning(Support::DIAG_STR_RIGHT_TRUNC_WARNING, _, _, 0, 0))
            .Times(c.m_warnings);
        ConvertLeaf* counted = nullptr;
        AutoPtr<SqlTypeMetadata> source = MakeSizedType(SQL_VARCHAR, 10);
        source->SetEncoding(Support::ENC_UTF8);
        AutoPtr<ETConvert> convert = ETConvertFactory::MakeNewConvertNode(
            source.Get(), MakeOperand(c.m_kind, false, c.m_source, counted), &listener);
        convert->SetTakesDeclaredLength(c.m_isExplicit);
        AutoPtr<SqlTypeMetadata> declared = MakeSizedType(SQL_VARCHAR, c.m_declared);
        declared->SetEncoding(Support::ENC_UTF8);
        ETDataRequest target(declared.Get(), false);
        for (int read = 0; read < 3; ++read)
        {
            target.SetMaxSize(-1);
            target.GetSqlData()->SetNull(false);
            target.GetSqlData()->SetLength(0);
            EXPECT_FALSE(convert->RetrieveData(target));
            EXPECT_FALSE(target.GetSqlData()->IsNull());
            EXPECT_EQ(c.m_expected, TextOf(target));
        }
    }
}

TEST(ETConvertTest, AnExplicitConversionPadsAFixedLengthCharacterValueToItsDeclaredLength)
{
    // CAST(s AS CHAR(n)) of a shorter text: padded with blanks to n characters (not bytes), in
    // the target's encoding, on every read; a longer text is cut to n. A cast whose length the
    // engine chose, and the engine's own conversions, keep the text as it is.
    ScopedPlatform platform;
    struct PadCase
    {
        const char* m_name;
        bool m_isExplicit;
        OperandKind m_kind;
        int16_t m_targetType;
        std::string m_source;
        uint32_t m_declared;
        std::string m_expected;
        int m_warnings;
    };
    const PadCase cases[] = {
        {"CAST('ab' AS CHAR(5))", true, LITERAL, SQL_CHAR, "ab", 5, "ab   ", 0},
        {"CAST(column 'ab' AS CHAR(5))", true, COLUMN, SQL_CHAR, "ab", 5, "ab   ", 0},
        {"CAST('' AS CHAR(2))", true, COLUMN, SQL_CHAR, "", 2, "  ", 0},
        {"CAST('abc' AS CHAR(3))", true, COLUMN, SQL_CHAR, "abc", 3, "abc", 0},
        {"CAST('abcd' AS CHAR(3))", true, COLUMN, SQL_CHAR, "abcd", 3, "abc", 3},
        // A character of two bytes counts once.
        {"CAST('\xC3\xA9' AS CHAR(3))", true, COLUMN, SQL_CHAR, "\xC3\xA9", 3, "\xC3\xA9  ", 0},
        {"CAST('ab' AS WCHAR(4))", true, COLUMN, SQL_WCHAR, "ab", 4, "ab  ", 0},
        {"CAST('ab' AS VARCHAR(5))", true, COLUMN, SQL_VARCHAR, "ab", 5, "ab", 0},
        {"'ab' into CHAR(5)", false, COLUMN, SQL_CHAR, "ab", 5, "ab", 0},
    };
    const PadCase unpadded[] = {
        {"CAST('ab' AS CHAR) as CHAR(256)", true, COLUMN, SQL_CHAR, "ab", 256, "ab", 0},
        {"CAST(literal 'abcd' AS CHAR) as CHAR(3)", true, LITERAL, SQL_CHAR, "abcd", 3, "abc", 3},
    };
    const auto check = [](const PadCase& c, bool in_pads)
    {
        SCOPED_TRACE(c.m_name);
        ::testing::StrictMock<MockWarningListener> listener;
        EXPECT_CALL(listener, PostWarning(Support::DIAG_STR_RIGHT_TRUNC_WARNING, _, _, 0, 0))
            .Times(c.m_warnings);
        ConvertLeaf* counted = nullptr;
        AutoPtr<SqlTypeMetadata> source = MakeSizedType(SQL_VARCHAR, 10);
        source->SetEncoding(Support::ENC_UTF8);
        AutoPtr<ETConvert> convert = ETConvertFactory::MakeNewConvertNode(
            source.Get(), MakeOperand(c.m_kind, false, c.m_source, counted), &listener);
        AutoPtr<SqlTypeMetadata> declared = MakeSizedType(c.m_targetType, c.m_declared);
        if (SQL_WCHAR != c.m_targetType)
        {
            declared->SetEncoding(Support::ENC_UTF8);
        }
        if (c.m_isExplicit)
        {
            convert->SetDeclaredType(*declared, in_pads);
        }
        ETDataRequest target(declared.Get(), false);
        for (int read = 0; read < 3; ++read)
        {
            target.SetMaxSize(-1);
            target.GetSqlData()->SetNull(false);
            target.GetSqlData()->SetLength(0);
            EXPECT_FALSE(convert->RetrieveData(target));
            EXPECT_FALSE(target.GetSqlData()->IsNull());
            EXPECT_EQ(c.m_expected, (SQL_WCHAR == c.m_targetType) ? NarrowOf(target) : TextOf(target));
        }
    };
    for (const PadCase& c : cases)
    {
        check(c, true);
    }
    for (const PadCase& c : unpadded)
    {
        check(c, false);
    }
}

TEST(ETConvertTest, TheDeclaredTypeRulesTheLengthWhateverTypeTheValueIsReadIn)
{
    // CAST(column AS CHAR(4)) and CAST(column AS VARCHAR(2)) read as VARCHAR(10) (a concatenation
    // reads its operands in its own type): padded to 4 and cut to 2 characters all the same.
    ScopedPlatform platform;
    struct DeclaredCase
    {
        int16_t m_declaredType;
        uint32_t m_declared;
        std::string m_expected;
        int m_warnings;
    };
    const DeclaredCase cases[] = {
        {SQL_CHAR, 4, "abc ", 0}, {SQL_VARCHAR, 2, "ab", 1}, {SQL_VARCHAR, 4, "abc", 0}};
    for (const DeclaredCase& c : cases)
    {
        SCOPED_TRACE(c.m_expected);
        ::testing::StrictMock<MockWarningListener> listener;
        EXPECT_CALL(listener, PostWarning(Support::DIAG_STR_RIGHT_TRUNC_WARNING, _, _, 0, 0))
            .Times(c.m_warnings);
        ConvertLeaf* counted = nullptr;
        AutoPtr<SqlTypeMetadata> source = MakeSizedType(SQL_VARCHAR, 10);
        source->SetEncoding(Support::ENC_UTF8);
        AutoPtr<ETConvert> convert = ETConvertFactory::MakeNewConvertNode(
            source.Get(), MakeOperand(COLUMN, false, "abc", counted), &listener);
        AutoPtr<SqlTypeMetadata> declared = MakeSizedType(c.m_declaredType, c.m_declared);
        convert->SetDeclaredType(*declared, true);
        AutoPtr<SqlTypeMetadata> reader = MakeSizedType(SQL_VARCHAR, 10);
        reader->SetEncoding(Support::ENC_UTF8);
        ETDataRequest target(reader.Get(), false);
        target.SetMaxSize(-1);
        target.GetSqlData()->SetNull(false);
        EXPECT_FALSE(convert->RetrieveData(target));
        EXPECT_EQ(c.m_expected, TextOf(target));
    }
}

TEST(ETConvertTest, ACastToABinaryTypeHoldsTheBytesItsLengthNames)
{
    // CAST(x AS VARBINARY(n)) and CAST(x AS BINARY(n)): at most n bytes, cut with the string
    // right truncation warning on every read as a text cast is, and BINARY(n) filled to n with
    // zero bytes; also where the value is read in a wider binary type. A length the engine chose
    // (CAST(x AS VARBINARY), CONVERT) cuts nothing.
    ScopedPlatform platform;
    struct BinaryCase
    {
        const char* m_name;
        OperandKind m_kind;
        int16_t m_sourceType;
        std::string m_bytes;
        int16_t m_declaredType;
        uint32_t m_declared;
        bool m_isLengthWritten;
        uint32_t m_readerLength; // 0: read in the declared type, else as VARBINARY of this length
        std::string m_expected;
        int m_warnings; // over the three reads
    };
    const BinaryCase cases[] = {
        {"VARBINARY(2) of five bytes", COLUMN, SQL_VARBINARY, "\x01\x02\x03\x04\x05", SQL_VARBINARY, 2, true,
         0, "\x01\x02", 3},
        {"VARBINARY(4) of four bytes", COLUMN, SQL_VARBINARY, "\x01\x02\x03\x04", SQL_VARBINARY, 4, true, 0,
         "\x01\x02\x03\x04", 0},
        {"BINARY(4) of two bytes", COLUMN, SQL_VARBINARY, "\x01\x02", SQL_BINARY, 4, true, 0,
         std::string("\x01\x02\x00\x00", 4), 0},
        {"BINARY(2) of no bytes", COLUMN, SQL_VARBINARY, "", SQL_BINARY, 2, true, 0, std::string(2, '\0'), 0},
        {"BINARY(2) of three bytes", COLUMN, SQL_BINARY, "\x0A\x0B\x0C", SQL_BINARY, 2, true, 0, "\x0A\x0B",
         3},
        {"VARBINARY(4) of the text 'DEADBEEF00'", LITERAL, SQL_VARCHAR, "DEADBEEF00", SQL_VARBINARY, 4, true,
         0, "\xDE\xAD\xBE\xEF", 3},
        {"BINARY(4) of the text '0102'", LITERAL, SQL_VARCHAR, "0102", SQL_BINARY, 4, true, 0,
         std::string("\x01\x02\x00\x00", 4), 0},
        {"VARBINARY(2) read as VARBINARY(10)", COLUMN, SQL_VARBINARY, "\x01\x02\x03\x04\x05", SQL_VARBINARY,
         2, true, 10, "\x01\x02", 3},
        {"BINARY(4) read as VARBINARY(10)", COLUMN, SQL_VARBINARY, "\x01\x02", SQL_BINARY, 4, true, 10,
         std::string("\x01\x02\x00\x00", 4), 0},
        {"a length the engine chose", COLUMN, SQL_VARBINARY, "\x01\x02\x03\x04\x05", SQL_BINARY, 2, false, 0,
         "\x01\x02\x03\x04\x05", 0},
    };
    for (const BinaryCase& c : cases)
    {
        SCOPED_TRACE(c.m_name);
        ::testing::StrictMock<MockWarningListener> listener;
        EXPECT_CALL(listener, PostWarning(Support::DIAG_STR_RIGHT_TRUNC_WARNING, _, _, 0, 0))
            .Times(c.m_warnings);
        ConvertLeaf* counted = nullptr;
        AutoPtr<SqlTypeMetadata> source = MakeSizedType(c.m_sourceType, 10);
        if (SQL_VARCHAR == c.m_sourceType)
        {
            source->SetEncoding(Support::ENC_UTF8);
        }
        AutoPtr<ETConvert> convert = ETConvertFactory::MakeNewConvertNode(
            source.Get(), MakeOperand(c.m_kind, false, c.m_bytes, counted), &listener);
        AutoPtr<SqlTypeMetadata> declared = MakeSizedType(c.m_declaredType, c.m_declared);
        convert->SetDeclaredType(*declared, c.m_isLengthWritten);
        AutoPtr<SqlTypeMetadata> reader = MakeSizedType(SQL_VARBINARY, c.m_readerLength);
        ETDataRequest target((0 == c.m_readerLength) ? declared.Get() : reader.Get(), false);
        for (int read = 0; read < 3; ++read)
        {
            target.SetMaxSize(-1);
            target.GetSqlData()->SetNull(false);
            target.GetSqlData()->SetLength(0);
            EXPECT_FALSE(convert->RetrieveData(target));
            EXPECT_FALSE(target.GetSqlData()->IsNull());
            EXPECT_EQ(c.m_expected, TextOf(target));
        }
    }
}

TEST(ETConvertTest, NullConvertsToNullWithoutWarning)
{
    // CAST(NULL AS INTEGER) and a NULL column: NULL, no warning, read every time (a NULL
    // constant is not a literal).
    const ETNodeType kinds[] = {ET_NT_NULL, ET_NT_COLUMN_REF, ET_NT_PARAMETER};
    for (ETNodeType kind : kinds)
    {
        SCOPED_TRACE(static_cast<int>(kind));
        ::testing::StrictMock<MockWarningListener> listener;
        ConvertLeaf* leaf = new ConvertLeaf(kind, true, "");
        AutoPtr<SqlTypeMetadata> source = MakeSizedType(SQL_VARCHAR, 10);
        AutoPtr<ETConvert> convert =
            ETConvertFactory::MakeNewConvertNode(source.Get(), SharedPtr<ETValueExpr>(leaf), &listener);
        ETDataRequest target(SQL_INTEGER, false);
        target.SetMaxSize(-1);
        for (int read = 0; read < 2; ++read)
        {
            target.GetSqlData()->SetNull(false);
            EXPECT_FALSE(convert->RetrieveData(target));
            EXPECT_TRUE(target.GetSqlData()->IsNull());
        }
        EXPECT_EQ(2, leaf->m_reads);
    }
}

// A conversion of the VARCHAR(10) value "42", a literal's or a column's.
AutoPtr<ETConvert> MakeFortyTwoConvert(OperandKind in_kind, MockWarningListener& in_listener)
{
    ConvertLeaf* counted = nullptr;
    AutoPtr<SqlTypeMetadata> source = MakeSizedType(SQL_VARCHAR, 10);
    return ETConvertFactory::MakeNewConvertNode(source.Get(), MakeOperand(in_kind, false, "42", counted),
                                                &in_listener);
}

TEST(ETConvertTest, ReadersOfDifferentTypesEachGetTheirOwnConversion)
{
    // The same node read as INTEGER, DOUBLE, VARCHAR and INTEGER again: each reader gets the
    // value in its own type, for a literal as for a column.
    const OperandKind kinds[] = {LITERAL, COLUMN};
    for (OperandKind kind : kinds)
    {
        SCOPED_TRACE(static_cast<int>(kind));
        ::testing::StrictMock<MockWarningListener> listener;
        AutoPtr<ETConvert> convert = MakeFortyTwoConvert(kind, listener);

        ETDataRequest integer(SQL_INTEGER, false);
        integer.SetMaxSize(-1);
        EXPECT_FALSE(convert->RetrieveData(integer));
        EXPECT_EQ(42, *static_cast<int32_t*>(integer.GetSqlData()->GetBuffer()));

        ETDataRequest real(SQL_DOUBLE, false);
        real.SetMaxSize(-1);
        EXPECT_FALSE(convert->RetrieveData(real));
        EXPECT_EQ(42.0, *static_cast<double*>(real.GetSqlData()->GetBuffer()));

        AutoPtr<SqlTypeMetadata> varchar10 = MakeSizedType(SQL_VARCHAR, 10);
        ETDataRequest text(varchar10.Get(), false);
        text.SetMaxSize(-1);
        EXPECT_FALSE(convert->RetrieveData(text));
        EXPECT_EQ("42", TextOf(text));

        ETDataRequest again(SQL_INTEGER, false);
        again.SetMaxSize(-1);
        EXPECT_FALSE(convert->RetrieveData(again));
        EXPECT_EQ(42, *static_cast<int32_t*>(again.GetSqlData()->GetBuffer()));
    }
}

TEST(ETConvertTest, AChangingLongValueIsConvertedPieceByPiece)
{
    ::testing::StrictMock<MockWarningListener> listener;
    ConvertLeaf* counted = nullptr;
    AutoPtr<SqlTypeMetadata> source = MakeSizedType(SQL_VARCHAR, 100);
    AutoPtr<ETConvert> convert =
        ETConvertFactory::MakeNewConvertNode(source.Get(), MakeOperand(COLUMN, false, "abcdefghij", counted),
                                             &listener);
    AutoPtr<SqlTypeMetadata> target = MakeSizedType(SQL_VARCHAR, 100);
    ETDataRequest request(target.Get(), false);

    struct Piece
    {
        int32_t m_offset;
        int32_t m_maxSize;
        const char* m_text;
        bool m_hasMore;
    };
    const Piece pieces[] = {{0, 4, "abcd", true}, {4, 4, "efgh", true}, {8, 4, "ij", false}};
    for (const Piece& piece : pieces)
    {
        SCOPED_TRACE(piece.m_offset);
        request.SetOffset(piece.m_offset);
        request.SetMaxSize(piece.m_maxSize);
        request.GetSqlData()->SetNull(false);
        EXPECT_EQ(piece.m_hasMore, convert->RetrieveData(request));
        EXPECT_EQ(piece.m_text, TextOf(request));
    }
    EXPECT_EQ((std::vector<int32_t>{0, 4, 8}), counted->m_offsets);
}

TEST(ETConvertTest, AValueConvertedWholeIsServedPieceByPiece)
{
    // A reader asking for pieces by byte offset gets the pieces of one converted value: of a
    // literal's cached value, of a cast that cuts, of text converted into another encoding and
    // of a number's text. The operand is read once, whole, for the first piece; the later pieces
    // come from the converted value and the last one says that nothing follows.
    ScopedPlatform platform;
    struct PieceCase
    {
        const char* m_name;
        OperandKind m_kind;
        int16_t m_sourceType;
        Support::EncodingType m_sourceEncoding;
        std::string m_bytes;
        int16_t m_targetType;
        uint32_t m_declared;
        bool m_isExplicit;
        std::string m_expected; // one character per code unit
        int m_operandReads;
    };
    const PieceCase cases[] = {
        {"CAST('abcdefghij' AS VARCHAR(10))", LITERAL, SQL_VARCHAR, Support::ENC_UTF8, "abcdefghij",
         SQL_VARCHAR, 10, true, "abcdefghij", 1},
        {"CAST(column AS VARCHAR(10))", COLUMN, SQL_VARCHAR, Support::ENC_UTF8, "abcdefghij", SQL_VARCHAR, 10,
         true, "abcdefghij", 1},
        {"CAST(column AS VARCHAR(7)) of a longer text", COLUMN, SQL_VARCHAR, Support::ENC_UTF8, "abcdefghij",
         SQL_VARCHAR, 7, true, "abcdefg", 1},
        {"narrow column into WVARCHAR(10)", COLUMN, SQL_VARCHAR, Support::ENC_UTF8, "abcdefghij",
         SQL_WVARCHAR, 10, false, "abcdefghij", 1},
        {"narrow literal into WVARCHAR(10)", LITERAL, SQL_VARCHAR, Support::ENC_UTF8, "abcdefghij",
         SQL_WVARCHAR, 10, true, "abcdefghij", 1},
        {"CAST(column -1234567 AS VARCHAR(10))", COLUMN, SQL_INTEGER, Support::ENC_UNSPECIFIED,
         Bytes(-1234567), SQL_VARCHAR, 10, true, "-1234567", 1},
    };
    for (const PieceCase& c : cases)
    {
        for (const int32_t maxSize : {2, 3, 4, 5})
        {
            SCOPED_TRACE(std::string(c.m_name) + " in pieces of " + std::to_string(maxSize) + " bytes");
            ::testing::NiceMock<MockWarningListener> listener;
            ConvertLeaf* counted = nullptr;
            AutoPtr<SqlTypeMetadata> source = MakeSizedType(c.m_sourceType, c.m_bytes.size());
            if (Support::ENC_UNSPECIFIED != c.m_sourceEncoding)
            {
                source->SetEncoding(c.m_sourceEncoding);
            }
            AutoPtr<ETConvert> convert = ETConvertFactory::MakeNewConvertNode(
                source.Get(), MakeOperand(c.m_kind, false, c.m_bytes, counted), &listener);
            convert->SetTakesDeclaredLength(c.m_isExplicit);
            AutoPtr<SqlTypeMetadata> targetType = MakeSizedType(c.m_targetType, c.m_declared);
            if (SQL_VARCHAR == c.m_targetType)
            {
                targetType->SetEncoding(Support::ENC_UTF8);
            }
            ETDataRequest target(targetType.Get(), false);
            std::string bytes;
            bool hasMore = true;
            for (int piece = 0; hasMore && (piece < 40); ++piece)
            {
                target.SetOffset(static_cast<int32_t>(bytes.size()));
                target.SetMaxSize(maxSize);
                target.GetSqlData()->SetNull(false);
                hasMore = convert->RetrieveData(target);
                ASSERT_FALSE(target.GetSqlData()->IsNull());
                ASSERT_LE(target.GetSqlData()->GetLength(), static_cast<uint32_t>(maxSize));
                bytes += TextOf(target);
            }
            EXPECT_FALSE(hasMore) << "no end";
            target.GetSqlData()->SetLength(static_cast<uint32_t>(bytes.size()));
            if (0 != bytes.size())
            {
                std::memcpy(target.GetSqlData()->GetBuffer(), bytes.data(), bytes.size());
            }
            EXPECT_EQ(c.m_expected, (SQL_WVARCHAR == c.m_targetType) ? NarrowOf(target) : TextOf(target));
            EXPECT_EQ(c.m_operandReads, counted->m_reads);
        }
    }
}

TEST(ETConvertTest, AnExplicitCastRefusesANumberOrDateWhoseTextIsTooLong)
{
    // CAST(12345 AS VARCHAR(3)) is no '123': a text of another value is refused (22001),
    // whether the operand is constant or not, narrow or wide; a text that fits passes.
    ScopedPlatform platform;
    struct TooLongCase
    {
        const char* m_name;
        OperandKind m_kind;
        int16_t m_targetType;
        uint32_t m_declared;
        bool m_isRefused;
    };
    const TooLongCase cases[] = {
        {"CAST(12345 AS VARCHAR(3))", LITERAL, SQL_VARCHAR, 3, true},
        {"CAST(column 12345 AS VARCHAR(3))", COLUMN, SQL_VARCHAR, 3, true},
        {"CAST(column 12345 AS WVARCHAR(4))", COLUMN, SQL_WVARCHAR, 4, true},
        {"CAST(12345 AS CHAR(1))", LITERAL, SQL_CHAR, 1, true},
        {"CAST(column 12345 AS VARCHAR(5))", COLUMN, SQL_VARCHAR, 5, false},
        {"CAST(12345 AS WVARCHAR(5))", LITERAL, SQL_WVARCHAR, 5, false},
    };
    for (const TooLongCase& c : cases)
    {
        SCOPED_TRACE(c.m_name);
        ::testing::NiceMock<MockWarningListener> listener;
        ConvertLeaf* counted = nullptr;
        AutoPtr<SqlTypeMetadata> source = MakeSizedType(SQL_INTEGER, 0);
        AutoPtr<ETConvert> convert = ETConvertFactory::MakeNewConvertNode(
            source.Get(), MakeOperand(c.m_kind, false, Bytes(static_cast<int32_t>(12345)), counted),
            &listener);
        convert->SetTakesDeclaredLength(true);
        AutoPtr<SqlTypeMetadata> targetType = MakeSizedType(c.m_targetType, c.m_declared);
        ETDataRequest target(targetType.Get(), false);
        for (int read = 0; read < 2; ++read)
        {
            target.SetMaxSize(-1);
            target.GetSqlData()->SetNull(false);
            CaughtETError caught = CatchETError([&] { convert->RetrieveData(target); });
            EXPECT_EQ(c.m_isRefused, caught.m_thrown);
            if (c.m_isRefused)
            {
                EXPECT_EQ("22001", caught.m_sqlState);
            }
            else
            {
                EXPECT_EQ("12345", (SQL_WVARCHAR == c.m_targetType) ? NarrowOf(target) : TextOf(target));
            }
        }
    }
}

TEST(ETConvertTest, TextThatIsNoDatetimeIsAnInvalidCharacterValue)
{
    // An empty or blank text, a malformed escape and any other text that is no date, time or
    // timestamp: 22018, never 22003.
    ScopedPlatform platform;
    const char* const texts[] = {"", "   ", "x", "{d 2024}", "2024-13-01"};
    for (const int16_t targetType : {SQL_TYPE_DATE, SQL_TYPE_TIME, SQL_TYPE_TIMESTAMP})
    {
        for (const char* text : texts)
        {
            SCOPED_TRACE(std::string("'") + text + "' into type " + std::to_string(targetType));
            ::testing::NiceMock<MockWarningListener> listener;
            ConvertLeaf* counted = nullptr;
            AutoPtr<SqlTypeMetadata> source = MakeSizedType(SQL_VARCHAR, 20);
            AutoPtr<ETConvert> convert = ETConvertFactory::MakeNewConvertNode(
                source.Get(), MakeOperand(COLUMN, false, text, counted), &listener);
            convert->SetTakesDeclaredLength(true);
            ETDataRequest target(targetType, false);
            target.SetMaxSize(-1);
            target.GetSqlData()->SetNull(false);
            CaughtETError caught = CatchETError([&] { convert->RetrieveData(target); });
            EXPECT_TRUE(caught.m_thrown);
            EXPECT_EQ("22018", caught.m_sqlState);
        }
    }
}

TEST(ETConvertTest, ReadersOfEverNewTypesReuseABoundedSetOfConverters)
{
    // VARCHAR(3) to VARCHAR(40), twice over: the node keeps at most its bound of converters,
    // and a literal whose cached type left its slot is converted afresh, never replayed into
    // the wrong type.
    const OperandKind kinds[] = {LITERAL, COLUMN};
    for (OperandKind kind : kinds)
    {
        SCOPED_TRACE(static_cast<int>(kind));
        ::testing::StrictMock<MockWarningListener> listener;
        AutoPtr<ETConvert> convert = MakeFortyTwoConvert(kind, listener);
        for (int round = 0; round < 2; ++round)
        {
            for (uint32_t length = 3; length <= 40; ++length)
            {
                AutoPtr<SqlTypeMetadata> type = MakeSizedType(SQL_VARCHAR, length);
                ETDataRequest text(type.Get(), false);
                text.SetMaxSize(-1);
                EXPECT_FALSE(convert->RetrieveData(text));
                EXPECT_EQ("42", TextOf(text));
                EXPECT_LE(convert->GetConverterCount(), 8u);
            }
            ETDataRequest integer(SQL_INTEGER, false);
            integer.SetMaxSize(-1);
            EXPECT_FALSE(convert->RetrieveData(integer));
            EXPECT_EQ(42, *static_cast<int32_t*>(integer.GetSqlData()->GetBuffer()));
        }
        EXPECT_EQ(8u, convert->GetConverterCount());
    }
}

TEST(ETConvertTest, TheNodeDescribesItself)
{
    ::testing::NiceMock<MockWarningListener> listener;
    AutoPtr<SqlTypeMetadata> source = MakeSizedType(SQL_INTEGER, 0);
    SharedPtr<ETValueExpr> operand(new ConvertLeaf(ET_NT_COLUMN_REF, false, Bytes(int32_t(1))));
    AutoPtr<ETConvert> convert = ETConvertFactory::MakeNewConvertNode(source.Get(), operand, &listener);
    EXPECT_EQ(ET_NT_CONVERT, convert->GetNodeType());
    EXPECT_EQ(1u, convert->GetChildCount());
    EXPECT_EQ(operand.Get(), convert->GetChild(0));
    EXPECT_EQ("InvalidArgument", CatchETError([&] { convert->GetChild(1); }).m_key);
    EXPECT_EQ("InvalidArgument",
              CatchETError([&] { ETConvertFactory::MakeNewConvertNode(source.Get(), operand, nullptr); }).m_key);
}

} // namespace ETConvertTest
} // namespace Tests
} // namespace Varav
