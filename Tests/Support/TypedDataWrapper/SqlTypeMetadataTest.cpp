/*
 * Checks SQL type metadata against tables of expected values: what a freshly made object reports,
 * what its setters accept, and what survives when it is reset to another type. Objects come from
 * the factory through the fixture's Make, and the tests then change them with their own setters or
 * with the factory's SetTypeDefaults. The database encodings and the installed factory are
 * process-wide state, so the encodings are restored after each test and the one test that installs
 * a factory removes it again. Table-driven tests put the row's code in a trace, so a failure names
 * its row.
 */
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

#include "Support/BadPrecisionException.h"
#include "Support/BadScaleException.h"
#include "Support/SingletonWrapperT.h"
#include "Support/SupportException.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"

#include "Common/TypeKindTestUtils.h"

#include <gtest/gtest.h>
#include <sqlext.h>

using namespace Varav::Support;
using namespace Varav::Tests;

namespace
{

// One row of expected defaults. Rows are filled by position, so a field added, removed or moved
// here needs the same change in each row of kDefaults and in INTERVAL_CASE. Many neighbours share
// a type, so a slip can still compile and show up only as wrong expectations.
struct DefaultsCase
{
    int16_t code;
    // The sign asked for when the metadata is made. It is true only in the second row of each
    // integer code, where it selects another type: SQL_INTEGER gives ZOV_SQL_SINTEGER without it
    // and ZOV_SQL_UINTEGER with it.
    bool askUnsigned;
    ZOVType type;
    const wchar_t* typeName;
    // Differs from typeName only for the integer types, where it carries the sign: both
    // SQL_INTEGER rows have the type name INTEGER, but the local names are SINTEGER and UINTEGER.
    const wchar_t* localTypeName;
    // The size reported for a length argument of 0. Character and binary types take their size
    // from that argument, so their rows hold 0.
    uint32_t columnSize;
    uint32_t displaySize;
    // Not always the size of a binary value: INTEGER expects 4, but BIGINT expects 20 for either
    // sign. For NUMERIC and DECIMAL it is the precision plus 2, so 38 gives 40.
    uint32_t octetLength;
    // Counted in the base that radix gives. FLOAT has 53 with radix 2, which is 53 binary digits,
    // beside a column size of 15 decimal digits. For timestamps and for intervals that end in
    // seconds it is the number of fraction digits, 6 by default.
    int16_t precision;
    // For intervals this is the number of digits of the leading field, 2 by default. It need not
    // match the precision: unsigned BIGINT expects 19 here and a precision of 20.
    uint32_t length;
    int32_t radix;
    const wchar_t* createParams;
    const wchar_t* prefix;
    const wchar_t* suffix;
    // Also true for types that have no sign at all, such as character, binary, date/time and
    // interval types. Only the signed integers and the exact and approximate numerics expect
    // false.
    bool isUnsigned;
    unsigned flags;
    // True where the requested buffer ownership is kept, which is the character and binary rows.
    // The other types must report ZOV_BUFFER_OWNED whatever was asked for.
    bool keepsOwnership;
    // Equal to code except for date/time and interval types. Those report the group, SQL_DATETIME
    // or SQL_INTERVAL, and intervalCode then tells the members of the group apart.
    int16_t verboseType;
    int16_t intervalCode;
    // Cannot be derived from the precision value: CHAR has precision 1 and expects false, while
    // TYPE_TIME has precision 0 and expects true.
    bool hasPrecision;
};

// SQL_DATE and SQL_TYPE_DATE lead to the same type but keep their own code and name, as do the
// time and timestamp pairs. INTERVAL_CASE builds the code, type, names and interval code of a row
// from one word, and adds 1 to the column size for the sign. A column size is 2 leading digits, 3
// for each later field with its separator, and 7 for a point and six fraction digits.
// DAY_TO_SECOND is therefore 2 + 9 + 7 = 18, and its display size is 19.
const DefaultsCase kDefaults[] = {
    {SQL_CHAR, false, ZOV_SQL_CHAR, L"CHAR", L"CHAR", 0, 0, 0, 1, 1, 0, L"length", L"'", L"'", true, IS_CHAR, true,
     SQL_CHAR, 0, false},
    {SQL_VARCHAR, false, ZOV_SQL_VARCHAR, L"VARCHAR", L"VARCHAR", 0, 0, 0, 1, 1, 0, L"length", L"'", L"'", true,
     IS_CHAR, true, SQL_VARCHAR, 0, false},
    {SQL_LONGVARCHAR, false, ZOV_SQL_LONGVARCHAR, L"LONGVARCHAR", L"LONGVARCHAR", 0, 0, 0, 1, 1, 0, L"length",
     L"'", L"'", true, IS_CHAR | IS_LOB, true, SQL_LONGVARCHAR, 0, false},
    {SQL_WCHAR, false, ZOV_SQL_WCHAR, L"WCHAR", L"WCHAR", 0, 0, 0, 0, 0, 0, L"max length", L"'", L"'", true, IS_WIDE,
     true, SQL_WCHAR, 0, false},
    {SQL_WVARCHAR, false, ZOV_SQL_WVARCHAR, L"WVARCHAR", L"WVARCHAR", 0, 0, 0, 0, 0, 0, L"length", L"'", L"'",
     true, IS_WIDE, true, SQL_WVARCHAR, 0, false},
    {SQL_WLONGVARCHAR, false, ZOV_SQL_WLONGVARCHAR, L"WLONGVARCHAR", L"WLONGVARCHAR", 0, 0, 0, 0, 0, 0, L"length",
     L"'", L"'", true, IS_WIDE | IS_LOB, true, SQL_WLONGVARCHAR, 0, false},
    {SQL_BIT, false, ZOV_SQL_BIT, L"BIT", L"BIT", 1, 1, 1, 1, 1, 0, L"", L"", L"", true, 0, false, SQL_BIT, 0,
     false},
    {SQL_BINARY, false, ZOV_SQL_BINARY, L"BINARY", L"BINARY", 0, 0, 0, 1, 1, 0, L"length", L"0x", L"", true,
     IS_BINARY, true, SQL_BINARY, 0, false},
    {SQL_VARBINARY, false, ZOV_SQL_VARBINARY, L"VARBINARY", L"VARBINARY", 0, 0, 0, 1, 1, 0, L"length", L"0x", L"",
     true, IS_BINARY, true, SQL_VARBINARY, 0, false},
    {SQL_LONGVARBINARY, false, ZOV_SQL_LONGVARBINARY, L"LONGVARBINARY", L"LONGVARBINARY", 0, 0, 0, 1, 1, 0,
     L"length", L"0x", L"", true, IS_BINARY | IS_LOB, true, SQL_LONGVARBINARY, 0, false},
    {SQL_NUMERIC, false, ZOV_SQL_NUMERIC, L"NUMERIC", L"NUMERIC", 38, 40, 40, 38, 38, 10, L"precision,scale", L"",
     L"", false, IS_EXACT, false, SQL_NUMERIC, 0, true},
    {SQL_DECIMAL, false, ZOV_SQL_DECIMAL, L"DECIMAL", L"DECIMAL", 38, 40, 40, 38, 38, 10, L"precision,scale", L"",
     L"", false, IS_EXACT, false, SQL_DECIMAL, 0, true},
    {SQL_TINYINT, false, ZOV_SQL_STINYINT, L"TINYINT", L"STINYINT", 3, 4, 1, 3, 3, 10, L"", L"", L"", false,
     IS_INTEGER, false, SQL_TINYINT, 0, false},
    {SQL_TINYINT, true, ZOV_SQL_UTINYINT, L"TINYINT", L"UTINYINT", 3, 3, 1, 3, 3, 10, L"", L"", L"", true, IS_INTEGER,
     false, SQL_TINYINT, 0, false},
    {SQL_SMALLINT, false, ZOV_SQL_SSMALLINT, L"SMALLINT", L"SSMALLINT", 5, 6, 2, 5, 5, 10, L"", L"", L"", false,
     IS_INTEGER, false, SQL_SMALLINT, 0, false},
    {SQL_SMALLINT, true, ZOV_SQL_USMALLINT, L"SMALLINT", L"USMALLINT", 5, 5, 2, 5, 5, 10, L"", L"", L"", true,
     IS_INTEGER, false, SQL_SMALLINT, 0, false},
    {SQL_INTEGER, false, ZOV_SQL_SINTEGER, L"INTEGER", L"SINTEGER", 10, 11, 4, 10, 10, 10, L"", L"", L"", false,
     IS_INTEGER, false, SQL_INTEGER, 0, false},
    {SQL_INTEGER, true, ZOV_SQL_UINTEGER, L"INTEGER", L"UINTEGER", 10, 10, 4, 10, 10, 10, L"", L"", L"", true,
     IS_INTEGER, false, SQL_INTEGER, 0, false},
    {SQL_BIGINT, false, ZOV_SQL_SBIGINT, L"BIGINT", L"SBIGINT", 19, 20, 20, 19, 19, 10, L"", L"", L"", false,
     IS_INTEGER, false, SQL_BIGINT, 0, false},
    {SQL_BIGINT, true, ZOV_SQL_UBIGINT, L"BIGINT", L"UBIGINT", 20, 20, 20, 20, 19, 10, L"", L"", L"", true,
     IS_INTEGER, false, SQL_BIGINT, 0, false},
    {SQL_REAL, false, ZOV_SQL_REAL, L"REAL", L"REAL", 7, 14, 4, 24, 14, 2, L"", L"", L"", false, IS_APPROX, false,
     SQL_REAL, 0, true},
    {SQL_FLOAT, false, ZOV_SQL_FLOAT, L"FLOAT", L"FLOAT", 15, 24, 8, 53, 24, 2, L"", L"", L"", false, IS_APPROX,
     false, SQL_FLOAT, 0, true},
    {SQL_DOUBLE, false, ZOV_SQL_DOUBLE, L"DOUBLE", L"DOUBLE", 15, 24, 8, 53, 24, 2, L"", L"", L"", false, IS_APPROX,
     false, SQL_DOUBLE, 0, true},
    {SQL_TYPE_DATE, false, ZOV_SQL_TYPE_DATE, L"TYPE_DATE", L"TYPE_DATE", 10, 10, 6, 0, 10, 0, L"", L"'", L"'",
     true, IS_DATETIME, false, SQL_DATETIME, SQL_CODE_DATE, false},
    {SQL_DATE, false, ZOV_SQL_TYPE_DATE, L"DATE", L"DATE", 10, 10, 6, 0, 10, 0, L"", L"'", L"'", true, IS_DATETIME,
     false, SQL_DATETIME, SQL_CODE_DATE, false},
    {SQL_TYPE_TIME, false, ZOV_SQL_TYPE_TIME, L"TYPE_TIME", L"TYPE_TIME", 8, 8, 6, 0, 8, 0, L"", L"'", L"'", true,
     IS_DATETIME | IS_TIME, false, SQL_DATETIME, SQL_CODE_TIME, true},
    {SQL_TIME, false, ZOV_SQL_TYPE_TIME, L"TIME", L"TIME", 8, 8, 6, 0, 8, 0, L"", L"'", L"'", true,
     IS_DATETIME | IS_TIME, false, SQL_DATETIME, SQL_CODE_TIME, true},
    {SQL_TYPE_TIMESTAMP, false, ZOV_SQL_TYPE_TIMESTAMP, L"TYPE_TIMESTAMP", L"TYPE_TIMESTAMP", 26, 26, 16, 6, 26, 0,
     L"", L"'", L"'", true, IS_DATETIME | IS_TIME, false, SQL_DATETIME, SQL_CODE_TIMESTAMP, true},
    {SQL_TIMESTAMP, false, ZOV_SQL_TYPE_TIMESTAMP, L"TIMESTAMP", L"TIMESTAMP", 26, 26, 16, 6, 26, 0, L"", L"'",
     L"'", true, IS_DATETIME | IS_TIME, false, SQL_DATETIME, SQL_CODE_TIMESTAMP, true},
    {SQL_GUID, false, ZOV_SQL_GUID, L"GUID", L"GUID", 36, 36, 16, 16, 36, 0, L"", L"", L"", true, 0, false,
     SQL_GUID, 0, false},
    {0, false, ZOV_SQL_NOTYPE, L"", L"", 0, 0, 0, 1, 1, 0, L"", L"", L"", true, 0, false, 0, 0, false},
#define INTERVAL_CASE(kind, precision, column)                                                           \
    {SQL_INTERVAL_##kind, false, ZOV_SQL_INTERVAL_##kind, L"INTERVAL_" #kind, L"INTERVAL_" #kind, column,       \
     column + 1, 34, precision, 2, 0, L"precision", L"", L"", true, IS_INTERVAL, false, SQL_INTERVAL,                  \
     SQL_CODE_##kind, true},
    INTERVAL_CASE(YEAR, 0, 2) INTERVAL_CASE(MONTH, 0, 2) INTERVAL_CASE(DAY, 0, 2) INTERVAL_CASE(HOUR, 0, 2)
    INTERVAL_CASE(MINUTE, 0, 2) INTERVAL_CASE(SECOND, 6, 9) INTERVAL_CASE(YEAR_TO_MONTH, 0, 5)
    INTERVAL_CASE(DAY_TO_HOUR, 0, 5) INTERVAL_CASE(DAY_TO_MINUTE, 0, 8) INTERVAL_CASE(DAY_TO_SECOND, 6, 18)
    INTERVAL_CASE(HOUR_TO_MINUTE, 0, 5) INTERVAL_CASE(HOUR_TO_SECOND, 6, 15) INTERVAL_CASE(MINUTE_TO_SECOND, 6, 12)
#undef INTERVAL_CASE
};

// Pins the process-wide database encodings, which character metadata takes when it is made.
class SqlTypeMetadataTest : public ::testing::Test
{
protected:
    // Saves the old encodings before overwriting them. The two pinned values differ, so a test can
    // tell whether metadata took the narrow or the wide one.
    void SetUp() override
    {
        m_savedChar = varav_wstring::s_databaseCharEncoding;
        m_savedWChar = varav_wstring::s_databaseWCharEncoding;
        varav_wstring::s_databaseCharEncoding = ENC_LATIN1;
        varav_wstring::s_databaseWCharEncoding = ENC_UTF16_LE;
    }
    // GoogleTest runs this after a failed assertion in the test body too, so the pinned encodings
    // do not leak into other tests of the process.
    void TearDown() override
    {
        varav_wstring::s_databaseCharEncoding = m_savedChar;
        varav_wstring::s_databaseWCharEncoding = m_savedWChar;
    }

    // The caller owns the result. Ownership defaults to ZOV_BUFFER_OWNED, which is also what types
    // that ignore the request report, so a test of kept ownership has to pass ZOV_BUFFER_ATTACHED.
    static AutoPtr<SqlTypeMetadata> Make(int16_t in_code, bool in_isUnsigned = false,
                                         ZOVBufferOwnership in_ownership = ZOV_BUFFER_OWNED)
    {
        return SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(in_code, in_isUnsigned, in_ownership);
    }

    // The starting values only keep the members from being indeterminate, as SetUp replaces them
    // before a test body runs.
    EncodingType m_savedChar = ENC_UTF8;
    EncodingType m_savedWChar = ENC_UTF8;
};

} // namespace

TEST_F(SqlTypeMetadataTest, DefaultsOfEveryStandardType)
{
    for (const DefaultsCase& c : kDefaults)
    {
        SCOPED_TRACE(testing::Message() << "code " << c.code << (c.askUnsigned ? " unsigned" : ""));
        // Asks for attached buffers in each row, because a request for owned ones could not show
        // which types drop the request.
        AutoPtr<SqlTypeMetadata> m(Make(c.code, c.askUnsigned, ZOV_BUFFER_ATTACHED));
        EXPECT_EQ(c.type, m->GetZOVType());
        EXPECT_EQ(c.code, m->GetSqlType());
        EXPECT_EQ(varav_wstring(c.typeName), m->GetTypeName());
        EXPECT_EQ(varav_wstring(c.localTypeName), m->GetLocalTypeName());
        EXPECT_EQ(c.columnSize, m->GetColumnSize(0));
        EXPECT_EQ(c.displaySize, m->GetDisplaySize(0));
        EXPECT_EQ(c.octetLength, m->GetOctetLength());
        EXPECT_EQ(c.precision, m->GetPrecision());
        // The scale has no column in the table, since it starts at 0 for each type, the exact
        // numerics included.
        EXPECT_EQ(0, m->GetScale());
        EXPECT_EQ(c.length, m->GetLengthOrIntervalPrecision());
        EXPECT_EQ(c.radix, m->GetNumPrecRadix());
        EXPECT_EQ(varav_wstring(c.createParams), m->GetCreateParams());
        EXPECT_EQ(varav_wstring(c.prefix), m->GetLiteralPrefix());
        EXPECT_EQ(varav_wstring(c.suffix), m->GetLiteralSuffix());
        EXPECT_EQ(c.isUnsigned, m->IsUnsigned());
        ExpectTypeKinds(*m, c.flags);
        EXPECT_EQ(0 != (c.flags & IS_WIDE), m->IsWideType());
        // The narrow encoding is expected of all types that are not wide, numbers and dates
        // included, not just of the character types.
        EXPECT_EQ((0 != (c.flags & IS_WIDE)) ? ENC_UTF16_LE : ENC_LATIN1, m->GetEncoding());
        EXPECT_EQ(c.keepsOwnership ? ZOV_BUFFER_ATTACHED : ZOV_BUFFER_OWNED, m->GetBufferOwnership());
        EXPECT_EQ(c.verboseType, m->GetVerboseType());
        EXPECT_EQ(c.intervalCode, m->GetIntervalCode());
        EXPECT_EQ(c.hasPrecision, m->HasPrecision());
        EXPECT_FALSE(m->IsFixedPrecScale());
        EXPECT_EQ(0, m->GetUserDataType());
        EXPECT_EQ(1, m->GetDataTypeVersion());
        // The defaults have to be valid as they stand, before a caller has set a precision or a
        // scale.
        EXPECT_NO_THROW(m->CheckValidity());
    }
}

// An unsupported code must raise an error that carries both a type name and the code as text, not
// fall back to some default type.
TEST_F(SqlTypeMetadataTest, CodesWithoutDefaultsAreRefused)
{
    struct Case
    {
        int16_t code;
        const wchar_t* name;
        const wchar_t* codeText;
    };
    // The first four codes lie one step beyond a supported one: 13 follows SQL_VARCHAR (12), 94
    // follows SQL_TYPE_TIMESTAMP (93), -12 follows SQL_GUID (-11), and 114 follows
    // SQL_INTERVAL_MINUTE_TO_SECOND (113). A range check that is off by one would therefore be
    // caught here.
    const Case kCases[] = {{13, L"UNKNOWN", L"13"}, {94, L"UNKNOWN", L"94"}, {-12, L"UNKNOWN", L"-12"},
                           {114, L"UNKNOWN", L"114"}, {-28, L"UNKNOWN", L"-28"}};
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.code);
        try
        {
            Make(c.code);
            // Records the failure without leaving the test, so the remaining codes are still
            // tried.
            ADD_FAILURE() << "no exception";
        }
        catch (const SupportException& e)
        {
            EXPECT_EQ(varav_wstring(L"SQLTypeNotSupported"), e.GetMessageKeyOrText());
            EXPECT_EQ(DIAG_GENERAL_ERROR, e.GetStateKey());
            // Has to be an ASSERT, because the next lines index the parameters and would read past
            // the end of a shorter list.
            ASSERT_EQ(2u, e.GetMessageParams().size());
            EXPECT_EQ(varav_wstring(c.name), e.GetMessageParams()[0]);
            EXPECT_EQ(varav_wstring(c.codeText), e.GetMessageParams()[1]);
        }
    }

    // A failed reset leaves the metadata as it was.
    AutoPtr<SqlTypeMetadata> m(Make(SQL_INTEGER));
    EXPECT_THROW(SqlTypeMetadataFactory::GetInstance().SetTypeDefaults(13, *m), SupportException);
    EXPECT_EQ(ZOV_SQL_SINTEGER, m->GetZOVType());
    EXPECT_EQ(SQL_INTEGER, m->GetSqlType());
}

// Changing the sign of an integer swaps its type for the one of the other sign and refreshes the
// sizes and the local name. INTEGER loses the sign position, so its display size goes from 11 to
// 10, and it must get it back when the sign is turned on again.
TEST_F(SqlTypeMetadataTest, SignChangesOnlyWhenTheValueDiffers)
{
    AutoPtr<SqlTypeMetadata> m(Make(SQL_INTEGER));
    m->SetIsUnsigned(false);
    EXPECT_EQ(ZOV_SQL_SINTEGER, m->GetZOVType());

    m->SetIsUnsigned(true);
    EXPECT_EQ(ZOV_SQL_UINTEGER, m->GetZOVType());
    EXPECT_EQ(10u, m->GetDisplaySize(0));
    EXPECT_EQ(varav_wstring(L"UINTEGER"), m->GetLocalTypeName());

    m->SetIsUnsigned(false);
    EXPECT_EQ(ZOV_SQL_SINTEGER, m->GetZOVType());
    EXPECT_EQ(11u, m->GetDisplaySize(0));
    EXPECT_EQ(varav_wstring(L"SINTEGER"), m->GetLocalTypeName());

    // BIGINT is the integer type here whose digit count depends on the sign: the largest signed
    // value has 19 digits, the largest unsigned one 20. Column size and precision follow that,
    // while the length stays at 19.
    AutoPtr<SqlTypeMetadata> bigint(Make(SQL_BIGINT));
    bigint->SetIsUnsigned(true);
    EXPECT_EQ(ZOV_SQL_UBIGINT, bigint->GetZOVType());
    EXPECT_EQ(20u, bigint->GetColumnSize(0));
    EXPECT_EQ(20, bigint->GetPrecision());
    EXPECT_EQ(19u, bigint->GetLengthOrIntervalPrecision());

    // Other types only change the flag.
    AutoPtr<SqlTypeMetadata> real(Make(SQL_REAL));
    real->SetIsUnsigned(true);
    EXPECT_TRUE(real->IsUnsigned());
    EXPECT_EQ(ZOV_SQL_REAL, real->GetZOVType());
}

namespace
{

// A factory whose sign hook claims every change, to see that the metadata goes through the
// installed factory.
class SignHookFactory : public SqlTypeMetadataFactory
{
public:
    // Returning true tells the metadata that the change has been dealt with. The arguments are
    // left alone, so a type that changed anyway would have to come from the standard path.
    bool SetCustomTypeSign(SqlTypeMetadata&, bool) override
    {
        ++m_calls;
        return true;
    }
    int m_calls = 0;
};

} // namespace

TEST_F(SqlTypeMetadataTest, SignChangeAsksTheInstalledFactory)
{
    // Made before the hook factory is installed, so the object starts with the ordinary defaults.
    AutoPtr<SqlTypeMetadata> m(Make(SQL_INTEGER));
    SignHookFactory factory;
    SingletonWrapperT<SqlTypeMetadataFactory>::s_instance = &factory;
    m->SetIsUnsigned(false); // the same value: nothing asked
    m->SetIsUnsigned(true);
    // The factory is a local object, so the pointer to it must be cleared before it goes out of
    // scope. This is done ahead of the checks, so no outcome of theirs can leave it dangling.
    SingletonWrapperT<SqlTypeMetadataFactory>::s_instance = nullptr;
    EXPECT_EQ(1, factory.m_calls);
    // The hook claimed the change, so the standard change did not run.
    EXPECT_EQ(ZOV_SQL_SINTEGER, m->GetZOVType());
}

// Which precisions are accepted depends on the type's category. Exact numerics refuse negative
// values, date/time and interval types take 0 to 9, and other types are not checked. A refused
// value must leave the object unchanged.
TEST_F(SqlTypeMetadataTest, PrecisionChecksByCategory)
{
    AutoPtr<SqlTypeMetadata> numeric(Make(SQL_NUMERIC));
    // The octet length is worked out again from the new precision, as precision plus 2: 10 gives
    // 12 and 38 gives 40.
    numeric->SetPrecision(10);
    EXPECT_EQ(12u, numeric->GetOctetLength());
    numeric->SetPrecision(38);
    EXPECT_EQ(40u, numeric->GetOctetLength());
    EXPECT_THROW(numeric->SetPrecision(-1), BadPrecisionException);
    // The refused -1 must not have touched either the precision or the octet length derived from
    // it.
    EXPECT_EQ(38, numeric->GetPrecision());
    EXPECT_EQ(40u, numeric->GetOctetLength());

    AutoPtr<SqlTypeMetadata> timestamp(Make(SQL_TYPE_TIMESTAMP));
    EXPECT_THROW(timestamp->SetPrecision(10), BadPrecisionException);
    EXPECT_THROW(timestamp->SetPrecision(-1), BadPrecisionException);
    EXPECT_EQ(6, timestamp->GetPrecision());
    // 9 is the largest accepted number of fraction digits, and 10 above is the first one refused.
    timestamp->SetPrecision(9);
    EXPECT_EQ(9, timestamp->GetPrecision());

    AutoPtr<SqlTypeMetadata> time(Make(SQL_TYPE_TIME));
    EXPECT_THROW(time->SetPrecision(10), BadPrecisionException);

    AutoPtr<SqlTypeMetadata> interval(Make(SQL_INTERVAL_SECOND));
    try
    {
        interval->SetPrecision(10);
        ADD_FAILURE() << "no exception";
    }
    catch (const BadPrecisionException& e)
    {
        // The upper limit is reported with two parameters, the refused value and then the limit.
        // The lower limit has a message of its own, without parameters.
        EXPECT_EQ(varav_wstring(L"MaxPrecisionExceeded"), e.GetMessageKeyOrText());
        ASSERT_EQ(2u, e.GetMessageParams().size());
        EXPECT_EQ(varav_wstring(L"10"), e.GetMessageParams()[0]);
        EXPECT_EQ(varav_wstring(L"9"), e.GetMessageParams()[1]);
    }
    try
    {
        interval->SetPrecision(-1);
        ADD_FAILURE() << "no exception";
    }
    catch (const BadPrecisionException& e)
    {
        EXPECT_EQ(varav_wstring(L"PrecLessThanZero"), e.GetMessageKeyOrText());
        EXPECT_FALSE(e.HasMessageParams());
    }
    try
    {
        // The value does not fit a signed 32-bit integer. Had it been narrowed before the check,
        // it would turn into -294967296 and be reported as negative, so the message must show the
        // unsigned number.
        interval->SetLengthOrIntervalPrecision(4000000000u);
        ADD_FAILURE() << "no exception";
    }
    catch (const BadPrecisionException& e)
    {
        ASSERT_EQ(2u, e.GetMessageParams().size());
        EXPECT_EQ(varav_wstring(L"4000000000"), e.GetMessageParams()[0]);
    }
    EXPECT_THROW(interval->SetLengthOrIntervalPrecision(10), BadPrecisionException);
    // Still the default of 2, as both refused lengths left it alone.
    EXPECT_EQ(2u, interval->GetLengthOrIntervalPrecision());
    interval->SetLengthOrIntervalPrecision(9);
    EXPECT_EQ(9u, interval->GetLengthOrIntervalPrecision());

    // Other types take any value.
    AutoPtr<SqlTypeMetadata> floating(Make(SQL_FLOAT));
    floating->SetPrecision(-1);
    EXPECT_EQ(-1, floating->GetPrecision());
    AutoPtr<SqlTypeMetadata> varchar(Make(SQL_VARCHAR));
    // The setter that limits an interval's leading precision to 9 takes a character length without
    // a limit.
    varchar->SetLengthOrIntervalPrecision(100000);
    EXPECT_EQ(100000u, varchar->GetLengthOrIntervalPrecision());
}

// SetScale stores a negative scale without complaint, and it is CheckValidity that refuses it.
// Code that sets a scale therefore learns of a bad one only when it asks for the check.
TEST_F(SqlTypeMetadataTest, ValidityOfExactNumerics)
{
    AutoPtr<SqlTypeMetadata> decimal(Make(SQL_DECIMAL));
    decimal->SetScale(-1);
    try
    {
        decimal->CheckValidity();
        ADD_FAILURE() << "no exception";
    }
    catch (const BadScaleException& e)
    {
        EXPECT_EQ(varav_wstring(L"ScaleLessThanZero"), e.GetMessageKeyOrText());
    }
    // The same scale on an integer passes, because the check looks at the scale for exact numerics
    // and not for this type.
    AutoPtr<SqlTypeMetadata> integer(Make(SQL_INTEGER));
    integer->SetScale(-1);
    EXPECT_NO_THROW(integer->CheckValidity());
}

// Sizes are worked out when asked for, from the stored precision, the stored leading precision or
// the length argument, depending on the type. Each row sets all three, so a size taken from the
// wrong one shows up.
TEST_F(SqlTypeMetadataTest, SizesFollowPrecisionAndLength)
{
    struct Case
    {
        int16_t code;
        // Goes through SetLengthOrIntervalPrecision. Only the interval rows use it for their size:
        // VARCHAR stores 1 here and still reports 50, the length passed in.
        uint32_t leading;
        int16_t precision;
        // The argument of GetColumnSize and GetDisplaySize, not a stored value.
        uint32_t length;
        uint32_t columnSize;
        uint32_t displaySize;
    };
    // Binary data shows two hex digits a byte, so 50 gives 100. DECIMAL adds a sign and a point,
    // so 12 gives 14. A timestamp has 19 characters, and a fraction adds a point and its digits,
    // so precision 3 gives 23. YEAR_TO_MONTH with 4 leading digits is 4 + 1 + 2 = 7. Intervals
    // ending in seconds expect a display size 2 above the column size without a fraction (11 and
    // 13) but 1 above it with one (15 and 16).
    const Case kCases[] = {
        {SQL_VARCHAR, 1, 1, 50, 50, 50},
        {SQL_WVARCHAR, 0, 0, 50, 50, 50},
        {SQL_VARBINARY, 1, 1, 50, 50, 100},
        {SQL_DECIMAL, 38, 12, 0, 12, 14},
        {SQL_TYPE_TIMESTAMP, 26, 0, 0, 19, 19},
        {SQL_TYPE_TIMESTAMP, 26, 3, 0, 23, 23},
        {SQL_TYPE_TIME, 8, 0, 0, 8, 8},
        {SQL_TYPE_TIME, 8, 3, 0, 12, 12},
        {SQL_INTERVAL_DAY, 5, 0, 0, 5, 6},
        {SQL_INTERVAL_SECOND, 2, 0, 0, 2, 4},
        {SQL_INTERVAL_SECOND, 2, 3, 0, 6, 7},
        {SQL_INTERVAL_YEAR_TO_MONTH, 4, 0, 0, 7, 8},
        {SQL_INTERVAL_DAY_TO_MINUTE, 2, 0, 0, 8, 9},
        {SQL_INTERVAL_DAY_TO_SECOND, 2, 0, 0, 11, 13},
        {SQL_INTERVAL_DAY_TO_SECOND, 2, 3, 0, 15, 16},
        {SQL_INTERVAL_HOUR_TO_SECOND, 2, 0, 0, 8, 10},
        {SQL_INTERVAL_HOUR_TO_SECOND, 2, 3, 0, 12, 13},
        {SQL_INTERVAL_MINUTE_TO_SECOND, 2, 0, 0, 5, 7},
        {SQL_INTERVAL_MINUTE_TO_SECOND, 2, 3, 0, 9, 10},
        // Stored sizes.
        {SQL_DOUBLE, 24, 53, 99, 15, 24},
        {SQL_GUID, 36, 16, 99, 36, 36},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(testing::Message() << c.code << " " << c.leading << " " << c.precision);
        AutoPtr<SqlTypeMetadata> m(Make(c.code));
        m->SetLengthOrIntervalPrecision(c.leading);
        m->SetPrecision(c.precision);
        EXPECT_EQ(c.columnSize, m->GetColumnSize(c.length));
        EXPECT_EQ(c.displaySize, m->GetDisplaySize(c.length));
    }
}

// SetTypeDefaults is not a plain overwrite: what is carried over from the old type depends on the
// type it changes to. Each block first stores values that differ from the new type's defaults, so
// kept and reset fields can be told apart.
TEST_F(SqlTypeMetadataTest, ResetKeepsWhatTheNewTypeKeeps)
{
    SqlTypeMetadataFactory& factory = SqlTypeMetadataFactory::GetInstance();

    // IS_CHAR to VARCHAR: only the scale survives.
    AutoPtr<SqlTypeMetadata> m(Make(SQL_CHAR, false, ZOV_BUFFER_ATTACHED));
    m->SetLengthOrIntervalPrecision(50);
    m->SetScale(2);
    factory.SetTypeDefaults(SQL_VARCHAR, *m);
    EXPECT_EQ(ZOV_SQL_VARCHAR, m->GetZOVType());
    // Back to VARCHAR's default of 1, although 50 would have been a valid length for it.
    EXPECT_EQ(1u, m->GetLengthOrIntervalPrecision());
    EXPECT_EQ(2, m->GetScale());
    EXPECT_EQ(ZOV_BUFFER_ATTACHED, m->GetBufferOwnership());

    // WCHAR to WVARCHAR: length, precision and scale survive.
    AutoPtr<SqlTypeMetadata> w(Make(SQL_WCHAR));
    w->SetLengthOrIntervalPrecision(50);
    // WVARCHAR's default precision is 0, so the 7 found afterwards can only have been carried
    // over.
    w->SetPrecision(7);
    factory.SetTypeDefaults(SQL_WVARCHAR, *w);
    EXPECT_EQ(ZOV_SQL_WVARCHAR, w->GetZOVType());
    EXPECT_EQ(50u, w->GetLengthOrIntervalPrecision());
    EXPECT_EQ(7, w->GetPrecision());

    // To IS_NUMERIC: nothing survives.
    AutoPtr<SqlTypeMetadata> n(Make(SQL_INTEGER));
    n->SetLengthOrIntervalPrecision(3);
    n->SetScale(2);
    factory.SetTypeDefaults(SQL_NUMERIC, *n);
    EXPECT_EQ(38u, n->GetLengthOrIntervalPrecision());
    EXPECT_EQ(38, n->GetPrecision());
    EXPECT_EQ(0, n->GetScale());

    // To a date/time type: the length only.
    AutoPtr<SqlTypeMetadata> t(Make(SQL_VARCHAR));
    t->SetLengthOrIntervalPrecision(30);
    t->SetPrecision(4);
    factory.SetTypeDefaults(SQL_TYPE_TIMESTAMP, *t);
    // The default length of a timestamp is 26, so 30 is the old value, while the precision of 4
    // has given way to the default 6.
    EXPECT_EQ(30u, t->GetLengthOrIntervalPrecision());
    EXPECT_EQ(6, t->GetPrecision());

    // The sign of an integer survives; metadata that had no type starts unsigned only for TINYINT.
    AutoPtr<SqlTypeMetadata> u(Make(SQL_SMALLINT, true));
    factory.SetTypeDefaults(SQL_BIGINT, *u);
    EXPECT_EQ(ZOV_SQL_UBIGINT, u->GetZOVType());
    // Metadata of code 0 reports itself unsigned, as its row in kDefaults shows. The reset
    // therefore cannot simply copy that flag, or INTEGER below would come out as ZOV_SQL_UINTEGER.
    AutoPtr<SqlTypeMetadata> none(Make(0));
    factory.SetTypeDefaults(SQL_TINYINT, *none);
    EXPECT_EQ(ZOV_SQL_UTINYINT, none->GetZOVType());
    AutoPtr<SqlTypeMetadata> none2(Make(0));
    factory.SetTypeDefaults(SQL_INTEGER, *none2);
    EXPECT_EQ(ZOV_SQL_SINTEGER, none2->GetZOVType());
}

// Whether made fresh or reset from a date/time type (verbose SQL_DATETIME), an interval's verbose
// type is SQL_INTERVAL and its interval code tells which interval it is.
TEST_F(SqlTypeMetadataTest, EveryIntervalIsVerboseIntervalWithItsCode)
{
    struct Case
    {
        int16_t concise;
        int16_t code;
    };
    const Case kCases[] = {
        {SQL_INTERVAL_YEAR, SQL_CODE_YEAR},
        {SQL_INTERVAL_MONTH, SQL_CODE_MONTH},
        {SQL_INTERVAL_DAY, SQL_CODE_DAY},
        {SQL_INTERVAL_HOUR, SQL_CODE_HOUR},
        {SQL_INTERVAL_MINUTE, SQL_CODE_MINUTE},
        {SQL_INTERVAL_SECOND, SQL_CODE_SECOND},
        {SQL_INTERVAL_YEAR_TO_MONTH, SQL_CODE_YEAR_TO_MONTH},
        {SQL_INTERVAL_DAY_TO_HOUR, SQL_CODE_DAY_TO_HOUR},
        {SQL_INTERVAL_DAY_TO_MINUTE, SQL_CODE_DAY_TO_MINUTE},
        {SQL_INTERVAL_DAY_TO_SECOND, SQL_CODE_DAY_TO_SECOND},
        {SQL_INTERVAL_HOUR_TO_MINUTE, SQL_CODE_HOUR_TO_MINUTE},
        {SQL_INTERVAL_HOUR_TO_SECOND, SQL_CODE_HOUR_TO_SECOND},
        {SQL_INTERVAL_MINUTE_TO_SECOND, SQL_CODE_MINUTE_TO_SECOND},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.concise);
        AutoPtr<SqlTypeMetadata> made(Make(c.concise));
        EXPECT_EQ(c.concise, made->GetSqlType());
        EXPECT_EQ(SQL_INTERVAL, made->GetVerboseType());
        EXPECT_EQ(c.code, made->GetIntervalCode());

        // Starts from a date so that a verbose type and an interval code of another group are
        // already stored. A reset that changed only the concise type would leave SQL_DATETIME
        // behind.
        AutoPtr<SqlTypeMetadata> reset(Make(SQL_TYPE_DATE));
        SqlTypeMetadataFactory::GetInstance().SetTypeDefaults(c.concise, *reset);
        EXPECT_EQ(c.concise, reset->GetSqlType());
        EXPECT_EQ(SQL_INTERVAL, reset->GetVerboseType());
        EXPECT_EQ(c.code, reset->GetIntervalCode());

        // And back: a date/time type again has the verbose type SQL_DATETIME.
        SqlTypeMetadataFactory::GetInstance().SetTypeDefaults(SQL_TYPE_DATE, *reset);
        EXPECT_EQ(SQL_DATETIME, reset->GetVerboseType());
        EXPECT_EQ(SQL_CODE_DATE, reset->GetIntervalCode());
    }
}

// The length, type name and user data type are set to values that are not defaults, so a copy that
// rebuilt itself from the type code alone would fail.
TEST_F(SqlTypeMetadataTest, CopyKeepsEveryField)
{
    AutoPtr<SqlTypeMetadata> m(Make(SQL_VARCHAR));
    m->SetLengthOrIntervalPrecision(77);
    m->SetTypeName(varav_wstring(L"MYCHAR"));
    m->SetUserDataType(3);
    SqlTypeMetadata copy(*m);
    EXPECT_EQ(77u, copy.GetLengthOrIntervalPrecision());
    EXPECT_EQ(varav_wstring(L"MYCHAR"), copy.GetTypeName());
    EXPECT_EQ(3, copy.GetUserDataType());
    EXPECT_EQ(ZOV_SQL_VARCHAR, copy.GetZOVType());
    EXPECT_TRUE(copy.IsCharacterType());
    SqlTypeMetadata assigned;
    assigned = copy;
    EXPECT_EQ(varav_wstring(L"MYCHAR"), assigned.GetTypeName());
    // The encoding was taken from the pinned database encoding when the source was made, and has
    // to travel through both the copy and the assignment.
    EXPECT_EQ(ENC_LATIN1, assigned.GetEncoding());
}

// Objects made from the same type start with equal texts. Whatever storage they may share, a
// change to one must not be seen in another object, in a copy taken earlier or in the type's
// defaults.
TEST_F(SqlTypeMetadataTest, DescriptionsChangeTheirTextsApart)
{
    AutoPtr<SqlTypeMetadata> first(Make(SQL_INTEGER));
    AutoPtr<SqlTypeMetadata> second(Make(SQL_INTEGER));
    // Copied before the first change, so it must go on showing the texts the object had at this
    // point.
    SqlTypeMetadata before(*first);

    first->SetTypeName(varav_wstring(L"MYINT"));
    first->SetLiteralPrefix(varav_wstring(L"<"));
    EXPECT_EQ(varav_wstring(L"MYINT"), first->GetTypeName());
    EXPECT_EQ(varav_wstring(L"INTEGER"), second->GetTypeName());
    EXPECT_EQ(varav_wstring(L"INTEGER"), before.GetTypeName());
    EXPECT_EQ(varav_wstring(L""), second->GetLiteralPrefix());
    // An empty text and a null one are different states, and a type without a literal prefix has
    // to report the empty one.
    EXPECT_FALSE(second->GetLiteralPrefix().IsNull());

    // A sign change renames only the description it is made on, and keeps its other texts.
    first->SetIsUnsigned(true);
    EXPECT_EQ(varav_wstring(L"UINTEGER"), first->GetLocalTypeName());
    EXPECT_EQ(varav_wstring(L"MYINT"), first->GetTypeName());
    EXPECT_EQ(varav_wstring(L"SINTEGER"), second->GetLocalTypeName());
    EXPECT_EQ(varav_wstring(L"SINTEGER"), before.GetLocalTypeName());
    // Making an unsigned integer must not rename the defaults either, so the signed one made right
    // after it is still called SINTEGER.
    AutoPtr<SqlTypeMetadata> unsignedMade(Make(SQL_INTEGER, true));
    EXPECT_EQ(varav_wstring(L"UINTEGER"), unsignedMade->GetLocalTypeName());
    EXPECT_EQ(varav_wstring(L"SINTEGER"), Make(SQL_INTEGER)->GetLocalTypeName());

    // Resetting to a type's defaults brings its own texts back.
    SqlTypeMetadataFactory::GetInstance().SetTypeDefaults(SQL_VARCHAR, *first);
    EXPECT_EQ(varav_wstring(L"VARCHAR"), first->GetTypeName());
    EXPECT_EQ(varav_wstring(L"'"), first->GetLiteralPrefix());
    EXPECT_EQ(varav_wstring(L"INTEGER"), before.GetTypeName());
    EXPECT_EQ(varav_wstring(L""), before.GetLiteralPrefix());

    // Descriptions made empty have empty texts of their own.
    SqlTypeMetadata empty;
    SqlTypeMetadata other;
    empty.SetCreateParams(varav_wstring(L"LENGTH"));
    EXPECT_EQ(varav_wstring(L"LENGTH"), empty.GetCreateParams());
    EXPECT_EQ(varav_wstring(L""), other.GetCreateParams());
    EXPECT_FALSE(other.GetTypeName().IsNull());
    // A new object made after another was changed still starts out empty.
    EXPECT_EQ(varav_wstring(L""), SqlTypeMetadata().GetLocalTypeName());
}
