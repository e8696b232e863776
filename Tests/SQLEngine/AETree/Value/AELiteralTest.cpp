/*
 * Pins down how literals, interval literals and NULL are typed, copied, compared, retyped and
 * refused. The table-driven tests build a node from each row, flatten its typing to one line with
 * LiteralTypingDump and compare that with the row's expected text, so a change in type name, sign,
 * precision, scale, length or column size shows as a text difference. Error rows go through
 * CatchAlgebraError and compare the message key, parameters and state. SCOPED_TRACE names the row
 * that failed, since a whole table runs inside one test.
 */
#include "AETree/AEAlgebraTestSupport.h"
#include "SQLEngine/AETree/Value/AEIntervalLiteral.h"
#include "SQLEngine/AETree/Value/AELiteral.h"
#include "SQLEngine/AETree/Value/AENull.h"
#include "Support/TypedDataWrapper/SqlDataTypeUtilities.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

#include <gtest/gtest.h>
#include <sql.h>
#include <sqlext.h>

#include <sstream>

namespace Varav
{
namespace Tests
{
namespace AEAlgebraTest
{
namespace
{

using SQLEngine::AELiteral;
using SQLEngine::AENode;

// Uses the constructor that is handed a finished type and takes the text as it stands. That is why
// a USINT literal with the text abc can be made here, while the constructor that derives the type
// refuses 12a for the same kind.
AutoPtr<AELiteral> MakeLiteral(SQLEngine::PSLiteralType in_type, const char* in_text, int16_t in_sqlType)
{
    return AutoPtr<AELiteral>(
        new AELiteral(in_type, varav_wstring(in_text),
                      Support::SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(in_sqlType)));
}

// Remembers the node that reached VisitLiteral. The pointer stays null if the dispatch goes to
// another visit method, so comparing it with the node checks both the method and the argument.
class LiteralVisitor final : public SQLEngine::AENodeVisitor
{
public:
    void VisitLiteral(AELiteral* in_node) override { m_visited = in_node; }
    AELiteral* m_visited = nullptr;
};

TEST(AELiteralTest, ClonesCompareByKindAndText)
{
    struct Case
    {
        SQLEngine::PSLiteralType m_type;
        const char* m_text;
        bool m_isEquivalent;
    };
    // The rows change one thing at a time against the string abc: first nothing, then the text,
    // then the kind. The last row shows that equal text is not enough.
    const Case kCases[] = {
        {SQLEngine::PS_LT_CHAR_STR, "abc", true},
        {SQLEngine::PS_LT_CHAR_STR, "abd", false},
        {SQLEngine::PS_LT_USINT, "abc", false},
    };
    AutoPtr<AELiteral> literal = MakeLiteral(SQLEngine::PS_LT_CHAR_STR, "abc", SQL_VARCHAR);
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_text);
        // Both sides get SQL_VARCHAR, so a difference can only come from the kind or the text.
        AutoPtr<AELiteral> other = MakeLiteral(c.m_type, c.m_text, SQL_VARCHAR);
        EXPECT_EQ(c.m_isEquivalent, literal->IsEquivalent(other.Get()));
    }

    AutoPtr<AENode> clone(literal->Clone());
    // The original is destroyed before the copy is read, so a copy that still leaned on the
    // original's text or type would be caught here.
    literal.Clear();
    ASSERT_EQ(SQLEngine::AE_NT_LITERAL, clone->GetNodeType());
    AELiteral* copy = clone->GetAsValueExpr()->GetAsLiteral();
    EXPECT_EQ(SQLEngine::PS_LT_CHAR_STR, copy->GetLiteralType());
    EXPECT_EQ("abc", copy->GetLiteralValue().GetAsUTF8());
    EXPECT_EQ(SQL_VARCHAR, copy->GetMetadata()->GetSqlType());
    EXPECT_EQ(0, copy->GetColumnMetadata()->m_collatingCoercibility);
    EXPECT_EQ(0u, copy->GetChildCount());

    LiteralVisitor visitor;
    copy->AcceptVisitor(visitor);
    EXPECT_EQ(copy, visitor.m_visited);
}

TEST(AELiteralTest, ALiteralNeedsAType)
{
    // An empty pointer is refused outright; this constructor does not fall back on deriving a type
    // from the kind and text.
    EXPECT_THROW(
        AELiteral(SQLEngine::PS_LT_CHAR_STR, varav_wstring("x"), AutoPtr<Support::SqlTypeMetadata>()),
        SQLEngine::SEInvalidArgumentException);
}

// A compact dump of a literal's typing: its log text, then type name, sign (numbers only),
// precision, scale, length and column size, the way a statement's column would describe it.
std::string LiteralTypingDump(SQLEngine::AEValueExpr& in_value)
{
    // The type supplies everything after the arrow except the column size, which the value itself
    // works out. The two can differ: unsigned 65536 prints len19 but size20, and a DOUBLE prints
    // len24 but size15.
    Support::SqlTypeMetadata* type = in_value.GetMetadata();
    std::ostringstream out;
    // The sign is written for numeric types only, so 127 without a sign gives "SMALLINT UNSIGNED
    // p5 s0 len5 size5" and 'abc' gives "CHAR p1 s0 len3 size3". For intervals the len part is the
    // leading precision: YEAR(4) prints len4.
    out << in_value.GetLogString().GetAsUTF8() << " => " << type->GetTypeName().GetAsUTF8()
        << (Support::SqlDataTypeUtilities::GetInstance().IsNumericType(type->GetSqlType())
                ? (type->IsUnsigned() ? " UNSIGNED" : " SIGNED")
                : "")
        << " p" << type->GetPrecision() << " s" << type->GetScale() << " len"
        << type->GetLengthOrIntervalPrecision() << " size" << in_value.GetColumnSize();
    return out.str();
}

// Each row: the literal as a statement writes it, the kind and text the parser hands over, the
// sign flag (true when nothing is written before the number) and the typing it gets.
struct LiteralTypingCase
{
    // Used only to name the row in a failure trace. The node is built from the fields below, so
    // this text may carry notes such as "(as an integer)".
    const char* m_sql;
    SQLEngine::PSLiteralType m_kind;
    // A sign is already gone from this text, so -127 arrives as 127, but the quotes around
    // strings, dates and GUIDs are still there and the constructor removes them. A doubled quote
    // inside a string has already become a single one.
    const char* m_text;
    // Turns a character string from CHAR into WCHAR. It does not do so for the data type name
    // INTEGER, whose row sets the flag and still expects CHAR.
    bool m_isWide;
    // Matters for the integer types only: decimals and doubles come out SIGNED whichever way it is
    // set.
    bool m_isUnsigned;
    // For times and timestamps the precision counts the fraction digits up to the last one that is
    // not zero, and the length follows it: .123 gives p3 and 19 + 1 + 3 = 23, while .000 gives p0
    // and 19, although the log text keeps the zeros.
    const char* m_expected;
};

// Integer rows sit on both sides of each step. After a sign, 127 is SMALLINT and 128 INTEGER,
// 32767 is INTEGER and 32768 BIGINT; without one the steps come after 255 and 65535. In both cases
// 9223372036854775807 is the last BIGINT and the next number is a DECIMAL. Approximate numbers are
// judged by their written-out digits: 2.5e-3 is 0.0025 and gets scale 4, while 1E38 needs 39
// digits and becomes a DOUBLE.
const LiteralTypingCase kLiteralTypingCases[] = {
    // Integers written after a sign take the signed ranges.
    {"-127", SQLEngine::PS_LT_USINT, "127", false, false,
     "AELiteral: 127; Signed Integer Literal => SMALLINT SIGNED p5 s0 len5 size5"},
    {"-128", SQLEngine::PS_LT_USINT, "128", false, false,
     "AELiteral: 128; Signed Integer Literal => INTEGER SIGNED p10 s0 len10 size10"},
    {"+32767", SQLEngine::PS_LT_USINT, "32767", false, false,
     "AELiteral: 32767; Signed Integer Literal => INTEGER SIGNED p10 s0 len10 size10"},
    {"-32768", SQLEngine::PS_LT_USINT, "32768", false, false,
     "AELiteral: 32768; Signed Integer Literal => BIGINT SIGNED p19 s0 len19 size19"},
    {"-9223372036854775807", SQLEngine::PS_LT_USINT, "9223372036854775807", false, false,
     "AELiteral: 9223372036854775807; Signed Integer Literal => BIGINT SIGNED p19 s0 len19 size19"},
    // Integers without a sign take the unsigned ranges and unsigned types.
    {"127", SQLEngine::PS_LT_USINT, "127", false, true,
     "AELiteral: 127; Unsigned Integer Literal => SMALLINT UNSIGNED p5 s0 len5 size5"},
    {"255", SQLEngine::PS_LT_USINT, "255", false, true,
     "AELiteral: 255; Unsigned Integer Literal => SMALLINT UNSIGNED p5 s0 len5 size5"},
    {"256", SQLEngine::PS_LT_USINT, "256", false, true,
     "AELiteral: 256; Unsigned Integer Literal => INTEGER UNSIGNED p10 s0 len10 size10"},
    {"65535", SQLEngine::PS_LT_USINT, "65535", false, true,
     "AELiteral: 65535; Unsigned Integer Literal => INTEGER UNSIGNED p10 s0 len10 size10"},
    {"65536", SQLEngine::PS_LT_USINT, "65536", false, true,
     "AELiteral: 65536; Unsigned Integer Literal => BIGINT UNSIGNED p20 s0 len19 size20"},
    {"9223372036854775807", SQLEngine::PS_LT_USINT, "9223372036854775807", false, true,
     "AELiteral: 9223372036854775807; Unsigned Integer Literal => BIGINT UNSIGNED p20 s0 len19 size20"},
    // The scanner makes longer digit strings exact decimals; after a minus they stay so.
    {"9223372036854775808", SQLEngine::PS_LT_DECIMAL, "9223372036854775808", false, true,
     "AELiteral: 9223372036854775808; Decimal Numeric Literal => DECIMAL SIGNED p38 s0 len38 size38"},
    {"-9223372036854775808", SQLEngine::PS_LT_DECIMAL, "9223372036854775808", false, false,
     "AELiteral: 9223372036854775808; Decimal Numeric Literal => DECIMAL SIGNED p38 s0 len38 size38"},
    // An integer kind beyond a signed BIGINT is read as the scanner reads it, never wrapped.
    {"9223372036854775808 (as an integer)", SQLEngine::PS_LT_USINT, "9223372036854775808", false, true,
     "AELiteral: 9223372036854775808; Decimal Numeric Literal => DECIMAL SIGNED p38 s0 len38 size38"},
    {"-18446744073709551615 (as an integer)", SQLEngine::PS_LT_USINT, "18446744073709551615", false, false,
     "AELiteral: 18446744073709551615; Decimal Numeric Literal => DECIMAL SIGNED p38 s0 len38 size38"},
    {"18446744073709551616 (as an integer)", SQLEngine::PS_LT_USINT, "18446744073709551616", false, true,
     "AELiteral: 18446744073709551616; Decimal Numeric Literal => DECIMAL SIGNED p38 s0 len38 size38"},
    {"12.50", SQLEngine::PS_LT_DECIMAL, "12.50", false, true,
     "AELiteral: 12.50; Decimal Numeric Literal => DECIMAL SIGNED p38 s2 len38 size38"},
    {"-.5", SQLEngine::PS_LT_DECIMAL, ".5", false, false,
     "AELiteral: .5; Decimal Numeric Literal => DECIMAL SIGNED p38 s1 len38 size38"},
    {"12345678901234567890123456789012345678", SQLEngine::PS_LT_DECIMAL,
     "12345678901234567890123456789012345678", false, true,
     "AELiteral: 12345678901234567890123456789012345678; Decimal Numeric Literal => DECIMAL SIGNED p38 s0 "
     "len38 size38"},
    {"0.12345678901234567890123456789012345678", SQLEngine::PS_LT_DECIMAL,
     "0.12345678901234567890123456789012345678", false, true,
     "AELiteral: 0.12345678901234567890123456789012345678; Decimal Numeric Literal => DECIMAL SIGNED p38 s38 "
     "len38 size38"},
    // Beyond 38 significant digits a number is a double.
    {"123456789012345678901234567890123456789", SQLEngine::PS_LT_DECIMAL,
     "123456789012345678901234567890123456789", false, true,
     "AELiteral: 123456789012345678901234567890123456789; Approximate Numeric Literal => DOUBLE SIGNED p53 "
     "s0 len24 size15"},
    // Approximate literals are exact decimals while their digits fit.
    {"1.5E3", SQLEngine::PS_LT_APPROX_NUM, "1.5E3", false, true,
     "AELiteral: 1.5E3; Decimal Numeric Literal => DECIMAL SIGNED p38 s0 len38 size38"},
    {"-2.5e-3", SQLEngine::PS_LT_APPROX_NUM, "2.5e-3", false, false,
     "AELiteral: 2.5e-3; Decimal Numeric Literal => DECIMAL SIGNED p38 s4 len38 size38"},
    {"1E38", SQLEngine::PS_LT_APPROX_NUM, "1E38", false, true,
     "AELiteral: 1E38; Approximate Numeric Literal => DOUBLE SIGNED p53 s0 len24 size15"},
    {"1.7E308", SQLEngine::PS_LT_APPROX_NUM, "1.7E308", false, true,
     "AELiteral: 1.7E308; Approximate Numeric Literal => DOUBLE SIGNED p53 s0 len24 size15"},
    // Character strings lose their quotes; their length is their text's.
    {"'abc'", SQLEngine::PS_LT_CHAR_STR, "'abc'", false, true,
     "AELiteral: abc; Character String Literal => CHAR p1 s0 len3 size3"},
    {"'abc' (Unicode engine)", SQLEngine::PS_LT_CHAR_STR, "'abc'", true, true,
     "AELiteral: abc; Character String Literal => WCHAR p0 s0 len3 size3"},
    {"''", SQLEngine::PS_LT_CHAR_STR, "''", false, true,
     "AELiteral: ; Character String Literal => CHAR p1 s0 len0 size0"},
    {"'it''s'", SQLEngine::PS_LT_CHAR_STR, "'it's'", false, true,
     "AELiteral: it's; Character String Literal => CHAR p1 s0 len4 size4"},
    // The length counts characters: a character beyond the basic plane is one.
    {"'a😀b'", SQLEngine::PS_LT_CHAR_STR, "'a😀b'", false, true,
     "AELiteral: a😀b; Character String Literal => CHAR p1 s0 len3 size3"},
    {"'😀😀' (Unicode engine)", SQLEngine::PS_LT_CHAR_STR, "'😀😀'", true, true,
     "AELiteral: 😀😀; Character String Literal => WCHAR p0 s0 len2 size2"},
    {"'日本'", SQLEngine::PS_LT_CHAR_STR, "'日本'", false, true,
     "AELiteral: 日本; Character String Literal => CHAR p1 s0 len2 size2"},
    {"INTEGER", SQLEngine::PS_LT_DATATYPE, "INTEGER", true, true,
     "AELiteral: INTEGER; Character String Literal => CHAR p1 s0 len7 size7"},
    // Dates, times and timestamps, with and without fractions of a second.
    {"DATE '2024-02-29'", SQLEngine::PS_LT_DATE, "'2024-02-29'", false, true,
     "AELiteral: 2024-02-29; Date Literal => TYPE_DATE p0 s0 len10 size10"},
    {"TIME '10:11:12'", SQLEngine::PS_LT_TIME, "'10:11:12'", false, true,
     "AELiteral: 10:11:12; Time Literal => TYPE_TIME p0 s0 len8 size8"},
    {"TIME '10:11:12.25'", SQLEngine::PS_LT_TIME, "'10:11:12.25'", false, true,
     "AELiteral: 10:11:12.25; Time Literal => TYPE_TIME p2 s0 len11 size11"},
    {"TIMESTAMP '2024-01-02 10:11:12'", SQLEngine::PS_LT_TIMESTAMP, "'2024-01-02 10:11:12'", false, true,
     "AELiteral: 2024-01-02 10:11:12; Date Time Literal => TYPE_TIMESTAMP p0 s0 len19 size19"},
    {"TIMESTAMP '2024-01-02 10:11:12.123'", SQLEngine::PS_LT_TIMESTAMP, "'2024-01-02 10:11:12.123'", false,
     true, "AELiteral: 2024-01-02 10:11:12.123; Date Time Literal => TYPE_TIMESTAMP p3 s0 len23 size23"},
    {"TIMESTAMP '2024-01-02 10:11:12.000'", SQLEngine::PS_LT_TIMESTAMP, "'2024-01-02 10:11:12.000'", false,
     true, "AELiteral: 2024-01-02 10:11:12.000; Date Time Literal => TYPE_TIMESTAMP p0 s0 len19 size19"},
    {"TIMESTAMP '2024-01-02 10:11:12.123456789'", SQLEngine::PS_LT_TIMESTAMP,
     "'2024-01-02 10:11:12.123456789'", false, true,
     "AELiteral: 2024-01-02 10:11:12.123456789; Date Time Literal => TYPE_TIMESTAMP p9 s0 len29 size29"},
    {"{guid '...'}", SQLEngine::PS_LT_GUID, "'12345678-9abc-def0-1234-56789abcdef0'", false, true,
     "AELiteral: 12345678-9abc-def0-1234-56789abcdef0; Guid Literal => GUID p16 s0 len36 size36"},
};

TEST(AELiteralTest, IsTypedFromItsKindTextAndSign)
{
    for (const LiteralTypingCase& c : kLiteralTypingCases)
    {
        SCOPED_TRACE(c.m_sql);
        // This constructor derives the type and may change the kind on the way: an integer kind
        // with the text 9223372036854775808 ends up as a decimal literal, which is visible in the
        // log text of the dump.
        AELiteral literal(c.m_kind, varav_wstring(c.m_text), c.m_isWide, c.m_isUnsigned);
        EXPECT_EQ(c.m_expected, LiteralTypingDump(literal));
        EXPECT_EQ(0, literal.GetColumnMetadata()->m_collatingCoercibility);
        // The value's own answer and that of its type object have to agree, since callers can ask
        // either one.
        EXPECT_EQ(literal.GetMetadata()->GetSqlType(), literal.GetSqlType());

        // A copy is typed the same, and stands alone.
        AutoPtr<AENode> copy(literal.Clone());
        // Equality looks at kind and text but not at the type, so the dump on the next line is
        // what shows that the typing was copied too.
        EXPECT_TRUE(literal.IsEqual(copy.Get()));
        EXPECT_EQ(c.m_expected, LiteralTypingDump(*copy->GetAsValueExpr()));
    }
}

// A literal makes its column description only when asked: the description, its copies and the
// column size are the same whether it is made at once or after the literal was copied.
TEST(AELiteralTest, ItsColumnDescriptionIsTheSameMadeLateOrAtOnce)
{
    for (const LiteralTypingCase& c : kLiteralTypingCases)
    {
        SCOPED_TRACE(c.m_sql);
        AELiteral early(c.m_kind, varav_wstring(c.m_text), c.m_isWide, c.m_isUnsigned);
        // Taken by value right after construction, this is the reference that the late
        // descriptions are measured against.
        const DSI::DSIColumnMetadata made = *early.GetColumnMetadata();
        AELiteral late(c.m_kind, varav_wstring(c.m_text), c.m_isWide, c.m_isUnsigned);
        // The column size is asked of late before the test has called its GetColumnMetadata, so
        // the size must not depend on that call having been made.
        EXPECT_EQ(early.GetColumnSize(), late.GetColumnSize());
        // Cloned before the test asks late for its description, so in the loop both the original
        // and the copy get that request for the first time.
        AutoPtr<AENode> copy(late.Clone());
        // The cast gives both entries the same pointer type, which a braced list in a range-based
        // for needs in order to be deduced.
        for (SQLEngine::AEValueExpr* value :
             {static_cast<SQLEngine::AEValueExpr*>(&late), copy->GetAsValueExpr()})
        {
            const DSI::DSIColumnMetadata& column = *value->GetColumnMetadata();
            EXPECT_EQ(0, column.m_collatingCoercibility);
            EXPECT_EQ(made.m_columnLength, column.m_columnLength);
            EXPECT_EQ(made.m_nullable, column.m_nullable);
            EXPECT_EQ(made.m_searchable, column.m_searchable);
            EXPECT_EQ(made.m_unnamed, column.m_unnamed);
            // Compares the collation pointers, so an equal collation held in a different object
            // would fail.
            EXPECT_EQ(made.m_collation.Get(), column.m_collation.Get());
            EXPECT_EQ(varav_wstring(""), column.m_name);
            // An empty name and a null string are different states here; the description has to
            // hold a real, empty string.
            EXPECT_FALSE(column.m_name.IsNull());
            EXPECT_EQ(early.GetColumnSize(), value->GetColumnSize());
        }
    }
}

TEST(AELiteralTest, NullIsAOneCharacterWideString)
{
    SQLEngine::AENull null;
    // A bare NULL has no text to take a type from, yet it still has to describe a column, so its
    // type is fixed: a WCHAR of length 1.
    EXPECT_EQ("AENull => WCHAR p0 s0 len1 size1", LiteralTypingDump(null));
    AutoPtr<AENode> copy(null.Clone());
    SQLEngine::AEValueExpr* copied = copy->GetAsValueExpr();
    // The addresses have to differ: the copy has a type object of its own and does not share the
    // original's.
    EXPECT_NE(null.GetMetadata(), copied->GetMetadata());
    EXPECT_EQ("AENull => WCHAR p0 s0 len1 size1", LiteralTypingDump(*copied));
}

// Each row: the literal as written, the interval kind, text and precisions the parser hands over,
// and the typing it gets.
struct IntervalTypingCase
{
    // Names the row in a failure trace; it is not parsed. The precisions it shows, or leaves to
    // their defaults, are spelled out as numbers in the fields below.
    const char* m_sql;
    SQLEngine::PSLiteralType m_kind;
    const char* m_text;
    // The digits allowed for the first field. It becomes the length of the type whatever the text
    // holds, so '5' with YEAR gives len2 and not len1.
    uint32_t m_leading;
    // The digits allowed after the decimal point of the seconds. It becomes the precision of the
    // type, and 0 stands for no fraction at all.
    uint32_t m_fractional;
    const char* m_expected;
};

// The column size is the leading precision, plus 3 for each further field (a separator and two
// digits), plus 1 and the fractional precision when that is not 0. DAY(3) TO SECOND(0) gives 3 + 3
// + 3 + 3 = 12, DAY TO SECOND(6) gives 2 + 9 + 7 = 18 and SECOND(2, 1) gives 2 + 2 = 4. A minus
// sign adds nothing: '-5' YEAR(4) stays at 4.
const IntervalTypingCase kIntervalTypingCases[] = {
    {"INTERVAL '5' YEAR", SQLEngine::PS_LT_INTERVAL_YEAR, "5", 2, 0,
     "AEIntervalLiteral: 5; Year Interval => INTERVAL_YEAR p0 s0 len2 size2"},
    {"INTERVAL '-5' YEAR(4)", SQLEngine::PS_LT_INTERVAL_YEAR, "-5", 4, 0,
     "AEIntervalLiteral: -5; Year Interval => INTERVAL_YEAR p0 s0 len4 size4"},
    {"INTERVAL '1-2' YEAR TO MONTH", SQLEngine::PS_LT_INTERVAL_YEAR_TO_MONTH, "1-2", 2, 0,
     "AEIntervalLiteral: 1-2; Year-Month Interval => INTERVAL_YEAR_TO_MONTH p0 s0 len2 size5"},
    {"INTERVAL '7' MONTH(3)", SQLEngine::PS_LT_INTERVAL_MONTH, "7", 3, 0,
     "AEIntervalLiteral: 7; Month Interval => INTERVAL_MONTH p0 s0 len3 size3"},
    {"INTERVAL '3' DAY", SQLEngine::PS_LT_INTERVAL_DAY, "3", 2, 0,
     "AEIntervalLiteral: 3; Day Interval => INTERVAL_DAY p0 s0 len2 size2"},
    {"INTERVAL '3 04' DAY TO HOUR", SQLEngine::PS_LT_INTERVAL_DAY_TO_HOUR, "3 04", 2, 0,
     "AEIntervalLiteral: 3 04; Day-Hour Interval => INTERVAL_DAY_TO_HOUR p0 s0 len2 size5"},
    {"INTERVAL '3 04:05' DAY TO MINUTE", SQLEngine::PS_LT_INTERVAL_DAY_TO_MINUTE, "3 04:05", 2, 0,
     "AEIntervalLiteral: 3 04:05; Day-Minute Interval => INTERVAL_DAY_TO_MINUTE p0 s0 len2 size8"},
    {"INTERVAL '3 04:05:06' DAY(3) TO SECOND(0)", SQLEngine::PS_LT_INTERVAL_DAY_TO_SECOND, "3 04:05:06", 3, 0,
     "AEIntervalLiteral: 3 04:05:06; Day-Second Interval => INTERVAL_DAY_TO_SECOND p0 s0 len3 size12"},
    {"INTERVAL '3 04:05:06.5' DAY TO SECOND(6)", SQLEngine::PS_LT_INTERVAL_DAY_TO_SECOND, "3 04:05:06.5", 2,
     6, "AEIntervalLiteral: 3 04:05:06.5; Day-Second Interval => INTERVAL_DAY_TO_SECOND p6 s0 len2 size18"},
    {"INTERVAL '4' HOUR", SQLEngine::PS_LT_INTERVAL_HOUR, "4", 2, 0,
     "AEIntervalLiteral: 4; Hour Interval => INTERVAL_HOUR p0 s0 len2 size2"},
    {"INTERVAL '4:05' HOUR TO MINUTE", SQLEngine::PS_LT_INTERVAL_HOUR_TO_MINUTE, "4:05", 2, 0,
     "AEIntervalLiteral: 4:05; Hour-Minute Interval => INTERVAL_HOUR_TO_MINUTE p0 s0 len2 size5"},
    {"INTERVAL '4:05:06.25' HOUR TO SECOND(2)", SQLEngine::PS_LT_INTERVAL_HOUR_TO_SECOND, "4:05:06.25", 2, 2,
     "AEIntervalLiteral: 4:05:06.25; Hour-Second Interval => INTERVAL_HOUR_TO_SECOND p2 s0 len2 size11"},
    {"INTERVAL '5' MINUTE(9)", SQLEngine::PS_LT_INTERVAL_MINUTE, "5", 9, 0,
     "AEIntervalLiteral: 5; Minute Interval => INTERVAL_MINUTE p0 s0 len9 size9"},
    {"INTERVAL '5:06' MINUTE TO SECOND", SQLEngine::PS_LT_INTERVAL_MINUTE_TO_SECOND, "5:06", 2, 0,
     "AEIntervalLiteral: 5:06; Minute-Second Interval => INTERVAL_MINUTE_TO_SECOND p0 s0 len2 size5"},
    {"INTERVAL '6.5' SECOND(2, 1)", SQLEngine::PS_LT_INTERVAL_SECOND, "6.5", 2, 1,
     "AEIntervalLiteral: 6.5; Second Interval => INTERVAL_SECOND p1 s0 len2 size4"},
    {"INTERVAL '6' SECOND(2, 0)", SQLEngine::PS_LT_INTERVAL_SECOND, "6", 2, 0,
     "AEIntervalLiteral: 6; Second Interval => INTERVAL_SECOND p0 s0 len2 size2"},
};

TEST(AELiteralTest, IntervalsAreTypedFromTheirKindAndPrecisions)
{
    for (const IntervalTypingCase& c : kIntervalTypingCases)
    {
        SCOPED_TRACE(c.m_sql);
        SQLEngine::AEIntervalLiteral literal(c.m_kind, varav_wstring(c.m_text), c.m_leading, c.m_fractional);
        EXPECT_EQ(c.m_expected, LiteralTypingDump(literal));
        EXPECT_EQ(0, literal.GetColumnMetadata()->m_collatingCoercibility);
        // An interval keeps the kind and text it was given, where a plain number may move to
        // another kind while it is being typed.
        EXPECT_EQ(c.m_kind, literal.GetLiteralType());
        EXPECT_EQ(c.m_text, literal.GetLiteralValue().GetAsUTF8());

        AutoPtr<AENode> copy(literal.Clone());
        // The precisions take no part in this equality, so the dump that follows is needed to show
        // that the copy kept them.
        EXPECT_TRUE(literal.IsEqual(copy.Get()));
        EXPECT_EQ(c.m_expected, LiteralTypingDump(*copy->GetAsValueExpr()));
    }
}

// Each row: a literal text that cannot be read or held, and the error it gives (message key,
// parameters and diagnostic state); never a crash or a wrapped value.
struct LiteralErrorCase
{
    // Names the row in a failure trace. It also says which kind is tried where the same text
    // appears twice, as with 12a.
    const char* m_sql;
    SQLEngine::PSLiteralType m_kind;
    const char* m_text;
    // The sign is not part of the text, so -1.8E308 is given as 1.8E308 with this flag false, and
    // the error shows the text without its minus.
    bool m_isUnsigned;
    const char* m_key;
    // The first parameter is the text at fault without its quotes. For a timestamp with too many
    // fraction digits it is only the time part, 10:11:12.1234567891, and not the whole literal.
    std::vector<std::string> m_params;
    // The state depends on the kind as well as the text: 12a gives 22003 when read as a decimal
    // but HY000 when read as an integer.
    const char* m_sqlState;
};

// Date rows tell a bad value from a bad format: 2023-02-29 is well formed but no such day exists,
// while 'soon' is no date at all, and the two have different keys. Numbers fail at the edge of a
// double: 1E309 and 1.8E308 are refused, where 1.7E308 still gets a type in the typing table. The
// 80-digit integer gives the same error as the 80-digit decimal, because integers that are too
// long are read as decimals.
const LiteralErrorCase kLiteralErrorCases[] = {
    {"12a (as a decimal)",
     SQLEngine::PS_LT_DECIMAL,
     "12a",
     true,
     "MaxPrecisionExceeded",
     {"12a", "72"},
     "22003"},
    {"1E99999",
     SQLEngine::PS_LT_APPROX_NUM,
     "1E99999",
     true,
     "MaxPrecisionExceeded",
     {"1E99999", "72"},
     "22003"},
    {"80 digits",
     SQLEngine::PS_LT_DECIMAL,
     "12345678901234567890123456789012345678901234567890123456789012345678901234567890",
     true,
     "MaxPrecisionExceeded",
     {"12345678901234567890123456789012345678901234567890123456789012345678901234567890", "72"},
     "22003"},
    // Past the range of a double a number would become an infinity.
    {"1E309", SQLEngine::PS_LT_APPROX_NUM, "1E309", true, "MaxPrecisionExceeded", {"1E309", "72"}, "22003"},
    {"-1.8E308",
     SQLEngine::PS_LT_APPROX_NUM,
     "1.8E308",
     false,
     "MaxPrecisionExceeded",
     {"1.8E308", "72"},
     "22003"},
    {"80 digits (as an integer)",
     SQLEngine::PS_LT_USINT,
     "12345678901234567890123456789012345678901234567890123456789012345678901234567890",
     true,
     "MaxPrecisionExceeded",
     {"12345678901234567890123456789012345678901234567890123456789012345678901234567890", "72"},
     "22003"},
    {"12a (as an integer)", SQLEngine::PS_LT_USINT, "12a", true, "StrToNumConvFailed", {"12a"}, "HY000"},
    {"DATE '2023-02-29'",
     SQLEngine::PS_LT_DATE,
     "'2023-02-29'",
     true,
     "InvalidDateValue",
     {"2023-02-29"},
     "22007"},
    {"DATE 'soon'", SQLEngine::PS_LT_DATE, "'soon'", true, "InvalidDateFormat", {"soon"}, "22007"},
    {"TIME '24:00:01'", SQLEngine::PS_LT_TIME, "'24:00:01'", true, "InvalidTimeValue", {"24:00:01"}, "22007"},
    {"TIMESTAMP '2024-13-01 00:00:00'",
     SQLEngine::PS_LT_TIMESTAMP,
     "'2024-13-01 00:00:00'",
     true,
     "InvalidTimestampValue",
     {"2024-13-01 00:00:00"},
     "22007"},
    {"TIMESTAMP with ten fraction digits",
     SQLEngine::PS_LT_TIMESTAMP,
     "'2024-01-02 10:11:12.1234567891'",
     true,
     "InvalidTimestampFormat",
     {"10:11:12.1234567891"},
     "22007"},
    {"{guid 'xyz'}", SQLEngine::PS_LT_GUID, "'xyz'", true, "InvalidGuidValue", {"xyz"}, "22018"},
};

TEST(AELiteralTest, TextsThatCannotBeReadOrHeldGiveTheirSqlErrors)
{
    for (const LiteralErrorCase& c : kLiteralErrorCases)
    {
        SCOPED_TRACE(c.m_sql);
        // The literal is a temporary inside the lambda, so the error has to come from the
        // constructor itself and not from a later question about its type.
        const CaughtAlgebraError caught =
            CatchAlgebraError([&] { AELiteral(c.m_kind, varav_wstring(c.m_text), false, c.m_isUnsigned); });
        EXPECT_EQ(c.m_key, caught.m_key);
        EXPECT_EQ(c.m_params, caught.m_params);
        EXPECT_EQ(c.m_sqlState, caught.m_sqlState);
    }
}

TEST(AELiteralTest, KindsWithoutATypeAndEmptyTextsAreRefused)
{
    struct Case
    {
        const char* m_name;
        SQLEngine::PSLiteralType m_kind;
        const char* m_text;
    };
    // An empty character string is refused here because even its quotes are missing; written as ''
    // with quotes it is a valid string of length 0, as the typing table shows. The interval row
    // fails because this constructor has no way to receive precisions, which AEIntervalLiteral
    // takes as arguments.
    const Case kCases[] = {
        {"empty text", SQLEngine::PS_LT_USINT, ""},
        {"empty character string", SQLEngine::PS_LT_CHAR_STR, ""},
        {"binary", static_cast<SQLEngine::PSLiteralType>(1), "X'00'"},
        {"NULL", SQLEngine::PS_LT_NULL, "NULL"},
        {"interval", SQLEngine::PS_LT_INTERVAL_DAY, "5"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_name);
        // These are wrong arguments rather than unreadable SQL, so the exception type differs from
        // the errors with a key and state checked above.
        EXPECT_THROW(AELiteral(c.m_kind, varav_wstring(c.m_text), false, true),
                     SQLEngine::SEInvalidArgumentException);
    }
}

// The checks go from wrong arguments (empty text, kinds that are not intervals) to precisions out
// of range, and the two groups throw different exception types. The last one passes 65541, whose
// low 16 bits are 5, a value that would pass if the number were narrowed before the check.
TEST(AELiteralTest, IntervalKindsTextsAndPrecisionsAreChecked)
{
    EXPECT_THROW(SQLEngine::AEIntervalLiteral(SQLEngine::PS_LT_INTERVAL_DAY, varav_wstring(""), 2, 0),
                 SQLEngine::SEInvalidArgumentException);
    EXPECT_THROW(SQLEngine::AEIntervalLiteral(SQLEngine::PS_LT_USINT, varav_wstring("5"), 2, 0),
                 SQLEngine::SEInvalidArgumentException);
    EXPECT_THROW(SQLEngine::AEIntervalLiteral(SQLEngine::PS_LT_NULL, varav_wstring("5"), 2, 0),
                 SQLEngine::SEInvalidArgumentException);
    // The leading precision stops at 9: MINUTE(9) is accepted in the table above, and 10 is
    // refused.
    EXPECT_THROW(SQLEngine::AEIntervalLiteral(SQLEngine::PS_LT_INTERVAL_DAY, varav_wstring("5"), 10, 0),
                 Support::ErrorException);
    // Here the leading precision of 2 is fine, so it is the fractional precision of 10 that causes
    // the refusal.
    EXPECT_THROW(SQLEngine::AEIntervalLiteral(SQLEngine::PS_LT_INTERVAL_SECOND, varav_wstring("5"), 2, 10),
                 Support::ErrorException);
    // A fractional precision past 16 bits is refused, not cut down to a small one.
    EXPECT_THROW(
        SQLEngine::AEIntervalLiteral(SQLEngine::PS_LT_INTERVAL_SECOND, varav_wstring("5"), 2, 65536 + 5),
        Support::ErrorException);
}

TEST(AELiteralTest, LiteralsAreEqualByKindAndTextAsTheKindCompares)
{
    struct Case
    {
        const char* m_name;
        SQLEngine::PSLiteralType m_leftKind;
        const char* m_leftText;
        SQLEngine::PSLiteralType m_rightKind;
        const char* m_rightText;
        bool m_isEqual;
    };
    // Texts are compared as written and not by value, so 12.5 and 12.50 differ. Letter case counts
    // for strings but not for GUIDs or for the exponent of an approximate number. The exponent row
    // uses 1E40 because a smaller number such as 1.5E3 would be turned into a decimal and would no
    // longer test the approximate kind.
    const Case kCases[] = {
        {"same string", SQLEngine::PS_LT_CHAR_STR, "'abc'", SQLEngine::PS_LT_CHAR_STR, "'abc'", true},
        {"strings differing in case", SQLEngine::PS_LT_CHAR_STR, "'abc'", SQLEngine::PS_LT_CHAR_STR, "'ABC'",
         false},
        {"GUIDs differing in case", SQLEngine::PS_LT_GUID, "'12345678-9abc-def0-1234-56789abcdef0'",
         SQLEngine::PS_LT_GUID, "'12345678-9ABC-DEF0-1234-56789ABCDEF0'", true},
        {"approximate numbers differing in case", SQLEngine::PS_LT_APPROX_NUM, "1E40",
         SQLEngine::PS_LT_APPROX_NUM, "1e40", true},
        {"decimals written differently", SQLEngine::PS_LT_DECIMAL, "12.5", SQLEngine::PS_LT_DECIMAL, "12.50",
         false},
        {"same integer", SQLEngine::PS_LT_USINT, "7", SQLEngine::PS_LT_USINT, "7", true},
        {"integer and decimal", SQLEngine::PS_LT_USINT, "7", SQLEngine::PS_LT_DECIMAL, "7.0", false},
        {"same date", SQLEngine::PS_LT_DATE, "'2024-01-02'", SQLEngine::PS_LT_DATE, "'2024-01-02'", true},
        {"same time", SQLEngine::PS_LT_TIME, "'10:11:12'", SQLEngine::PS_LT_TIME, "'10:11:12'", true},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_name);
        AELiteral left(c.m_leftKind, varav_wstring(c.m_leftText), false, true);
        AELiteral right(c.m_rightKind, varav_wstring(c.m_rightText), false, true);
        // Each row is checked in both directions and through both methods, so a comparison that
        // only works from one side, or an IsEquivalent that departs from IsEqual, fails here.
        EXPECT_EQ(c.m_isEqual, left.IsEqual(&right));
        EXPECT_EQ(c.m_isEqual, right.IsEquivalent(&left));
    }
    // The type does not take part; a node of another kind is never equal.
    AELiteral wide(SQLEngine::PS_LT_CHAR_STR, varav_wstring("'abc'"), true, true);
    // The same text as a CHAR next to the WCHAR above, so the two literals differ in type alone.
    AELiteral narrow(SQLEngine::PS_LT_CHAR_STR, varav_wstring("'abc'"), false, true);
    EXPECT_TRUE(wide.IsEqual(&narrow));
    SQLEngine::AENull null;
    EXPECT_FALSE(wide.IsEqual(&null));
    EXPECT_FALSE(wide.IsEqual(Value("abc").Get()));

    SQLEngine::AEIntervalLiteral day(SQLEngine::PS_LT_INTERVAL_DAY, varav_wstring("5"), 2, 0);
    // Differs from day only in its leading precision, 5 instead of 2, and is still expected to be
    // equal; hour and otherDay change the kind and the text, which do count.
    SQLEngine::AEIntervalLiteral widerDay(SQLEngine::PS_LT_INTERVAL_DAY, varav_wstring("5"), 5, 0);
    SQLEngine::AEIntervalLiteral hour(SQLEngine::PS_LT_INTERVAL_HOUR, varav_wstring("5"), 2, 0);
    SQLEngine::AEIntervalLiteral otherDay(SQLEngine::PS_LT_INTERVAL_DAY, varav_wstring("6"), 2, 0);
    EXPECT_TRUE(day.IsEqual(&widerDay));
    EXPECT_FALSE(day.IsEqual(&hour));
    EXPECT_FALSE(day.IsEqual(&otherDay));
    // A plain literal is passed to an interval here, so the comparison has to check the node's
    // kind before it reads the other side as an interval.
    EXPECT_FALSE(day.IsEqual(&wide));
}

// Each row: a literal, the type it is given afterwards, and its typing then (an empty
// expectation: the retyping is refused and the literal keeps its first typing).
struct LiteralRetypingCase
{
    const char* m_name;
    SQLEngine::PSLiteralType m_kind;
    // Goes through the constructor that strips quotes, so the text being retyped is the inner one.
    // In '12.5 ' the trailing blank remains in the text, but it does not stop the reading as a
    // number.
    const char* m_text;
    // The type is given by its code alone; precision, scale and length have to be worked out again
    // from the text.
    int16_t m_newType;
    // Holds the kind as well as the type, since retyping can change both: the integer 1 given as
    // DECIMAL is logged afterwards as a decimal literal.
    const char* m_expected;
};

// The scale follows the digits written, so '12.5 ' as NUMERIC gets s1 and 12.50 as DECIMAL gets
// s2, while 7 as VARCHAR takes its length 1 from its text. The refused rows show the limits of a
// DECIMAL: 39 digits are one more than the 38 it holds, and 40 fraction digits do not fit a scale
// of at most 38.
const LiteralRetypingCase kLiteralRetypingCases[] = {
    {"1 as DECIMAL", SQLEngine::PS_LT_USINT, "1", SQL_DECIMAL,
     "AELiteral: 1; Decimal Numeric Literal => DECIMAL SIGNED p38 s0 len38 size38"},
    {"12.50 as DECIMAL again", SQLEngine::PS_LT_DECIMAL, "12.50", SQL_DECIMAL,
     "AELiteral: 12.50; Decimal Numeric Literal => DECIMAL SIGNED p38 s2 len38 size38"},
    {"'12.5 ' as NUMERIC", SQLEngine::PS_LT_CHAR_STR, "'12.5 '", SQL_NUMERIC,
     "AELiteral: 12.5 ; Decimal Numeric Literal => NUMERIC SIGNED p38 s1 len38 size38"},
    {"12.50 as DOUBLE", SQLEngine::PS_LT_DECIMAL, "12.50", SQL_DOUBLE,
     "AELiteral: 12.50; Approximate Numeric Literal => DOUBLE SIGNED p53 s0 len24 size15"},
    {"7 as VARCHAR", SQLEngine::PS_LT_USINT, "7", SQL_VARCHAR,
     "AELiteral: 7; Character String Literal => VARCHAR p1 s0 len1 size1"},
    {"'abc' as WVARCHAR", SQLEngine::PS_LT_CHAR_STR, "'abc'", SQL_WVARCHAR,
     "AELiteral: abc; Character String Literal => WVARCHAR p0 s0 len3 size3"},
    {"'2024-01-02 10:11:12.5' as TIMESTAMP", SQLEngine::PS_LT_CHAR_STR, "'2024-01-02 10:11:12.5'",
     SQL_TYPE_TIMESTAMP,
     "AELiteral: 2024-01-02 10:11:12.5; Date Time Literal => TYPE_TIMESTAMP p1 s0 len21 size21"},
    {"'2024-01-02' as DATE", SQLEngine::PS_LT_CHAR_STR, "'2024-01-02'", SQL_TYPE_DATE,
     "AELiteral: 2024-01-02; Date Literal => TYPE_DATE p0 s0 len10 size10"},
    {"'10:11:12' as TIME", SQLEngine::PS_LT_CHAR_STR, "'10:11:12'", SQL_TYPE_TIME,
     "AELiteral: 10:11:12; Time Literal => TYPE_TIME p0 s0 len8 size8"},
    {"'5' as INTEGER", SQLEngine::PS_LT_CHAR_STR, "'5'", SQL_INTEGER,
     "AELiteral: 5; Unsigned Integer Literal => INTEGER UNSIGNED p10 s0 len10 size10"},
    {"'x' as BIT", SQLEngine::PS_LT_CHAR_STR, "'1'", SQL_BIT,
     "AELiteral: 1; Character String Literal => BIT p1 s0 len1 size1"},
    // Refused: the literal keeps its typing.
    {"'abc' as DECIMAL", SQLEngine::PS_LT_CHAR_STR, "'abc'", SQL_DECIMAL, ""},
    {"'abc' as VARBINARY", SQLEngine::PS_LT_CHAR_STR, "'abc'", SQL_VARBINARY, ""},
    {"39 digits as DECIMAL", SQLEngine::PS_LT_CHAR_STR, "'123456789012345678901234567890123456789'",
     SQL_DECIMAL, ""},
    {"40 fraction digits as DECIMAL", SQLEngine::PS_LT_CHAR_STR,
     "'0.0000000000000000000000000000000000000001'", SQL_DECIMAL, ""},
};

TEST(AELiteralTest, CanBeRetypedToFitWhatItMeets)
{
    for (const LiteralRetypingCase& c : kLiteralRetypingCases)
    {
        SCOPED_TRACE(c.m_name);
        AELiteral literal(c.m_kind, varav_wstring(c.m_text), false, true);
        // Recorded before the attempt, because a refused row has no expected text of its own and
        // is compared with this one.
        const std::string before = LiteralTypingDump(literal);
        const bool isRefused = ('\0' == c.m_expected[0]);
        if (isRefused)
        {
            EXPECT_THROW(literal.UpdateSqlType(c.m_newType), Support::ErrorException);
            // A refusal must leave no trace: the new type has to be proven possible before the
            // kind or the typing is changed, or the literal would be left half retyped.
            EXPECT_EQ(before, LiteralTypingDump(literal));
            EXPECT_EQ(c.m_kind, literal.GetLiteralType());
            continue;
        }
        literal.UpdateSqlType(c.m_newType);
        EXPECT_EQ(c.m_expected, LiteralTypingDump(literal));
        // The dump shows the type by name only, so the numeric code is checked separately.
        EXPECT_EQ(c.m_newType, literal.GetSqlType());
    }
}

// A literal made with a type keeps its text as given; only an unsigned integer type makes it a
// number written without a sign.
TEST(AELiteralTest, ALiteralGivenItsTypeIsUnsignedOnlyForAnUnsignedIntegerType)
{
    // The type is given here, so the quotes stay part of the text; the constructor that derives
    // the type would have stored just 5.
    AutoPtr<AELiteral> character = MakeLiteral(SQLEngine::PS_LT_CHAR_STR, "'5'", SQL_VARCHAR);
    EXPECT_EQ("'5'", character->GetLiteralValue().GetAsUTF8());
    EXPECT_FALSE(character->IsUnsigned());
    character->UpdateSqlType(SQL_INTEGER);
    // The table above expects INTEGER UNSIGNED for '5', because its literals are made with the
    // unsigned flag set. This one was made from a VARCHAR type, which leaves the flag off, so the
    // same retyping gives a signed INTEGER.
    EXPECT_FALSE(character->GetMetadata()->IsUnsigned());

    // The second argument of the factory call asks for an unsigned INTEGER, and the literal takes
    // its own flag from that type.
    AutoPtr<AELiteral> number(new AELiteral(
        SQLEngine::PS_LT_USINT, varav_wstring("5"),
        Support::SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(SQL_INTEGER, true)));
    EXPECT_TRUE(number->IsUnsigned());
    EXPECT_EQ("AELiteral: 5; Unsigned Integer Literal", number->GetLogString().GetAsUTF8());
    number->UpdateSqlType(SQL_BIGINT);
    // The flag belongs to the literal and outlives the first type: UpdateSqlType is given only
    // SQL_BIGINT, with no word about the sign, and the result is still unsigned.
    EXPECT_TRUE(number->GetMetadata()->IsUnsigned());
}

TEST(AELiteralTest, ALiteralTooLongForADecimalIsRefusedWithItsLimit)
{
    // This has 39 digits, one more than a DECIMAL holds. Being a string, it can be constructed
    // without trouble, and the limit is met only on retyping.
    AELiteral literal(SQLEngine::PS_LT_CHAR_STR, varav_wstring("'123456789012345678901234567890123456789'"),
                      false, true);
    const CaughtAlgebraError caught = CatchAlgebraError([&] { literal.UpdateSqlType(SQL_DECIMAL); });
    EXPECT_EQ("MaxPrecisionExceeded", caught.m_key);
    // The limit reported is the 38 digits of the DECIMAL, where the constructor's refusals in the
    // error table report 72 under the same key. The extra parentheses keep the macro from
    // splitting its arguments at the comma inside the braces.
    EXPECT_EQ((std::vector<std::string>{"123456789012345678901234567890123456789", "38"}), caught.m_params);
    EXPECT_EQ("22003", caught.m_sqlState);
}

} // namespace
} // namespace AEAlgebraTest
} // namespace Tests
} // namespace Varav
