// Descriptors through the entry points: the implicit descriptors of a statement and explicit
// descriptors of a connection, their fields, records, copies and sharing between statements.
#include "DirectLoad.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace VaravDirectLoad
{
namespace
{

// Turns an integer field value into the pointer argument that SQLSetDescField takes. SQLLEN is as
// wide as a pointer, so negative values such as -1 keep their sign on the way through the cast.
SQLPOINTER AsValue(SQLLEN in_value)
{
    return reinterpret_cast<SQLPOINTER>(in_value);
}

// Gives the list of states expected after a call: a null state means no record at all, "HY091"
// means exactly one record with that state. Comparing whole lists with ReadStates therefore also
// catches an unexpected second record.
std::vector<std::string> DescStates(const char* in_state)
{
    return (nullptr == in_state) ? std::vector<std::string>() : std::vector<std::string>{in_state};
}

// Asks the statement for one of its implicit descriptors. The check is EXPECT and not ASSERT
// because ASSERT only works in functions returning void; after a failure the test goes on with
// whatever handle holds, initially SQL_NULL_HDESC.
SQLHDESC GetDescHandle(SQLHSTMT in_stmt, SQLINTEGER in_attribute)
{
    SQLHDESC handle = SQL_NULL_HDESC;
    EXPECT_EQ(SQL_SUCCESS, Odbc().SQLGetStmtAttr(in_stmt, in_attribute, &handle, 0, nullptr));
    return handle;
}

// Reads a field into a buffer as wide as SQLLEN, filled with a marker first so that the width
// written shows.
SQLRETURN ReadField(SQLHDESC in_desc, SQLSMALLINT in_record, SQLSMALLINT in_field, SQLLEN& out_value,
                    SQLINTEGER* out_length = nullptr)
{
    // Zero matters for the narrow fields: on a little-endian machine a 16-bit field that writes
    // just its two bytes then reads back as its plain value, so a count of 3 compares equal to 3.
    // A negative 16-bit value would not: -1 would read as 65535, which is why signed small fields
    // go through ReadSmall.
    out_value = 0;
    return Odbc().SQLGetDescField(in_desc, in_record, in_field, &out_value, sizeof(out_value), out_length);
}

SQLSMALLINT ReadSmall(SQLHDESC in_desc, SQLSMALLINT in_record, SQLSMALLINT in_field)
{
    // None of the tests expects -999, so if the call succeeds without writing anything, the
    // caller's comparison fails as well.
    SQLSMALLINT value = -999;
    EXPECT_EQ(SQL_SUCCESS,
              Odbc().SQLGetDescField(in_desc, in_record, in_field, &value, sizeof(value), nullptr));
    return value;
}

// Fixture of the descriptor tests. GoogleTest builds a new one for each TEST_F, so a test starts
// with its own connection and statement, and fields written by one test do not reach the next.
// Within a test the descriptors keep what earlier steps wrote.
struct DescriptorsTest : ::testing::Test
{
    void SetUp() override
    {
        // Must come first: the four implicit descriptors are read from the statement, which exists
        // only after this call.
        handles.ConnectAndAllocate();
        ard = GetDescHandle(handles.stmt, SQL_ATTR_APP_ROW_DESC);
        apd = GetDescHandle(handles.stmt, SQL_ATTR_APP_PARAM_DESC);
        ird = GetDescHandle(handles.stmt, SQL_ATTR_IMP_ROW_DESC);
        ipd = GetDescHandle(handles.stmt, SQL_ATTR_IMP_PARAM_DESC);
    }

    SQLHDESC Pick(char in_kind) const
    {
        switch (in_kind)
        {
        case 'R':
            return ard;
        case 'P':
            return apd;
        case 'I':
            return ird;
        case 'Q':
            return ipd;
        default:
            return handles.desc;
        }
    }

    Handles handles;
    // These four belong to the statement and are not freed here; a driver refuses SQLFreeHandle on
    // them with HY017, as the last test checks.
    SQLHDESC ard = SQL_NULL_HDESC;
    SQLHDESC apd = SQL_NULL_HDESC;
    SQLHDESC ird = SQL_NULL_HDESC;
    SQLHDESC ipd = SQL_NULL_HDESC;
};

// Kinds: R implicit ARD, P implicit APD, I IRD, Q IPD, E explicit descriptor.
TEST_F(DescriptorsTest, HandlesOfTheFourImplicitDescriptorsAreDistinct)
{
    const SQLHDESC all[] = {ard, apd, ird, ipd, handles.desc};
    for (size_t i = 0; i < 5; ++i)
    {
        EXPECT_NE(nullptr, all[i]);
        // Starting at i + 1 compares each pair once, ten pairs for the five handles, and avoids
        // comparing a handle with itself.
        for (size_t j = i + 1; j < 5; ++j)
        {
            EXPECT_NE(all[i], all[j]);
        }
    }
}

TEST_F(DescriptorsTest, HeaderDefaultsOfEachKind)
{
    struct Case
    {
        char kind;
        SQLSMALLINT field;
        SQLRETURN rc;
        const char* state;
        // Compared only when the read is expected to succeed; in rows that expect an error the 0
        // is just a filler.
        SQLLEN value;
    };
    const Case kCases[] = {
        {'R', SQL_DESC_ALLOC_TYPE, SQL_SUCCESS, nullptr, SQL_DESC_ALLOC_AUTO},
        {'R', SQL_DESC_COUNT, SQL_SUCCESS, nullptr, 0},
        {'R', SQL_DESC_ARRAY_SIZE, SQL_SUCCESS, nullptr, 1},
        {'R', SQL_DESC_BIND_TYPE, SQL_SUCCESS, nullptr, SQL_BIND_BY_COLUMN},
        {'R', SQL_DESC_ROWS_PROCESSED_PTR, SQL_ERROR, "HY091", 0},
        {'P', SQL_DESC_ALLOC_TYPE, SQL_SUCCESS, nullptr, SQL_DESC_ALLOC_AUTO},
        {'P', SQL_DESC_ARRAY_SIZE, SQL_SUCCESS, nullptr, 1},
        {'E', SQL_DESC_ALLOC_TYPE, SQL_SUCCESS, nullptr, SQL_DESC_ALLOC_USER},
        {'E', SQL_DESC_COUNT, SQL_SUCCESS, nullptr, 0},
        {'Q', SQL_DESC_ALLOC_TYPE, SQL_SUCCESS, nullptr, SQL_DESC_ALLOC_AUTO},
        {'Q', SQL_DESC_COUNT, SQL_SUCCESS, nullptr, 0},
        {'Q', SQL_DESC_ARRAY_SIZE, SQL_ERROR, "HY091", 0},
        {'Q', SQL_DESC_BIND_OFFSET_PTR, SQL_ERROR, "HY091", 0},
        {'I', SQL_DESC_ALLOC_TYPE, SQL_SUCCESS, nullptr, SQL_DESC_ALLOC_AUTO},
        // Before any result the row descriptor has nothing to count.
        {'I', SQL_DESC_COUNT, SQL_ERROR, "HY007", 0},
        {'I', SQL_DESC_ARRAY_SIZE, SQL_ERROR, "HY091", 0},
        // Named in the log only: every kind refuses them.
        {'R', SQL_DESC_MAXIMUM_SCALE, SQL_ERROR, "HY091", 0},
        {'Q', SQL_DESC_MINIMUM_SCALE, SQL_ERROR, "HY091", 0},
        {'R', 9999, SQL_ERROR, "HY091", 0},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(testing::Message() << c.kind << " field " << c.field);
        SQLLEN value = 0;
        // Record number 0 suits all rows because they read header fields, for which ODBC ignores
        // the record number.
        EXPECT_EQ(c.rc, ReadField(Pick(c.kind), 0, c.field, value));
        // The states have to be read before the next ordinary call on this descriptor, since such
        // a call replaces the diagnostics of the handle.
        EXPECT_EQ(DescStates(c.state), ReadStates(SQL_HANDLE_DESC, Pick(c.kind)));
        if (SQL_SUCCESS == c.rc)
        {
            // Sixteen- and 32-bit fields write only their own width.
            EXPECT_EQ(c.value, value);
        }
    }
}

TEST_F(DescriptorsTest, WhatEachKindWritesAndRefuses)
{
    struct Case
    {
        char kind;
        SQLSMALLINT record;
        SQLSMALLINT field;
        SQLLEN value;
        SQLRETURN rc;
        const char* state;
    };
    // The rows run in order on the same descriptors, so a row may meet a record that an earlier
    // one made: the first R row creates record 1 of the ARD. SQL_C_LONG is 4, the same number as
    // SQL_INTEGER, while SQL_C_SLONG is 4 - 20 = -16 and exists only as a C type, hence HY021 on
    // the IPD. The IRD answers most writes here with HY016 and takes just the two pointers into
    // application memory.
    const Case kCases[] = {
        {'R', 1, SQL_DESC_CONCISE_TYPE, SQL_C_LONG, SQL_SUCCESS, nullptr},
        {'R', 1, SQL_DESC_NUM_PREC_RADIX, 10, SQL_ERROR, "HY091"},
        {'R', 0, SQL_DESC_ALLOC_TYPE, 2, SQL_ERROR, "HY091"},
        {'R', 1, SQL_DESC_NAME, 0, SQL_ERROR, "HY091"},
        {'R', 1, SQL_DESC_PARAMETER_TYPE, SQL_PARAM_INPUT, SQL_ERROR, "HY091"},
        {'R', 0, SQL_DESC_ROWS_PROCESSED_PTR, 0, SQL_ERROR, "HY091"},
        {'R', -1, SQL_DESC_CONCISE_TYPE, SQL_C_LONG, SQL_ERROR, "07009"},
        {'E', 1, SQL_DESC_CONCISE_TYPE, SQL_C_WCHAR, SQL_SUCCESS, nullptr},
        {'E', 1, SQL_DESC_CONCISE_TYPE, 12345, SQL_ERROR, "HY021"},
        {'P', 1, SQL_DESC_CONCISE_TYPE, SQL_C_CHAR, SQL_SUCCESS, nullptr},
        // A descriptor without bookmark record takes writes to record 0 and ignores them.
        {'P', 0, SQL_DESC_CONCISE_TYPE, SQL_C_LONG, SQL_SUCCESS, nullptr},
        {'Q', 1, SQL_DESC_CONCISE_TYPE, SQL_INTEGER, SQL_SUCCESS, nullptr},
        {'Q', 1, SQL_DESC_CONCISE_TYPE, SQL_C_SLONG, SQL_ERROR, "HY021"},
        {'Q', 1, SQL_DESC_PARAMETER_TYPE, SQL_PARAM_OUTPUT, SQL_SUCCESS, nullptr},
        {'Q', 1, SQL_DESC_NULLABLE, SQL_NO_NULLS, SQL_ERROR, "HY091"},
        {'Q', 1, SQL_DESC_UNSIGNED, SQL_TRUE, SQL_ERROR, "HY091"},
        {'Q', 1, SQL_DESC_UNNAMED, SQL_NAMED, SQL_ERROR, "HY092"},
        {'Q', 1, SQL_DESC_UNNAMED, SQL_UNNAMED, SQL_SUCCESS, nullptr},
        {'Q', 0, SQL_DESC_CONCISE_TYPE, SQL_INTEGER, SQL_ERROR, "07009"},
        {'Q', 1, SQL_DESC_INDICATOR_PTR, 0, SQL_ERROR, "HY091"},
        {'I', 1, SQL_DESC_CONCISE_TYPE, SQL_INTEGER, SQL_ERROR, "HY016"},
        {'I', 0, SQL_DESC_COUNT, 1, SQL_ERROR, "HY016"},
        {'I', 0, SQL_DESC_ARRAY_SIZE, 1, SQL_ERROR, "HY016"},
        {'I', 0, SQL_DESC_ROWS_PROCESSED_PTR, 0, SQL_SUCCESS, nullptr},
        {'I', 0, SQL_DESC_ARRAY_STATUS_PTR, 0, SQL_SUCCESS, nullptr},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(testing::Message() << c.kind << " record " << c.record << " field " << c.field);
        // The values travel inside the pointer argument, so the length of 0 plays no part. In the
        // SQL_DESC_NAME row the value 0 is a null pointer, and the ARD refuses the field whatever
        // the value.
        EXPECT_EQ(c.rc, Odbc().SQLSetDescField(Pick(c.kind), c.record, c.field, AsValue(c.value), 0));
        EXPECT_EQ(DescStates(c.state), ReadStates(SQL_HANDLE_DESC, Pick(c.kind)));
    }
}

// Separates three outcomes of reading a record: a number the descriptor cannot have gives 07009, a
// valid number past the last record gives SQL_NO_DATA without a diagnostic, and an IRD without a
// result gives HY007 whatever the record.
TEST_F(DescriptorsTest, RecordNumbersAndMissingRecords)
{
    SQLLEN value = 0;
    EXPECT_EQ(SQL_ERROR, ReadField(ard, -1, SQL_DESC_TYPE, value));
    EXPECT_EQ(DescStates("07009"), ReadStates(SQL_HANDLE_DESC, ard));
    // Beyond the record list: no data, no record.
    EXPECT_EQ(SQL_NO_DATA, ReadField(ard, 5, SQL_DESC_TYPE, value));
    // An empty list also shows that the 07009 left by the read of record -1 is gone: a new call on
    // the handle clears the old records.
    EXPECT_TRUE(ReadStates(SQL_HANDLE_DESC, ard).empty());
    EXPECT_EQ(SQL_NO_DATA, ReadField(ipd, 5, SQL_DESC_TYPE, value));
    // The implicit APD has no bookmark record; the ARD and explicit descriptors have one.
    EXPECT_EQ(SQL_ERROR, ReadField(apd, 0, SQL_DESC_TYPE, value));
    EXPECT_EQ(DescStates("07009"), ReadStates(SQL_HANDLE_DESC, apd));
    EXPECT_EQ(SQL_SUCCESS, ReadField(ard, 0, SQL_DESC_TYPE, value));
    EXPECT_EQ(SQL_SUCCESS, ReadField(handles.desc, 0, SQL_DESC_TYPE, value));
    // The row descriptor before any result.
    EXPECT_EQ(SQL_ERROR, ReadField(ird, 1, SQL_DESC_TYPE, value));
    EXPECT_EQ(DescStates("HY007"), ReadStates(SQL_HANDLE_DESC, ird));
    SQLSMALLINT type = 0;
    // The outputs that are not wanted are passed as null. The record call has to report the same
    // HY007 as the field call above.
    EXPECT_EQ(SQL_ERROR, Odbc().SQLGetDescRec(ird, 1, nullptr, 0, nullptr, &type, nullptr, nullptr, nullptr,
                                              nullptr, nullptr));
    EXPECT_EQ(DescStates("HY007"), ReadStates(SQL_HANDLE_DESC, ird));
}

// Each case applies its steps to a fresh record 1 and then reads the three type fields, which must
// agree with each other. SQL_DATETIME and SQL_INTERVAL are incomplete without a code, so the code
// has to be set first: code 13 followed by SQL_INTERVAL gives the concise type 100 + 13 = 113,
// while code 14 is outside the interval codes 1 to 13 and is refused.
TEST_F(DescriptorsTest, TypeRulesOfTypeConciseTypeAndCodes)
{
    struct Step
    {
        SQLSMALLINT field;
        SQLLEN value;
        SQLRETURN rc;
        const char* state;
    };
    struct Case
    {
        const char* name;
        char kind;
        std::vector<Step> steps;
        // The three expected values are what the record holds after the last step, also when that
        // step failed. A refused type must leave the record as it was, so those cases expect the
        // default 99, which is SQL_C_DEFAULT, and any code set before stays, such as 14.
        SQLSMALLINT conciseType;
        SQLSMALLINT type;
        SQLSMALLINT code;
    };
    const Case kCases[] = {
        {"datetime type without code",
         'R',
         {{SQL_DESC_TYPE, SQL_DATETIME, SQL_ERROR, "HY021"}},
         SQL_C_DEFAULT,
         99,
         0},
        {"code then datetime type",
         'R',
         {{SQL_DESC_DATETIME_INTERVAL_CODE, SQL_CODE_TIMESTAMP, SQL_SUCCESS, nullptr},
          {SQL_DESC_TYPE, SQL_DATETIME, SQL_SUCCESS, nullptr}},
         SQL_C_TYPE_TIMESTAMP,
         SQL_DATETIME,
         SQL_CODE_TIMESTAMP},
        {"code 13 then interval type",
         'E',
         {{SQL_DESC_DATETIME_INTERVAL_CODE, 13, SQL_SUCCESS, nullptr},
          {SQL_DESC_TYPE, SQL_INTERVAL, SQL_SUCCESS, nullptr}},
         SQL_C_INTERVAL_MINUTE_TO_SECOND,
         SQL_INTERVAL,
         13},
        {"code 14 then interval type",
         'R',
         {{SQL_DESC_DATETIME_INTERVAL_CODE, 14, SQL_SUCCESS, nullptr},
          {SQL_DESC_TYPE, SQL_INTERVAL, SQL_ERROR, "HY021"}},
         SQL_C_DEFAULT,
         99,
         14},
        {"concise interval sets type and code",
         'P',
         {{SQL_DESC_CONCISE_TYPE, SQL_C_INTERVAL_DAY, SQL_SUCCESS, nullptr}},
         SQL_C_INTERVAL_DAY,
         SQL_INTERVAL,
         SQL_CODE_DAY},
        {"plain type", 'R', {{SQL_DESC_TYPE, SQL_C_CHAR, SQL_SUCCESS, nullptr}}, SQL_C_CHAR, SQL_C_CHAR, 0},
        {"illegal plain type", 'R', {{SQL_DESC_TYPE, 777, SQL_ERROR, "HY021"}}, SQL_C_DEFAULT, 99, 0},
        {"SQL type on an application descriptor",
         'R',
         {{SQL_DESC_CONCISE_TYPE, SQL_VARCHAR, SQL_ERROR, "HY021"}},
         SQL_C_DEFAULT,
         99,
         0},
        {"parameter date",
         'Q',
         {{SQL_DESC_CONCISE_TYPE, SQL_TYPE_DATE, SQL_SUCCESS, nullptr}},
         SQL_TYPE_DATE,
         SQL_DATETIME,
         SQL_CODE_DATE},
        // The verbose type and code of SQL_DATE already match: nothing changes.
        {"parameter date then old date",
         'Q',
         {{SQL_DESC_CONCISE_TYPE, SQL_TYPE_DATE, SQL_SUCCESS, nullptr},
          {SQL_DESC_CONCISE_TYPE, SQL_DATE, SQL_SUCCESS, nullptr}},
         SQL_TYPE_DATE,
         SQL_DATETIME,
         SQL_CODE_DATE},
        {"parameter interval by code",
         'Q',
         {{SQL_DESC_DATETIME_INTERVAL_CODE, SQL_CODE_YEAR_TO_MONTH, SQL_SUCCESS, nullptr},
          {SQL_DESC_TYPE, SQL_INTERVAL, SQL_SUCCESS, nullptr}},
         SQL_INTERVAL_YEAR_TO_MONTH,
         SQL_INTERVAL,
         SQL_CODE_YEAR_TO_MONTH},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.name);
        // A fresh record 1 each time.
        ASSERT_EQ(SQL_SUCCESS, Odbc().SQLSetDescField(Pick(c.kind), 0, SQL_DESC_COUNT, AsValue(0), 0));
        // The count of 0 drops what the case before left, and the count of 1 makes record 1 anew
        // with its defaults. Without the pair, "illegal plain type" would read the SQL_C_CHAR left
        // by "plain type" instead of 99.
        ASSERT_EQ(SQL_SUCCESS, Odbc().SQLSetDescField(Pick(c.kind), 0, SQL_DESC_COUNT, AsValue(1), 0));
        for (const Step& step : c.steps)
        {
            EXPECT_EQ(step.rc, Odbc().SQLSetDescField(Pick(c.kind), 1, step.field, AsValue(step.value), 0));
            EXPECT_EQ(DescStates(step.state), ReadStates(SQL_HANDLE_DESC, Pick(c.kind)));
        }
        EXPECT_EQ(c.conciseType, ReadSmall(Pick(c.kind), 1, SQL_DESC_CONCISE_TYPE));
        EXPECT_EQ(c.type, ReadSmall(Pick(c.kind), 1, SQL_DESC_TYPE));
        EXPECT_EQ(c.code, ReadSmall(Pick(c.kind), 1, SQL_DESC_DATETIME_INTERVAL_CODE));
    }
}

// Follows length and precision while the type is set, repeated and changed. The order of the calls
// matters: a new type overwrites the sizes with its own defaults, so a length has to be set after
// the type it belongs to.
TEST_F(DescriptorsTest, SizesFollowTheType)
{
    // An application record of SQL_C_CHAR: the length sets the precision as well.
    ASSERT_EQ(SQL_SUCCESS, Odbc().SQLSetDescField(ard, 1, SQL_DESC_CONCISE_TYPE, AsValue(SQL_C_CHAR), 0));
    ASSERT_EQ(SQL_SUCCESS, Odbc().SQLSetDescField(ard, 1, SQL_DESC_LENGTH, AsValue(20), 0));
    SQLLEN value = 0;
    EXPECT_EQ(SQL_SUCCESS, ReadField(ard, 1, SQL_DESC_LENGTH, value));
    EXPECT_EQ(20, value);
    EXPECT_EQ(20, ReadSmall(ard, 1, SQL_DESC_PRECISION));
    // A parameter of SQL_VARCHAR keeps a length set between two settings of the same type, and
    // a new type brings its own defaults.
    ASSERT_EQ(SQL_SUCCESS, Odbc().SQLSetDescField(ipd, 1, SQL_DESC_CONCISE_TYPE, AsValue(SQL_VARCHAR), 0));
    ASSERT_EQ(SQL_SUCCESS, Odbc().SQLSetDescField(ipd, 1, SQL_DESC_LENGTH, AsValue(100), 0));
    // Repeats the type already set. This must not count as a new type, otherwise the length of 100
    // would fall back to the default of SQL_VARCHAR.
    ASSERT_EQ(SQL_SUCCESS, Odbc().SQLSetDescField(ipd, 1, SQL_DESC_CONCISE_TYPE, AsValue(SQL_VARCHAR), 0));
    EXPECT_EQ(SQL_SUCCESS, ReadField(ipd, 1, SQL_DESC_LENGTH, value));
    EXPECT_EQ(100, value);
    EXPECT_EQ(100, ReadSmall(ipd, 1, SQL_DESC_PRECISION));
    ASSERT_EQ(SQL_SUCCESS, Odbc().SQLSetDescField(ipd, 1, SQL_DESC_CONCISE_TYPE, AsValue(SQL_INTEGER), 0));
    // The change from SQL_VARCHAR to SQL_INTEGER replaces the precision of 100 by 10, the number
    // of decimal digits in 2147483647.
    EXPECT_EQ(10, ReadSmall(ipd, 1, SQL_DESC_PRECISION));
    // The precision of an approximate type is its own.
    ASSERT_EQ(SQL_SUCCESS, Odbc().SQLSetDescField(ipd, 2, SQL_DESC_CONCISE_TYPE, AsValue(SQL_REAL), 0));
    // The driver's own value is read first and used as the expected one, so the test does not
    // depend on a particular number for SQL_REAL.
    const SQLSMALLINT realPrecision = ReadSmall(ipd, 2, SQL_DESC_PRECISION);
    // The write reports success but has no effect: the precision read afterwards is the one from
    // before, not 3.
    ASSERT_EQ(SQL_SUCCESS, Odbc().SQLSetDescField(ipd, 2, SQL_DESC_PRECISION, AsValue(3), 0));
    EXPECT_EQ(realPrecision, ReadSmall(ipd, 2, SQL_DESC_PRECISION));
}

// The steps build on one another, so their order is part of the test. SQL_DESC_COUNT is the
// highest record number and not the number of bound records: binding record 3 first gives 3, and
// binding record 1 afterwards leaves it at 3.
TEST_F(DescriptorsTest, CountGrowsShrinksAndRefusesNegative)
{
    struct Step
    {
        const char* name;
        SQLSMALLINT record; // 0: write SQL_DESC_COUNT with value; else bind the record
        SQLLEN value;
        SQLRETURN rc;
        const char* state;
        // Count expected after the step. For the two refused negative counts it is still the 5
        // from before, so a refusal neither cuts nor clears the list. The most negative value is a
        // case of its own because its negation, 32768, does not fit into 16 bits.
        SQLSMALLINT count;
    };
    const Step kSteps[] = {
        {"bind record 3", 3, SQL_C_LONG, SQL_SUCCESS, nullptr, 3},
        {"bind record 1", 1, SQL_C_LONG, SQL_SUCCESS, nullptr, 3},
        {"count 1 drops 2 and 3", 0, 1, SQL_SUCCESS, nullptr, 1},
        {"count 5", 0, 5, SQL_SUCCESS, nullptr, 5},
        {"bind record 2 within the list", 2, SQL_C_SHORT, SQL_SUCCESS, nullptr, 5},
        {"negative count", 0, -1, SQL_ERROR, "07009", 5},
        {"most negative count", 0, -32768, SQL_ERROR, "07009", 5},
        {"count 0", 0, 0, SQL_SUCCESS, nullptr, 0},
    };
    for (const Step& step : kSteps)
    {
        SCOPED_TRACE(step.name);
        const SQLRETURN rc =
            (0 == step.record)
                ? Odbc().SQLSetDescField(ard, 0, SQL_DESC_COUNT, AsValue(step.value), 0)
                : Odbc().SQLSetDescField(ard, step.record, SQL_DESC_CONCISE_TYPE, AsValue(step.value), 0);
        EXPECT_EQ(step.rc, rc);
        // Read before ReadSmall, because the SQLGetDescField call in there replaces the
        // diagnostics of the step.
        EXPECT_EQ(DescStates(step.state), ReadStates(SQL_HANDLE_DESC, ard));
        EXPECT_EQ(step.count, ReadSmall(ard, 0, SQL_DESC_COUNT));
    }
    // After the refused counts the records are still there to read.
    ASSERT_EQ(SQL_SUCCESS, Odbc().SQLSetDescField(ard, 2, SQL_DESC_CONCISE_TYPE, AsValue(SQL_C_SHORT), 0));
    ASSERT_EQ(SQL_ERROR, Odbc().SQLSetDescField(ard, 0, SQL_DESC_COUNT, AsValue(-2), 0));
    // The last step left the count at 0, so binding record 2 made the list two records long. The
    // refused -2 must leave both records, neither dropping record 2 nor, as the next read shows,
    // adding a record 3.
    EXPECT_EQ(SQL_C_SHORT, ReadSmall(ard, 2, SQL_DESC_CONCISE_TYPE));
    SQLLEN value = 0;
    EXPECT_EQ(SQL_NO_DATA, ReadField(ard, 3, SQL_DESC_CONCISE_TYPE, value));
    // The same on the parameter descriptor.
    ASSERT_EQ(SQL_SUCCESS, Odbc().SQLSetDescField(ipd, 2, SQL_DESC_CONCISE_TYPE, AsValue(SQL_INTEGER), 0));
    EXPECT_EQ(SQL_ERROR, Odbc().SQLSetDescField(ipd, 0, SQL_DESC_COUNT, AsValue(-1), 0));
    EXPECT_EQ(DescStates("07009"), ReadStates(SQL_HANDLE_DESC, ipd));
    // The count is still the 2 that writing record 2 gave it.
    EXPECT_EQ(2, ReadSmall(ipd, 0, SQL_DESC_COUNT));
}

// Writes pointers and wide numbers and reads them back unchanged. The test pointer is the highest
// address minus 15, so it has all its upper bits set and a driver that kept only 32 bits of it
// would be noticed on a 64-bit build.
TEST_F(DescriptorsTest, PointerFieldsKeepTheirFullWidth)
{
    // Deferred pointers are stored as given and never read: none of these addresses is valid.
    const SQLPOINTER kPointer = reinterpret_cast<SQLPOINTER>(~static_cast<uintptr_t>(0) - 15);
    struct Case
    {
        char kind;
        SQLSMALLINT record;
        SQLSMALLINT field;
    };
    // Covers header fields on record 0 and deferred pointers of numbered records. The rows for
    // records 1 and 2 need no preparation, since writing a field past the end of the list creates
    // the records up to it.
    const Case kCases[] = {
        {'R', 0, SQL_DESC_ARRAY_STATUS_PTR},   {'R', 0, SQL_DESC_BIND_OFFSET_PTR},
        {'E', 0, SQL_DESC_BIND_OFFSET_PTR},    {'R', 1, SQL_DESC_DATA_PTR},
        {'R', 1, SQL_DESC_INDICATOR_PTR},      {'P', 2, SQL_DESC_OCTET_LENGTH_PTR},
        {'Q', 0, SQL_DESC_ROWS_PROCESSED_PTR}, {'I', 0, SQL_DESC_ROWS_PROCESSED_PTR},
        {'I', 0, SQL_DESC_ARRAY_STATUS_PTR},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(testing::Message() << c.kind << " field " << c.field);
        ASSERT_EQ(SQL_SUCCESS, Odbc().SQLSetDescField(Pick(c.kind), c.record, c.field, kPointer, 0));
        SQLPOINTER read = nullptr;
        SQLINTEGER length = 0;
        // The buffer length of 0 is deliberate: a pointer field has a fixed size, so the length
        // must not lead to a refusal or a cut value.
        EXPECT_EQ(SQL_SUCCESS, Odbc().SQLGetDescField(Pick(c.kind), c.record, c.field, &read, 0, &length));
        EXPECT_EQ(kPointer, read);
    }
    // Native-width numbers: the array size is an SQLULEN.
    const SQLULEN kSize = (sizeof(SQLULEN) > 4) ? (static_cast<SQLULEN>(1) << 40) + 3 : 0xFFFFFFF0u;
    // On a 64-bit build kSize is 1099511627776 + 3. A value cut to 32 bits would come back as 3,
    // so the read below tells a full-width store from a narrow one.
    ASSERT_EQ(SQL_SUCCESS,
              Odbc().SQLSetDescField(ard, 0, SQL_DESC_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(kSize), 0));
    SQLULEN size = 0;
    EXPECT_EQ(SQL_SUCCESS, Odbc().SQLGetDescField(ard, 0, SQL_DESC_ARRAY_SIZE, &size, 0, nullptr));
    EXPECT_EQ(kSize, size);
    // The row array size of the statement and the array size in the header of its ARD are one
    // value, so what was set through the descriptor has to appear through the statement attribute.
    SQLULEN attribute = 0;
    EXPECT_EQ(SQL_SUCCESS,
              Odbc().SQLGetStmtAttr(handles.stmt, SQL_ATTR_ROW_ARRAY_SIZE, &attribute, 0, nullptr));
    EXPECT_EQ(kSize, attribute);
    // SQL_DESC_BIND_TYPE is 32 bits wide and says so.
    ASSERT_EQ(SQL_SUCCESS, Odbc().SQLSetDescField(ard, 0, SQL_DESC_BIND_TYPE, AsValue(40), 0));
    SQLLEN bindType = 0;
    SQLINTEGER length = 0;
    EXPECT_EQ(SQL_SUCCESS, ReadField(ard, 0, SQL_DESC_BIND_TYPE, bindType, &length));
    EXPECT_EQ(40, bindType);
    // The reported length is the width of the field, 4, and not the size of the buffer, which is 8
    // on a 64-bit build.
    EXPECT_EQ(4, length);
}

TEST_F(DescriptorsTest, NamesOfParameterRecords)
{
    // A name on record 2 of an empty IPD makes records up to 2; record 1 reads the defaults.
    SQLCHAR name[] = "amount_in_euro";
    ASSERT_EQ(SQL_SUCCESS, Odbc().SQLSetDescField(ipd, 2, SQL_DESC_NAME, name, SQL_NTS));
    // The count follows the highest record written, so a single write to record 2 gives 2 although
    // record 1 was never touched.
    EXPECT_EQ(2, ReadSmall(ipd, 0, SQL_DESC_COUNT));
    EXPECT_EQ(SQL_PARAM_INPUT, ReadSmall(ipd, 1, SQL_DESC_PARAMETER_TYPE));
    EXPECT_EQ(SQL_NULLABLE, ReadSmall(ipd, 2, SQL_DESC_NULLABLE));
    // Cut names warn with 01004 and report the full length in bytes.
    SQLCHAR small[5] = {0};
    SQLINTEGER length = 0;
    EXPECT_EQ(SQL_SUCCESS_WITH_INFO,
              Odbc().SQLGetDescField(ipd, 2, SQL_DESC_NAME, small, sizeof(small), &length));
    EXPECT_EQ(DescStates("01004"), ReadStates(SQL_HANDLE_DESC, ipd));
    // A buffer of 5 bytes holds four characters and the terminator, so the 14 characters of the
    // name are cut to "amou". The length still reports 14, which lets a caller allocate 15 bytes
    // and read again.
    EXPECT_EQ(std::string("amou"), reinterpret_cast<char*>(small));
    EXPECT_EQ(14, length);
    // The record form counts characters and gives the nullability.
    SQLCHAR two[3] = {0};
    SQLSMALLINT nameLength = 0;
    // Starts with a value that is not one of the nullability codes 0, 1 and 2, so a call that
    // leaves it alone is noticed.
    SQLSMALLINT nullable = -1;
    EXPECT_EQ(SQL_SUCCESS_WITH_INFO, Odbc().SQLGetDescRec(ipd, 2, two, sizeof(two), &nameLength, nullptr,
                                                          nullptr, nullptr, nullptr, nullptr, &nullable));
    EXPECT_EQ(14, nameLength);
    EXPECT_EQ(SQL_NULLABLE, nullable);
    // A negative or, for wide text, odd length is refused before anything is read.
    EXPECT_EQ(SQL_ERROR, Odbc().SQLSetDescField(ipd, 1, SQL_DESC_NAME, name, -7));
    EXPECT_EQ(DescStates("HY090"), ReadStates(SQL_HANDLE_DESC, ipd));
    SQLWCHAR wide[] = {'a', 'b', 0};
    // The W call takes its length in bytes. Three bytes are one and a half UTF-16 units, which
    // cannot be a valid text length.
    EXPECT_EQ(SQL_ERROR, Odbc().SQLSetDescFieldW(ipd, 1, SQL_DESC_NAME, wide, 3));
    EXPECT_EQ(DescStates("HY090"), ReadStates(SQL_HANDLE_DESC, ipd));
    EXPECT_EQ(SQL_ERROR, Odbc().SQLGetDescField(ipd, 2, SQL_DESC_NAME, small, -1, &length));
    EXPECT_EQ(DescStates("HY090"), ReadStates(SQL_HANDLE_DESC, ipd));
}

// Sets whole records in one call and checks when type and code must fit together. An application
// record is checked by SQLSetDescRec itself, as record 2 of the ARD shows; on the IPD, writing
// SQL_DESC_DATA_PTR also triggers the check.
TEST_F(DescriptorsTest, SetDescRecAndItsConsistencyCheck)
{
    SQLINTEGER buffer = 0;
    SQLLEN length = 0;
    SQLLEN indicator = 0;
    EXPECT_EQ(SQL_SUCCESS,
              Odbc().SQLSetDescRec(ard, 1, SQL_C_LONG, 0, 4, 0, 0, &buffer, &length, &indicator));
    SQLPOINTER data = nullptr;
    EXPECT_EQ(SQL_SUCCESS, Odbc().SQLGetDescField(ard, 1, SQL_DESC_DATA_PTR, &data, 0, nullptr));
    EXPECT_EQ(static_cast<SQLPOINTER>(&buffer), data);
    // Setting the type again unbinds the record.
    ASSERT_EQ(SQL_SUCCESS, Odbc().SQLSetDescField(ard, 1, SQL_DESC_CONCISE_TYPE, AsValue(SQL_C_LONG), 0));
    EXPECT_EQ(SQL_SUCCESS, Odbc().SQLGetDescField(ard, 1, SQL_DESC_DATA_PTR, &data, 0, nullptr));
    // The pointer is gone even though the type was the same SQL_C_LONG as before. Code that sets
    // single fields therefore has to write the type first and the data pointer last.
    EXPECT_EQ(nullptr, data);
    // A datetime record whose code is no datetime code fails the check.
    EXPECT_EQ(SQL_ERROR, Odbc().SQLSetDescRec(ard, 2, SQL_DATETIME, 7, 0, 0, 0, &buffer, nullptr, nullptr));
    // The datetime codes are 1 to 3 for date, time and timestamp, so 7 cannot complete
    // SQL_DATETIME.
    EXPECT_EQ(DescStates("HY021"), ReadStates(SQL_HANDLE_DESC, ard));
    // The parameter descriptor checks its SQL type when a data pointer is set.
    EXPECT_EQ(SQL_SUCCESS,
              Odbc().SQLSetDescRec(ipd, 1, SQL_DATETIME, SQL_CODE_DATE, 0, 0, 0, &buffer, nullptr, nullptr));
    // The verbose type SQL_DATETIME and the code SQL_CODE_DATE were combined into the concise type
    // SQL_TYPE_DATE.
    EXPECT_EQ(SQL_TYPE_DATE, ReadSmall(ipd, 1, SQL_DESC_CONCISE_TYPE));
    // Record 3 has been given no SQL type, so the check that the pointer write starts finds
    // nothing valid and returns HY021.
    EXPECT_EQ(SQL_ERROR, Odbc().SQLSetDescField(ipd, 3, SQL_DESC_DATA_PTR, &buffer, 0));
    EXPECT_EQ(DescStates("HY021"), ReadStates(SQL_HANDLE_DESC, ipd));
    // The row descriptor takes no record.
    EXPECT_EQ(SQL_ERROR, Odbc().SQLSetDescRec(ird, 1, SQL_INTEGER, 0, 4, 0, 0, nullptr, nullptr, nullptr));
    EXPECT_EQ(DescStates("HY016"), ReadStates(SQL_HANDLE_DESC, ird));
    // A descriptor without bookmark record takes records from 1 on, and refuses record 0.
    EXPECT_EQ(SQL_SUCCESS,
              Odbc().SQLSetDescRec(apd, 1, SQL_C_LONG, 0, 4, 0, 0, &buffer, &length, &indicator));
    // The record call is stricter than the field call here: SQLSetDescField on record 0 of the APD
    // succeeds without effect, while SQLSetDescRec returns 07009.
    EXPECT_EQ(SQL_ERROR, Odbc().SQLSetDescRec(apd, 0, SQL_C_LONG, 0, 4, 0, 0, &buffer, &length, &indicator));
    EXPECT_EQ(DescStates("07009"), ReadStates(SQL_HANDLE_DESC, apd));
    // Negative record numbers.
    EXPECT_EQ(SQL_ERROR, Odbc().SQLSetDescRec(ard, -1, SQL_C_LONG, 0, 4, 0, 0, nullptr, nullptr, nullptr));
    EXPECT_EQ(DescStates("07009"), ReadStates(SQL_HANDLE_DESC, ard));
}

// Shows which descriptor each option of SQLFreeStmt empties. SQL_UNBIND brings the ARD from 2
// records to 0 and leaves the 3 of the APD; SQL_RESET_PARAMS then empties the APD but not the IPD.
TEST_F(DescriptorsTest, UnbindAndResetParametersEmptyTheApplicationDescriptors)
{
    ASSERT_EQ(SQL_SUCCESS, Odbc().SQLSetDescField(ard, 2, SQL_DESC_CONCISE_TYPE, AsValue(SQL_C_LONG), 0));
    ASSERT_EQ(SQL_SUCCESS, Odbc().SQLSetDescField(apd, 3, SQL_DESC_CONCISE_TYPE, AsValue(SQL_C_LONG), 0));
    ASSERT_EQ(SQL_SUCCESS, Odbc().SQLSetDescField(ipd, 3, SQL_DESC_CONCISE_TYPE, AsValue(SQL_INTEGER), 0));
    EXPECT_EQ(SQL_SUCCESS, Odbc().SQLFreeStmt(handles.stmt, SQL_UNBIND));
    EXPECT_EQ(0, ReadSmall(ard, 0, SQL_DESC_COUNT));
    EXPECT_EQ(3, ReadSmall(apd, 0, SQL_DESC_COUNT));
    EXPECT_EQ(SQL_SUCCESS, Odbc().SQLFreeStmt(handles.stmt, SQL_RESET_PARAMS));
    EXPECT_EQ(0, ReadSmall(apd, 0, SQL_DESC_COUNT));
    // The parameters' descriptions stay.
    EXPECT_EQ(3, ReadSmall(ipd, 0, SQL_DESC_COUNT));
}

TEST_F(DescriptorsTest, FreeingImplicitDescriptorsIsRefused)
{
    const SQLHDESC kImplicit[] = {ard, apd, ird, ipd};
    for (const SQLHDESC desc : kImplicit)
    {
        EXPECT_EQ(SQL_ERROR, Odbc().SQLFreeHandle(SQL_HANDLE_DESC, desc));
        // Reading the diagnostics from the same handle also shows that the refused free left the
        // descriptor usable.
        EXPECT_EQ(DescStates("HY017"), ReadStates(SQL_HANDLE_DESC, desc));
    }
}

} // namespace
} // namespace VaravDirectLoad
