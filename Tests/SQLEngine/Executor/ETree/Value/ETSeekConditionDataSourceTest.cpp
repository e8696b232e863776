// Seek-condition data sources: a value converted into the index column's type tells whether the
// key is the value itself, the next key below or above it, or out of the type's range (or fails as
// the comparison's own conversion does); keys are computed again only after an invalidation. The
// ends of a range for a key compared in a type that takes several keys for one value lie at keys
// the comparison refuses, or at the key type's first or last key.
#include "Common/MockWarningListener.h"
#include "Executor/ETree/Value/ETSeekConditionTestSupport.h"

#include "SQLEngine/Executor/ETree/Value/ETConversionlessSeekConditionDataSource.h"
#include "SQLEngine/Executor/ETree/Value/ETConvertingSeekConditionDataSource.h"
#include "SQLEngine/Executor/ETree/Value/ETWideningSeekConditionDataSource.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace Varav
{
namespace Tests
{
namespace ETSeekConditionTest
{

namespace
{

// Each spec lists the SQL type, the unsigned flag, the precision, the scale and the character
// length in that order, with zero for whatever the type does not use. DECIMAL(10,4) is thus
// {SQL_DECIMAL, false, 10, 4, 0} and a six-character VARCHAR {SQL_VARCHAR, false, 0, 0, 6}.
const TypeSpec kTinyInt = {SQL_TINYINT, false, 0, 0, 0};
const TypeSpec kUTinyInt = {SQL_TINYINT, true, 0, 0, 0};
const TypeSpec kSmallInt = {SQL_SMALLINT, false, 0, 0, 0};
const TypeSpec kUSmallInt = {SQL_SMALLINT, true, 0, 0, 0};
const TypeSpec kInteger = {SQL_INTEGER, false, 0, 0, 0};
const TypeSpec kUInteger = {SQL_INTEGER, true, 0, 0, 0};
const TypeSpec kBigInt = {SQL_BIGINT, false, 0, 0, 0};
const TypeSpec kUBigInt = {SQL_BIGINT, true, 0, 0, 0};
const TypeSpec kReal = {SQL_REAL, false, 0, 0, 0};
const TypeSpec kDouble = {SQL_DOUBLE, false, 0, 0, 0};
const TypeSpec kDecimal10_4 = {SQL_DECIMAL, false, 10, 4, 0};
const TypeSpec kDecimal10_2 = {SQL_DECIMAL, false, 10, 2, 0};
const TypeSpec kDecimal12_2 = {SQL_DECIMAL, false, 12, 2, 0};
const TypeSpec kDecimal5_2 = {SQL_DECIMAL, false, 5, 2, 0};
// Nineteen digits without a fraction are enough for both 2^63 - 1 and 2^63, so a row can put an
// exact value on either side of the last BIGINT. A DOUBLE cannot do that, because 2^63 - 1 rounds
// to 2^63 there.
const TypeSpec kDecimal19_0 = {SQL_DECIMAL, false, 19, 0, 0};
const TypeSpec kDecimal5_1 = {SQL_DECIMAL, false, 5, 1, 0};
const TypeSpec kNumeric5_0 = {SQL_NUMERIC, false, 5, 0, 0};
const TypeSpec kVarChar6 = {SQL_VARCHAR, false, 0, 0, 6};
const TypeSpec kVarChar20 = {SQL_VARCHAR, false, 0, 0, 20};
// Deliberately shorter than the six-character text sought on it: "abcdef" must come out as a
// six-character key, neither cut to three nor refused.
const TypeSpec kChar3 = {SQL_CHAR, false, 0, 0, 3};

// One value sought on one key type. The rows share nothing, since the test builds a new source for
// each, so they can be added or reordered freely.
struct ConversionCase
{
    const char* m_name;
    TypeSpec m_valueType;
    // Given as text whatever the value's type is, so that one table can hold numbers, character
    // values, "NaN" and "NULL" alike. How the text is read depends on the value type: "5.5" is a
    // number in a DOUBLE row but a character value in a VARCHAR row, and the two expect different
    // statuses.
    const char* m_value;
    TypeSpec m_keyType;
    // Not compared in rows that carry a SQLSTATE, because UpdateData fails there before it can
    // report a status; the ET_SCD_EXACT in those rows only fills the field.
    ETSeekConditionDataConversionStatus m_status;
    // The key's value in the key type; null for no key or a NULL key.
    const char* m_key;
    // The SQLSTATE the key fails with, as the comparison's conversion does; null for none.
    const char* m_sqlState = nullptr;
};

// Rounding goes to the neighbouring key on the value's side of zero; the status says on which
// side of the value the key lies. A value beyond the type's last value is out of range even
// when rounding would bring it back (127.5 lies above every TINYINT).
const ConversionCase kConversionCases[] = {
    {"2.5 into INTEGER", kDouble, "2.5", kInteger, ET_SCD_ROUNDED_DOWN, "2"},
    {"-2.5 into INTEGER", kDouble, "-2.5", kInteger, ET_SCD_ROUNDED_UP, "-2"},
    {"1e20 into INTEGER", kDouble, "1e20", kInteger, ET_SCD_ABOVE_RANGE, nullptr},
    {"-1e20 into INTEGER", kDouble, "-1e20", kInteger, ET_SCD_BELOW_RANGE, nullptr},
    {"2147483647 into INTEGER", kDouble, "2147483647", kInteger, ET_SCD_EXACT, "2147483647"},
    {"127.5 into TINYINT", kDouble, "127.5", kTinyInt, ET_SCD_ABOVE_RANGE, nullptr},
    {"128 into TINYINT", kDouble, "128", kTinyInt, ET_SCD_ABOVE_RANGE, nullptr},
    {"-129 into TINYINT", kDouble, "-129", kTinyInt, ET_SCD_BELOW_RANGE, nullptr},
    {"255.5 into unsigned TINYINT", kDouble, "255.5", kUTinyInt, ET_SCD_ABOVE_RANGE, nullptr},
    {"256 into unsigned TINYINT", kDouble, "256", kUTinyInt, ET_SCD_ABOVE_RANGE, nullptr},
    {"-1 into unsigned TINYINT", kDouble, "-1", kUTinyInt, ET_SCD_BELOW_RANGE, nullptr},
    {"32767.5 into SMALLINT", kDouble, "32767.5", kSmallInt, ET_SCD_ABOVE_RANGE, nullptr},
    {"40000 into SMALLINT", kInteger, "40000", kSmallInt, ET_SCD_ABOVE_RANGE, nullptr},
    {"-40000 into SMALLINT", kInteger, "-40000", kSmallInt, ET_SCD_BELOW_RANGE, nullptr},
    {"123 into SMALLINT", kInteger, "123", kSmallInt, ET_SCD_EXACT, "123"},
    {"65535.5 into unsigned SMALLINT", kDouble, "65535.5", kUSmallInt, ET_SCD_ABOVE_RANGE, nullptr},
    {"65536 into unsigned SMALLINT", kInteger, "65536", kUSmallInt, ET_SCD_ABOVE_RANGE, nullptr},
    {"4294967295.5 into unsigned INTEGER", kDouble, "4294967295.5", kUInteger, ET_SCD_ABOVE_RANGE, nullptr},
    {"126.5 into TINYINT", kDouble, "126.5", kTinyInt, ET_SCD_ROUNDED_DOWN, "126"},
    {"-127.5 into TINYINT", kDouble, "-127.5", kTinyInt, ET_SCD_ROUNDED_UP, "-127"},
    {"254.5 into unsigned TINYINT", kDouble, "254.5", kUTinyInt, ET_SCD_ROUNDED_DOWN, "254"},
    {"-32767.5 into SMALLINT", kDouble, "-32767.5", kSmallInt, ET_SCD_ROUNDED_UP, "-32767"},
    {"4294967294.5 into unsigned INTEGER", kDouble, "4294967294.5", kUInteger, ET_SCD_ROUNDED_DOWN,
     "4294967294"},
    {"-1 into unsigned INTEGER", kInteger, "-1", kUInteger, ET_SCD_BELOW_RANGE, nullptr},
    {"4294967295 into INTEGER", kUInteger, "4294967295", kInteger, ET_SCD_ABOVE_RANGE, nullptr},
    {"2147483648 into INTEGER", kBigInt, "2147483648", kInteger, ET_SCD_ABOVE_RANGE, nullptr},
    {"-2147483649 into INTEGER", kBigInt, "-2147483649", kInteger, ET_SCD_BELOW_RANGE, nullptr},
    {"1e19 into BIGINT", kDouble, "1e19", kBigInt, ET_SCD_ABOVE_RANGE, nullptr},
    {"-1e19 into BIGINT", kDouble, "-1e19", kBigInt, ET_SCD_BELOW_RANGE, nullptr},
    {"2.5 into BIGINT", kDouble, "2.5", kBigInt, ET_SCD_ROUNDED_DOWN, "2"},
    {"1e19 into unsigned BIGINT", kDouble, "1e19", kUBigInt, ET_SCD_EXACT, "10000000000000000000"},
    {"2e19 into unsigned BIGINT", kDouble, "2e19", kUBigInt, ET_SCD_ABOVE_RANGE, nullptr},
    {"-1 into unsigned BIGINT", kBigInt, "-1", kUBigInt, ET_SCD_BELOW_RANGE, nullptr},
    {"5 into BIGINT", kTinyInt, "5", kBigInt, ET_SCD_EXACT, "5"},
    // The bounds themselves, and one beyond them, from wider or differently signed types.
    {"-128 into TINYINT", kSmallInt, "-128", kTinyInt, ET_SCD_EXACT, "-128"},
    {"unsigned 200 into TINYINT", kUTinyInt, "200", kTinyInt, ET_SCD_ABOVE_RANGE, nullptr},
    {"-32768 into SMALLINT", kInteger, "-32768", kSmallInt, ET_SCD_EXACT, "-32768"},
    {"-32769 into SMALLINT", kInteger, "-32769", kSmallInt, ET_SCD_BELOW_RANGE, nullptr},
    {"unsigned 65535 into SMALLINT", kUSmallInt, "65535", kSmallInt, ET_SCD_ABOVE_RANGE, nullptr},
    {"REAL 40000 into SMALLINT", kReal, "40000", kSmallInt, ET_SCD_ABOVE_RANGE, nullptr},
    {"-2147483648 into INTEGER", kBigInt, "-2147483648", kInteger, ET_SCD_EXACT, "-2147483648"},
    {"2^63 into BIGINT", kDouble, "9223372036854775808", kBigInt, ET_SCD_ABOVE_RANGE, nullptr},
    {"-2^63 into BIGINT", kDouble, "-9223372036854775808", kBigInt, ET_SCD_EXACT, "-9223372036854775808"},
    {"unsigned 2^63 into BIGINT", kUBigInt, "9223372036854775808", kBigInt, ET_SCD_ABOVE_RANGE, nullptr},
    {"DECIMAL 2^63 - 1 into BIGINT", kDecimal19_0, "9223372036854775807", kBigInt, ET_SCD_EXACT,
     "9223372036854775807"},
    {"DECIMAL 2^63 into BIGINT", kDecimal19_0, "9223372036854775808", kBigInt, ET_SCD_ABOVE_RANGE, nullptr},
    {"DOUBLE 999.995 into DECIMAL(5,2)", kDouble, "999.995", kDecimal5_2, ET_SCD_ROUNDED_DOWN, "999.99"},
    {"DOUBLE 1000 into DECIMAL(5,2)", kDouble, "1000", kDecimal5_2, ET_SCD_ABOVE_RANGE, nullptr},
    // A DOUBLE and a REAL are compared as REAL: the REAL nearest 1.1 is the key.
    {"1.1 into REAL", kDouble, "1.1", kReal, ET_SCD_EXACT, "1.1"},
    {"1.5 into REAL", kDouble, "1.5", kReal, ET_SCD_EXACT, "1.5"},
    {"REAL 2.5 into INTEGER", kReal, "2.5", kInteger, ET_SCD_ROUNDED_DOWN, "2"},
    // Compared as DOUBLE, BIGINT 2^53 + 1 equals the DOUBLE 2^53.
    {"2^53 + 1 into DOUBLE", kBigInt, "9007199254740993", kDouble, ET_SCD_EXACT, "9007199254740992"},
    {"NaN into INTEGER", kDouble, "NaN", kInteger, ET_SCD_NOT_COMPARABLE, nullptr},
    {"NaN into REAL", kDouble, "NaN", kReal, ET_SCD_NOT_COMPARABLE, nullptr},
    {"1.2345 into DECIMAL(5,2)", kDecimal10_4, "1.2345", kDecimal5_2, ET_SCD_ROUNDED_DOWN, "1.23"},
    {"-1.2345 into DECIMAL(5,2)", kDecimal10_4, "-1.2345", kDecimal5_2, ET_SCD_ROUNDED_UP, "-1.23"},
    {"1.2300 into DECIMAL(5,2)", kDecimal10_4, "1.2300", kDecimal5_2, ET_SCD_EXACT, "1.23"},
    {"DECIMAL 2.50 into INTEGER", kDecimal10_2, "2.50", kInteger, ET_SCD_ROUNDED_DOWN, "2"},
    {"DECIMAL -2.50 into INTEGER", kDecimal10_2, "-2.50", kInteger, ET_SCD_ROUNDED_UP, "-2"},
    {"DECIMAL 9876543210 into INTEGER", kDecimal12_2, "9876543210.00", kInteger, ET_SCD_ABOVE_RANGE, nullptr},
    {"NUMERIC 42 into INTEGER", kNumeric5_0, "42", kInteger, ET_SCD_EXACT, "42"},
    {"7 into DECIMAL(5,2)", kInteger, "7", kDecimal5_2, ET_SCD_EXACT, "7.00"},
    {"123456 into DECIMAL(5,2)", kInteger, "123456", kDecimal5_2, ET_SCD_ABOVE_RANGE, nullptr},
    {"-123456 into DECIMAL(5,2)", kInteger, "-123456", kDecimal5_2, ET_SCD_BELOW_RANGE, nullptr},
    {"DOUBLE 2.5 into NUMERIC(5,0)", kDouble, "2.5", kNumeric5_0, ET_SCD_ROUNDED_DOWN, "2"},
    {"DOUBLE -2.5 into NUMERIC(5,0)", kDouble, "-2.5", kNumeric5_0, ET_SCD_ROUNDED_UP, "-2"},
    // Compared as DOUBLE, the column value 0.1 equals the DOUBLE 0.1.
    {"DOUBLE 0.1 into DECIMAL(5,1)", kDouble, "0.1", kDecimal5_1, ET_SCD_EXACT, "0.1"},
    {"NULL into INTEGER", kSmallInt, "NULL", kInteger, ET_SCD_EXACT, nullptr},
    // A character key is as long as the value's text, not the column's declared length.
    {"text longer than a CHAR(3) column", kVarChar6, "abcdef", kChar3, ET_SCD_EXACT, "abcdef"},
    // Where the comparison converts the value into the key's type itself (a text compared with a
    // number, any number compared with a REAL), the converted value is the one it compares: exact
    // however the conversion rounded it ('5.5' equals the INTEGER 5 there), and a value the key's
    // type cannot hold is the comparison's error, never a key below or above every row.
    {"text 5.5 into INTEGER", kVarChar20, "5.5", kInteger, ET_SCD_EXACT, "5"},
    {"text -5.5 into INTEGER", kVarChar20, "-5.5", kInteger, ET_SCD_EXACT, "-5"},
    {"text 127.9 into TINYINT", kVarChar20, "127.9", kTinyInt, ET_SCD_EXACT, "127"},
    {"text 2^53 + 1 into BIGINT", kVarChar20, "9007199254740993", kBigInt, ET_SCD_EXACT, "9007199254740993"},
    {"text 99999999999 into INTEGER", kVarChar20, "99999999999", kInteger, ET_SCD_EXACT, nullptr, "22003"},
    {"text -129 into TINYINT", kVarChar20, "-129", kTinyInt, ET_SCD_EXACT, nullptr, "22003"},
    {"1e300 into REAL", kDouble, "1e300", kReal, ET_SCD_EXACT, nullptr, "22003"},
    {"-1e300 into REAL", kDouble, "-1e300", kReal, ET_SCD_EXACT, nullptr, "22003"},
    {"DECIMAL 2.50 into REAL", kDecimal10_2, "2.50", kReal, ET_SCD_EXACT, "2.5"},
};

// Runs every row through a new converting source and takes one of four ways: the conversion fails
// with a SQLSTATE, the status leaves no key, the key is NULL, or the key has a value to compare.
// The order of the checks matters, as GetData may be asked for a key only after UpdateData has
// succeeded with a status that has one.
TEST(ETSeekConditionDataSourceTest, ConversionsTellHowTheKeyLiesToTheValue)
{
    for (const ConversionCase& c : kConversionCases)
    {
        SCOPED_TRACE(c.m_name);
        ::testing::NiceMock<MockWarningListener> listener;
        // The column describes the type the value arrives in and keyType the type of the index
        // column. Both are handed to the source as plain pointers, so they and the listener are
        // declared before it and are destroyed after it.
        AutoPtr<DSI::DSIResultSetColumn> valueColumn = MakeSpecColumn(c.m_valueType);
        AutoPtr<SqlTypeMetadata> keyType = MakeSpecType(c.m_keyType);
        // The last argument is false, so a NULL value stays a NULL key. With true, a NULL sought
        // on a character key becomes an empty key instead, which a separate test below checks.
        ETConvertingSeekConditionDataSource source(SharedPtr<ETValueExpr>(new TextValue(c.m_value)),
                                                   valueColumn.Get(), keyType.Get(), &listener, false);
        ETSeekConditionDataConversionStatus status = ET_SCD_EXACT;
        // The conversion is done inside UpdateData, so that call raises the error, not a later
        // GetData. For example, the text 99999999999 on an INTEGER key must fail with 22003 and
        // not be reported as ET_SCD_ABOVE_RANGE, while the BIGINT 2147483648 on the same key type
        // is only out of range. Nothing is left to check in such a row after the error.
        if (nullptr != c.m_sqlState)
        {
            EXPECT_EQ(c.m_sqlState,
                      CatchETError([&source, &status]() { source.UpdateData(status); }).m_sqlState);
            continue;
        }
        // A new source has no key yet, so its first UpdateData must compute one and answer true. A
        // failed ASSERT leaves the whole test, so the rows after the failing one are not run.
        ASSERT_TRUE(source.UpdateData(status));
        EXPECT_EQ(c.m_status, status);
        // The status is available both through the argument and from the source itself afterwards;
        // the two must agree.
        EXPECT_EQ(c.m_status, source.GetStatus());
        // Being out of range or not comparable means that there is no key, which differs from
        // having a NULL key: a NULL value is reported as ET_SCD_EXACT and its key can be fetched.
        const bool hasKey = (ET_SCD_BELOW_RANGE != c.m_status) && (ET_SCD_ABOVE_RANGE != c.m_status) &&
                            (ET_SCD_NOT_COMPARABLE != c.m_status);
        if (!hasKey)
        {
            // Asking for a key that does not exist must raise an error and not hand out some
            // leftover segment, so callers have to look at the status first.
            EXPECT_EQ("InvalidOperation", CatchETError([&source]() { source.GetData(); }).m_key);
        }
        else if (nullptr == c.m_key)
        {
            // A status that has a key, together with no expected text, stands for a NULL key.
            // "NULL into INTEGER" is the row that comes here.
            EXPECT_TRUE(source.GetData().IsNull());
        }
        else
        {
            // Checks the key itself, since the status alone does not show which neighbour was
            // chosen. For the DOUBLE 999.995 on DECIMAL(5,2) the key must be 999.99: rounding up
            // would give 1000.00, which needs six digits and does not fit the type.
            EXPECT_TRUE(KeyEquals(source.GetData(), source.GetKeyType(), c.m_key));
        }
    }
}

// Follows one source through three calls of UpdateData, with the value changed after the first and
// the invalidation set after the second. The return value tells whether the key was computed
// again, and the read count proves that the value expression was left alone in between.
TEST(ETSeekConditionDataSourceTest, KeysAreComputedAgainOnlyAfterAnInvalidation)
{
    ::testing::NiceMock<MockWarningListener> listener;
    AutoPtr<DSI::DSIResultSetColumn> valueColumn = MakeSpecColumn(kDouble);
    AutoPtr<SqlTypeMetadata> keyType = MakeSpecType(kInteger);
    // The source is given ownership through the SharedPtr below. The plain pointer is kept to
    // change the value and to count its reads, and may be used only while the source holds the
    // node.
    TextValue* value = new TextValue("2.5");
    ETConvertingSeekConditionDataSource source(SharedPtr<ETValueExpr>(value), valueColumn.Get(),
                                               keyType.Get(), &listener, false);
    ETSeekConditionDataConversionStatus status = ET_SCD_EXACT;
    EXPECT_TRUE(source.UpdateData(status));
    EXPECT_EQ(ET_SCD_ROUNDED_DOWN, status);
    // The new value goes unnoticed on purpose: without an invalidation the source answers false,
    // reports the status kept from 2.5 and does not read again, so the count stays at 1. A caller
    // that changes what the value depends on has to invalidate the source itself.
    value->Set("7");
    EXPECT_FALSE(source.UpdateData(status));
    EXPECT_EQ(ET_SCD_ROUNDED_DOWN, status);
    EXPECT_EQ(1, value->m_reads);
    // Marks the kept key as stale but reads nothing yet; the next UpdateData does the work. It
    // then finds 7, which an INTEGER holds exactly, so the status changes from ET_SCD_ROUNDED_DOWN
    // to ET_SCD_EXACT and the read count becomes 2.
    source.SetInvalidated(true);
    EXPECT_TRUE(source.UpdateData(status));
    EXPECT_EQ(ET_SCD_EXACT, status);
    EXPECT_TRUE(KeyEquals(source.GetData(), source.GetKeyType(), "7"));
    EXPECT_EQ(2, value->m_reads);
}

// A value that already has the key's type, so a single type describes both. The expectation is
// given in bytes for character keys and as a value for numbers.
struct ConversionlessCase
{
    const char* m_name;
    TypeSpec m_type;
    const char* m_value;
    // When set, a NULL character value is sought as an empty key, one that has no bytes but is not
    // NULL. It has no effect on other types: the integer row sets it and still expects a NULL key.
    bool m_isEmptyStringNull;
    ETSeekConditionDataConversionStatus m_status;
    // Expected key bytes; null for a null key.
    const char* m_key;
    // Read together with the expected bytes. No bytes and length 0 mean a NULL key, no bytes and
    // another length mean a key compared by value (the integer, 4 bytes long), and empty bytes
    // with length 0 mean an empty key that is not NULL.
    uint32_t m_keyLength;
};

const ConversionlessCase kConversionlessCases[] = {
    {"integer", kInteger, "42", false, ET_SCD_EXACT, nullptr, 4},
    {"text", kVarChar6, "abc", false, ET_SCD_EXACT, "abc", 3},
    {"text ending in a zero unit loses it", kVarChar6, "ab<zero>", false, ET_SCD_EXACT, "ab", 2},
    {"NULL text", kVarChar6, "NULL", false, ET_SCD_EXACT, nullptr, 0},
    {"NULL text sought as empty", kVarChar6, "NULL", true, ET_SCD_EXACT, "", 0},
    {"NULL integer stays NULL", kInteger, "NULL", true, ET_SCD_EXACT, nullptr, 0},
    {"NaN", kDouble, "NaN", false, ET_SCD_NOT_COMPARABLE, nullptr, 0},
};

// This source does no conversion, so it needs neither a column nor a warning listener, and a value
// either is its own key or, as NaN, cannot be compared. No row may therefore expect a rounded or
// out-of-range status.
TEST(ETSeekConditionDataSourceTest, ValuesOfTheKeyTypeAreTheirOwnKeys)
{
    for (const ConversionlessCase& c : kConversionlessCases)
    {
        SCOPED_TRACE(c.m_name);
        AutoPtr<SqlTypeMetadata> type = MakeSpecType(c.m_type);
        // "<zero>" stands for a terminating zero byte.
        std::string text(c.m_value);
        // The marker is needed because a real zero byte in the table's C string would end the text
        // when the std::string is made from it. The six characters of the marker become one byte,
        // so "ab<zero>" is sought as three bytes, and the key must come back as "ab" with length
        // 2.
        const size_t zero = text.find("<zero>");
        if (std::string::npos != zero)
        {
            text.replace(zero, 6, std::string(1, '\0'));
        }
        ETConversionlessSeekConditionDataSource source(SharedPtr<ETValueExpr>(new TextValue(text)),
                                                       type.Get(), c.m_isEmptyStringNull);
        // Starts with a status that no row expects, so a source that fails to write its status is
        // noticed.
        ETSeekConditionDataConversionStatus status = ET_SCD_ROUNDED_UP;
        ASSERT_TRUE(source.UpdateData(status));
        EXPECT_EQ(c.m_status, status);
        if (ET_SCD_NOT_COMPARABLE == c.m_status)
        {
            EXPECT_EQ("InvalidOperation", CatchETError([&source]() { source.GetData(); }).m_key);
            continue;
        }
        const DSIExtKeySegment& key = source.GetData();
        // Both conditions are needed. The integer row also has no expected bytes but does have a
        // length, and the row sought as empty has length 0 but does have (empty) bytes; neither of
        // them is a NULL key.
        if ((nullptr == c.m_key) && (0 == c.m_keyLength))
        {
            EXPECT_TRUE(key.IsNull());
            continue;
        }
        // Has to stop the test here, because the length and the bytes read below mean something
        // only for a key that is not NULL.
        ASSERT_FALSE(key.IsNull());
        EXPECT_EQ(c.m_keyLength, key.m_length);
        if (nullptr != c.m_key)
        {
            // Both strings are built with an explicit length, so a zero byte inside the key would
            // be compared too and not end the comparison early.
            EXPECT_EQ(std::string(c.m_key, c.m_keyLength),
                      std::string(reinterpret_cast<const char*>(key.m_data), key.m_length));
        }
        else
        {
            // For a number the table gives only the length, and the key is compared as a value of
            // its type, so the expectation does not depend on how the bytes of an integer are
            // ordered in memory.
            EXPECT_TRUE(KeyEquals(key, *type, c.m_value));
        }
    }
}

// The sources check their arguments on construction, before any value is read. Each row spoils one
// argument and leaves the others usable, so the error can come only from the one its name tells.
TEST(ETSeekConditionDataSourceTest, ConstructionRefusesWhatCannotSeek)
{
    ::testing::NiceMock<MockWarningListener> listener;
    AutoPtr<SqlTypeMetadata> integer = MakeSpecType(kInteger);
    AutoPtr<SqlTypeMetadata> text = MakeSpecType(kChar3);
    AutoPtr<DSI::DSIResultSetColumn> integerColumn = MakeSpecColumn(kInteger);
    AutoPtr<SqlTypeMetadata> attached = MakeSpecType(kInteger);
    // Differs from the usable INTEGER type only in its buffer ownership. It is refused as an
    // InvalidOperation and not as an InvalidArgument, which is why the expected error is kept per
    // row.
    attached->SetBufferOwnership(Support::ZOV_BUFFER_ATTACHED);

    struct RefusalCase
    {
        const char* m_name;
        // Constructs a source and drops it at once. The lambdas capture the test's locals by
        // reference, so they may run only inside this test, as the loop below does.
        std::function<void()> m_make;
        // The key of the error that is caught, not an index key.
        const char* m_key;
    };
    const RefusalCase cases[] = {
        {"no value expression",
         [&]() { ETConversionlessSeekConditionDataSource(SharedPtr<ETValueExpr>(), integer.Get(), false); },
         "InvalidArgument"},
        {"no type",
         [&]()
         {
             ETConversionlessSeekConditionDataSource(SharedPtr<ETValueExpr>(new TextValue("1")), nullptr,
                                                     false);
         },
         "InvalidArgument"},
        {"attached buffers",
         [&]()
         {
             ETConversionlessSeekConditionDataSource(SharedPtr<ETValueExpr>(new TextValue("1")),
                                                     attached.Get(), false);
         },
         "InvalidOperation"},
        {"no column",
         [&]()
         {
             ETConvertingSeekConditionDataSource(SharedPtr<ETValueExpr>(new TextValue("1")), nullptr,
                                                 integer.Get(), &listener, false);
         },
         "InvalidArgument"},
        {"no listener",
         [&]()
         {
             ETConvertingSeekConditionDataSource(SharedPtr<ETValueExpr>(new TextValue("1")),
                                                 integerColumn.Get(), integer.Get(), nullptr, false);
         },
         "InvalidArgument"},
        {"a number on a character key",
         [&]()
         {
             // An INTEGER value against a CHAR key. The opposite pairing, a text sought on a
             // number key, is accepted and covered by the conversion table.
             AutoPtr<DSI::DSIResultSetColumn> column = MakeSpecColumn(kInteger);
             AutoPtr<SqlTypeMetadata> key = MakeSpecType(kChar3);
             ETConvertingSeekConditionDataSource(SharedPtr<ETValueExpr>(new TextValue("1")), column.Get(),
                                                 key.Get(), &listener, false);
         },
         "InvalidArgument"},
        {"a key of a user data type",
         [&]()
         {
             AutoPtr<DSI::DSIResultSetColumn> column = MakeSpecColumn(kVarChar6);
             AutoPtr<SqlTypeMetadata> key = MakeSpecType(kChar3);
             // A VARCHAR value on a CHAR(3) key is accepted in the conversion table, so the user
             // data type set here is the only reason for the refusal.
             key->SetUserDataType(7);
             ETConvertingSeekConditionDataSource(SharedPtr<ETValueExpr>(new TextValue("1")), column.Get(),
                                                 key.Get(), &listener, false);
         },
         "InvalidArgument"},
    };
    for (const RefusalCase& c : cases)
    {
        SCOPED_TRACE(c.m_name);
        EXPECT_EQ(c.m_key, CatchETError(c.m_make).m_key);
    }
}

// Covers the converting source; the rows for the conversionless source above check the same flag,
// including an integer key that ignores it.
TEST(ETSeekConditionDataSourceTest, EmptyKeyForNullOnlyOnCharacterKeys)
{
    ::testing::NiceMock<MockWarningListener> listener;
    AutoPtr<DSI::DSIResultSetColumn> valueColumn = MakeSpecColumn(kVarChar6);
    AutoPtr<SqlTypeMetadata> keyType = MakeSpecType(kChar3);
    ETConvertingSeekConditionDataSource source(SharedPtr<ETValueExpr>(new TextValue("NULL")),
                                               valueColumn.Get(), keyType.Get(), &listener, true);
    // Starts different from the expected status, so ET_SCD_EXACT must really have been written by
    // UpdateData.
    ETSeekConditionDataConversionStatus status = ET_SCD_ROUNDED_UP;
    ASSERT_TRUE(source.UpdateData(status));
    EXPECT_EQ(ET_SCD_EXACT, status);
    // Both checks are needed: a NULL key may have length 0 as well, and only the first check tells
    // it from an empty key.
    EXPECT_FALSE(source.GetData().IsNull());
    EXPECT_EQ(0U, source.GetData().m_length);
}

// The same type as kUBigInt.
const TypeSpec kUInteger64 = {SQL_BIGINT, true, 0, 0, 0};
// Holds more digits than a DOUBLE can tell apart: its last value, 999999999999999999.99, becomes
// 1E18 when it is compared as DOUBLE. That is why "<= 1E18" ends at this last key while "> 1E18"
// leaves no key at all.
const TypeSpec kDecimal20_2 = {SQL_DECIMAL, false, 20, 2, 0};
const TypeSpec kFloat = {SQL_FLOAT, false, 0, 0, 0};

// One end of a range. An equality needs two rows, a lower and an upper end, since several keys may
// equal the value once they are converted into the comparison's type.
struct WideningCase
{
    const char* m_name;
    TypeSpec m_valueType;
    const char* m_value;
    TypeSpec m_keyType;
    // Keys are stored in the key type but judged in this one. Some key types have more digits than
    // it: as REAL, the INTEGER keys 16777216 and 16777217 are the same number, so a seek for
    // exactly 16777216 would miss a row that the comparison accepts.
    TypeSpec m_compareType;
    // Tells which way to look for a refused key: below the accepted keys for a lower end, above
    // them for an upper end. For the value 5 with equality accepted, the lower end lies at 4 and
    // the upper end at 6.
    bool m_isLower;
    // The comparison accepts a key equal to the value (>=, <=, =).
    bool m_isInclusive;
    // Has to be read together with the end's direction. ET_SCD_ROUNDED_DOWN on a lower end means a
    // refused key that the range leaves out, but on an upper end it means the key type's last key,
    // which the range includes.
    ETSeekConditionDataConversionStatus m_status;
    // The key's value in the key type; null for no key, a NULL key, or a key only checked to be
    // refused by the comparison.
    const char* m_key;
};

// A lower end's key refused by the comparison is rounded down (the range excludes it), an upper
// end's rounded up; the key type's first (last) key, where no key lies beyond the accepted ones,
// rounded up (down) and included; a lower end above every key (an upper end below) leaves none.
// clang-format off
const WideningCase kWideningCases[] = {
    // BIGINT keys compared as DOUBLE: 2^53 and 2^53 + 1 are the DOUBLE 2^53.
    {"= 2^53, lower", kDouble, "9007199254740992", kBigInt, kDouble, true, true, ET_SCD_ROUNDED_DOWN, "9007199254740991"},
    {"= 2^53, upper", kDouble, "9007199254740992", kBigInt, kDouble, false, true, ET_SCD_ROUNDED_UP, "9007199254740994"},
    {"> 2^53", kDouble, "9007199254740992", kBigInt, kDouble, true, false, ET_SCD_ROUNDED_DOWN, "9007199254740992"},
    {"< 2^53", kDouble, "9007199254740992", kBigInt, kDouble, false, false, ET_SCD_ROUNDED_UP, "9007199254740992"},
    {"DECIMAL 2^53 + 1, lower", kDecimal19_0, "9007199254740993", kBigInt, kDouble, true, true, ET_SCD_ROUNDED_DOWN, "9007199254740991"},
    {">= 5", kDouble, "5", kBigInt, kDouble, true, true, ET_SCD_ROUNDED_DOWN, "4"},
    {"<= 5", kDouble, "5", kBigInt, kDouble, false, true, ET_SCD_ROUNDED_UP, "6"},
    {"<= 4.999999999999999", kDouble, "4.999999999999999", kBigInt, kDouble, false, true, ET_SCD_ROUNDED_UP, "5"},
    {"> -5.5", kDouble, "-5.5", kBigInt, kDouble, true, false, ET_SCD_ROUNDED_DOWN, "-6"},
    // 2^63 - 512 up to 2^63 - 1 are the DOUBLE 2^63, which no BIGINT holds.
    {">= 2^63", kDouble, "9223372036854775808", kBigInt, kDouble, true, true, ET_SCD_ROUNDED_DOWN, "9223372036854774784"},
    {"<= 2^63", kDouble, "9223372036854775808", kBigInt, kDouble, false, true, ET_SCD_ROUNDED_DOWN, "9223372036854775807"},
    {"> 2^63", kDouble, "9223372036854775808", kBigInt, kDouble, true, false, ET_SCD_ABOVE_RANGE, nullptr},
    {"< -2^63", kDouble, "-9223372036854775808", kBigInt, kDouble, false, false, ET_SCD_BELOW_RANGE, nullptr},
    {">= -2^63", kDouble, "-9223372036854775808", kBigInt, kDouble, true, true, ET_SCD_ROUNDED_UP, "-9223372036854775808"},
    {">= 1e300", kDouble, "1e300", kBigInt, kDouble, true, true, ET_SCD_ABOVE_RANGE, nullptr},
    {">= -1e300", kDouble, "-1e300", kBigInt, kDouble, true, true, ET_SCD_ROUNDED_UP, "-9223372036854775808"},
    {"< infinity", kDouble, "Inf", kBigInt, kDouble, false, false, ET_SCD_ROUNDED_DOWN, "9223372036854775807"},
    {">= -infinity", kDouble, "-Inf", kBigInt, kDouble, true, true, ET_SCD_ROUNDED_UP, "-9223372036854775808"},
    {">= infinity", kDouble, "Inf", kBigInt, kDouble, true, true, ET_SCD_ABOVE_RANGE, nullptr},
    {"NaN", kDouble, "NaN", kBigInt, kDouble, true, true, ET_SCD_NOT_COMPARABLE, nullptr},
    {"NULL", kDouble, "NULL", kBigInt, kDouble, false, true, ET_SCD_EXACT, nullptr},
    {"unsigned, >= 2^64", kDouble, "18446744073709551615", kUInteger64, kFloat, true, true, ET_SCD_ROUNDED_DOWN, "18446744073709549568"},
    {"unsigned, <= 2^64", kDouble, "18446744073709551615", kUInteger64, kFloat, false, true, ET_SCD_ROUNDED_DOWN, "18446744073709551615"},
    {"unsigned, < 0", kDouble, "0", kUInteger64, kDouble, false, false, ET_SCD_BELOW_RANGE, nullptr},
    // INTEGER keys compared as REAL: 16777216 and 16777217 are one REAL, 2147483584 up to
    // 2147483647 the REAL 2^31.
    {"= 2^24, lower", kReal, "16777216", kInteger, kReal, true, true, ET_SCD_ROUNDED_DOWN, "16777215"},
    {"= 2^24, upper", kReal, "16777216", kInteger, kReal, false, true, ET_SCD_ROUNDED_UP, "16777218"},
    {">= 2^31", kReal, "2147483648", kInteger, kReal, true, true, ET_SCD_ROUNDED_DOWN, "2147483520"},
    {"<= 2^31", kReal, "2147483648", kInteger, kReal, false, true, ET_SCD_ROUNDED_DOWN, "2147483647"},
    {"DOUBLE beyond every REAL", kDouble, "1e300", kInteger, kReal, true, true, ET_SCD_ROUNDED_UP, "-2147483648"},
    // DECIMAL(20,2) keys compared as DOUBLE: keys on the right side of the value, whatever
    // the conversion of the value into DECIMAL rounds to.
    {">= 12345678901234568", kDouble, "12345678901234568", kDecimal20_2, kDouble, true, true, ET_SCD_ROUNDED_DOWN, nullptr},
    {"<= 12345678901234568", kDouble, "12345678901234568", kDecimal20_2, kDouble, false, true, ET_SCD_ROUNDED_UP, nullptr},
    {">= 1E18", kDouble, "1e18", kDecimal20_2, kDouble, true, true, ET_SCD_ROUNDED_DOWN, nullptr},
    {"<= 1E18", kDouble, "1e18", kDecimal20_2, kDouble, false, true, ET_SCD_ROUNDED_DOWN, "999999999999999999.99"},
    {"> 1E18", kDouble, "1e18", kDecimal20_2, kDouble, true, false, ET_SCD_ABOVE_RANGE, nullptr},
    {">= 0.1", kDouble, "0.1", kDecimal20_2, kDouble, true, true, ET_SCD_ROUNDED_DOWN, nullptr},
    // DOUBLE keys compared as REAL: the REALs next to 0.1 bound the DOUBLEs that are its REAL.
    {"= REAL 0.1, lower", kReal, "0.1", kDouble, kReal, true, true, ET_SCD_ROUNDED_DOWN, "0.0999999940395355224609375"},
    {"= REAL 0.1, upper", kReal, "0.1", kDouble, kReal, false, true, ET_SCD_ROUNDED_UP, "0.10000000894069671630859375"},
    {">= REAL infinity", kReal, "Inf", kDouble, kReal, true, true, ET_SCD_ROUNDED_DOWN, "3.4028234663852886e38"},
    {"<= REAL -infinity", kReal, "-Inf", kDouble, kReal, false, true, ET_SCD_ROUNDED_UP, "-3.4028234663852886e38"},
};
// clang-format on

// The value of a key in the comparison's type, as a double.
double WideningCompared(const DSIExtKeySegment& in_key, const TypeSpec& in_keyType,
                        const TypeSpec& in_compareType)
{
    // Rebuilds the key as typed data and sends it through the SQL converter, so the test judges a
    // key after a real conversion into the comparison's type and not by C++ arithmetic on its
    // bytes.
    AutoPtr<SqlTypeMetadata> keyType = MakeSpecType(in_keyType);
    AutoPtr<SqlTypeMetadata> compareType = MakeSpecType(in_compareType);
    AutoPtr<SqlData> key = Support::SqlDataFactory::GetInstance().CreateNewSqlData(keyType.Get());
    AutoPtr<SqlData> compared = Support::SqlDataFactory::GetInstance().CreateNewSqlData(compareType.Get());
    // Both data are marked as not NULL before they are used, so the outcome does not depend on the
    // state in which the factory creates them.
    key->SetNull(false);
    // The segment must not be NULL, and its bytes must be in the buffer layout of the key type,
    // because they are copied as they are. The caller asserts the first before it calls.
    std::memcpy(key->GetBuffer(), in_key.m_data, in_key.m_length);
    compared->SetNull(false);
    AutoPtr<Support::ISqlToSqlConverter> converter =
        Support::SqlConverterFactory::GetInstance().CreateNewSqlToSqlConverter(*key, *compared, nullptr);
    // A null result stands for a conversion that had nothing to report. EXPECT only records a
    // failure, so the function still goes on and returns a value.
    EXPECT_TRUE(converter->Convert(*key, *compared).IsNull());
    // A REAL buffer holds a 4-byte float, which a double represents without loss. The other
    // comparison types in the table, DOUBLE and FLOAT, are read as 8-byte doubles, so a new
    // comparison type with another layout would need its own branch.
    if (SQL_REAL == in_compareType.m_sqlType)
    {
        float value = 0;
        std::memcpy(&value, compared->GetBuffer(), sizeof(value));
        return value;
    }
    double value = 0;
    std::memcpy(&value, compared->GetBuffer(), sizeof(value));
    return value;
}

// A refused key need not be the one nearest to the accepted keys. For >= 2^63 the expected key is
// 2^63 - 1024, the DOUBLE just before 2^63, although some larger BIGINT keys are refused as well.
// Such an end may let in a few keys that the comparison then rejects, but it must not leave out
// one that it accepts.
TEST(ETSeekConditionDataSourceTest, WidenedEndsLieAtKeysTheComparisonRefuses)
{
    for (const WideningCase& c : kWideningCases)
    {
        SCOPED_TRACE(c.m_name);
        ::testing::NiceMock<MockWarningListener> listener;
        AutoPtr<DSI::DSIResultSetColumn> valueColumn = MakeSpecColumn(c.m_valueType);
        AutoPtr<SqlTypeMetadata> keyType = MakeSpecType(c.m_keyType);
        AutoPtr<SqlTypeMetadata> compareType = MakeSpecType(c.m_compareType);
        ETWideningSeekConditionDataSource source(SharedPtr<ETValueExpr>(new TextValue(c.m_value)),
                                                 valueColumn.Get(), keyType.Get(), compareType.Get(),
                                                 c.m_isLower, c.m_isInclusive, &listener);
        ETSeekConditionDataConversionStatus status = ET_SCD_EXACT;
        ASSERT_TRUE(source.UpdateData(status));
        EXPECT_EQ(c.m_status, status);
        if ((ET_SCD_BELOW_RANGE == c.m_status) || (ET_SCD_ABOVE_RANGE == c.m_status) ||
            (ET_SCD_NOT_COMPARABLE == c.m_status))
        {
            EXPECT_EQ("InvalidOperation", CatchETError([&source]() { source.GetData(); }).m_key);
            continue;
        }
        // In this table only a NULL value gives ET_SCD_EXACT: an end for any other value lies
        // beside the accepted keys or at the first or last key of the type, so it is reported as
        // rounded.
        if (ET_SCD_EXACT == c.m_status)
        {
            EXPECT_TRUE(source.GetData().IsNull());
            continue;
        }
        ASSERT_FALSE(source.GetData().IsNull());
        // Rows without an expected key, such as >= 0.1 on DECIMAL(20,2), leave the choice of the
        // key open and rely on the comparison check below.
        if (nullptr != c.m_key)
        {
            EXPECT_TRUE(KeyEquals(source.GetData(), *keyType, c.m_key));
        }
        // A key found beyond the accepted ones is refused by the comparison.
        const bool isFound = (c.m_isLower ? ET_SCD_ROUNDED_DOWN : ET_SCD_ROUNDED_UP) == c.m_status;
        // A lower end rounded up, or an upper end rounded down, is the key type's first or last
        // key and belongs to the range, so it must not be tested for refusal. The rows with an
        // infinite value are left to the comparison with their expected key above.
        if (isFound && ("Inf" != std::string(c.m_value)) && ("-Inf" != std::string(c.m_value)))
        {
            // Brings the value into the comparison's type too: as REAL, 0.1 is about 0.1000000015,
            // and the key has to be held against that number. The REAL row with 1e300, which is
            // beyond a float's range, does not get here, because its lower end is rounded up to
            // the first key.
            const double value = (SQL_REAL == c.m_compareType.m_sqlType)
                                     ? static_cast<double>(static_cast<float>(std::stod(c.m_value)))
                                     : std::stod(c.m_value);
            const double key = WideningCompared(source.GetData(), c.m_keyType, c.m_compareType);
            if (c.m_isLower)
            {
                // The key has to fail the row's own operator. For >= 5 the key 4 passes as 4 < 5;
                // for > 2^53 the key 2^53 may equal the value, since the operator already refuses
                // equality.
                EXPECT_TRUE(c.m_isInclusive ? (key < value) : (key <= value)) << key << " against " << value;
            }
            else
            {
                // The mirror image for an upper end. For = 2^24 compared as REAL, the key 16777218
                // passes because it is greater than 16777216, while 16777217 would fail, as it
                // converts to 16777216 itself.
                EXPECT_TRUE(c.m_isInclusive ? (key > value) : (key >= value)) << key << " against " << value;
            }
        }
    }
}

// Checks the constructor's arguments alone, so the value, the direction and the inclusion are the
// same in every row. All refusals here are InvalidArgument, so the rows need no field for the
// expected error.
TEST(ETSeekConditionDataSourceTest, WideningRefusesWhatCannotSeek)
{
    ::testing::NiceMock<MockWarningListener> listener;
    AutoPtr<DSI::DSIResultSetColumn> column = MakeSpecColumn(kDouble);
    AutoPtr<SqlTypeMetadata> bigint = MakeSpecType(kBigInt);
    AutoPtr<SqlTypeMetadata> dbl = MakeSpecType(kDouble);
    AutoPtr<SqlTypeMetadata> text = MakeSpecType(kVarChar6);
    // Holds the arguments themselves instead of a lambda for each row; a null pointer stands for
    // the missing one. The objects belong to the test and have to outlive the loop.
    struct Refusal
    {
        const char* m_name;
        DSI::IColumn* m_column;
        SqlTypeMetadata* m_key;
        SqlTypeMetadata* m_compare;
        Support::IWarningListener* m_listener;
    };
    // The last two rows pass real types that do not suit this source: a character key, and BIGINT
    // as the comparison type, although BIGINT is accepted as a key type.
    const Refusal refusals[] = {
        {"no column", nullptr, bigint.Get(), dbl.Get(), &listener},
        {"no key type", column.Get(), nullptr, dbl.Get(), &listener},
        {"no comparison type", column.Get(), bigint.Get(), nullptr, &listener},
        {"no listener", column.Get(), bigint.Get(), dbl.Get(), nullptr},
        {"a text key", column.Get(), text.Get(), dbl.Get(), &listener},
        {"an exact comparison type", column.Get(), bigint.Get(), bigint.Get(), &listener},
    };
    for (const Refusal& r : refusals)
    {
        SCOPED_TRACE(r.m_name);
        EXPECT_EQ("InvalidArgument", CatchETError(
                                         [&]()
                                         {
                                             ETWideningSeekConditionDataSource(
                                                 SharedPtr<ETValueExpr>(new TextValue("1")), r.m_column,
                                                 r.m_key, r.m_compare, true, true, r.m_listener);
                                         })
                                         .m_key);
    }
}

} // namespace

} // namespace ETSeekConditionTest
} // namespace Tests
} // namespace Varav
