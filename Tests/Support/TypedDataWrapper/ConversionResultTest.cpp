/*
 * Checks the predefined conversion results and what Check does with them. A table pairs each
 * shared object with the function that makes its heap copy and with the expected fields and
 * diagnostics; two tests walk it, one comparing fields, the other running Check, which either
 * posts a warning to the listener or throws. Further tests cover the row and column texts of a
 * numeric overflow, custom SQL states, states that end as algorithm errors, refused specifiers,
 * and copying. The tests that call Check use strict listener mocks, so an unexpected warning is a
 * failure.
 */
#include "Support/TypedDataWrapper/ConversionResult.h"

#include "Common/MockWarningListener.h"
#include "Support/ErrorException.h"
#include "Support/InvalidArgumentException.h"
#include "Support/SupportException.h"

#include <gtest/gtest.h>

#include <string>

using namespace Varav::Support;
using Varav::Tests::MockWarningListener;
using ::testing::_;
using ::testing::StrictMock;

namespace
{

// Both pointer types take no arguments, so a factory that needs a specifier can enter the table
// only through a wrapper that fixes one.
typedef const ConversionResult& (*SharedFn)();
// Yields a new object on each call, whereas SharedFn refers to one that lives on between calls.
typedef AutoPtr<ConversionResult> (*HeapFn)();

// These wrappers must pass the reference through. The first table test calls each one twice and
// compares addresses, which a return by value would break.
const ConversionResult& NoorTooLarge() { return ConversionResult::MAKE_NUMERIC_OUT_OF_RANGE(CONV_OVERFLOW_TOO_LARGE); }
const ConversionResult& NoorTooSmall() { return ConversionResult::MAKE_NUMERIC_OUT_OF_RANGE(CONV_OVERFLOW_TOO_SMALL); }
const ConversionResult& NoorInvalid() { return ConversionResult::MAKE_NUMERIC_OUT_OF_RANGE(CONV_OVERFLOW_INVALID); }
const ConversionResult& IfoTooLarge() { return ConversionResult::MAKE_INTERVAL_FIELD_OVERFLOW(CONV_OVERFLOW_TOO_LARGE); }
const ConversionResult& IfoTooSmall() { return ConversionResult::MAKE_INTERVAL_FIELD_OVERFLOW(CONV_OVERFLOW_TOO_SMALL); }
const ConversionResult& IfoInvalid() { return ConversionResult::MAKE_INTERVAL_FIELD_OVERFLOW(CONV_OVERFLOW_INVALID); }
// Fractional truncation takes its own enum, so the table keeps separate overflow and fraction
// columns.
const ConversionResult& FtUp() { return ConversionResult::MAKE_FRACTIONAL_TRUNCATION(CONV_FRACTION_ROUNDED_UP); }
const ConversionResult& FtDown() { return ConversionResult::MAKE_FRACTIONAL_TRUNCATION(CONV_FRACTION_ROUNDED_DOWN); }
const ConversionResult& FtInvalid() { return ConversionResult::MAKE_FRACTIONAL_TRUNCATION(CONV_FRACTION_INVALID); }
// Heap counterparts of the wrappers above, in the same order. A table row must pair two wrappers
// with the same specifier, or the field comparison fails.
AutoPtr<ConversionResult> HeapNoorTooLarge()
{
    return ConversionResult::NUMERIC_OUT_OF_RANGE_CONV_RESULT(CONV_OVERFLOW_TOO_LARGE);
}
AutoPtr<ConversionResult> HeapNoorTooSmall()
{
    return ConversionResult::NUMERIC_OUT_OF_RANGE_CONV_RESULT(CONV_OVERFLOW_TOO_SMALL);
}
AutoPtr<ConversionResult> HeapNoorInvalid()
{
    return ConversionResult::NUMERIC_OUT_OF_RANGE_CONV_RESULT(CONV_OVERFLOW_INVALID);
}
AutoPtr<ConversionResult> HeapIfoTooLarge()
{
    return ConversionResult::INTERVAL_FIELD_OVERFLOW_CONV_RESULT(CONV_OVERFLOW_TOO_LARGE);
}
AutoPtr<ConversionResult> HeapIfoTooSmall()
{
    return ConversionResult::INTERVAL_FIELD_OVERFLOW_CONV_RESULT(CONV_OVERFLOW_TOO_SMALL);
}
AutoPtr<ConversionResult> HeapIfoInvalid()
{
    return ConversionResult::INTERVAL_FIELD_OVERFLOW_CONV_RESULT(CONV_OVERFLOW_INVALID);
}
AutoPtr<ConversionResult> HeapFtUp()
{
    return ConversionResult::FRACTIONAL_TRUNCATION_CONV_RESULT(CONV_FRACTION_ROUNDED_UP);
}
AutoPtr<ConversionResult> HeapFtDown()
{
    return ConversionResult::FRACTIONAL_TRUNCATION_CONV_RESULT(CONV_FRACTION_ROUNDED_DOWN);
}
AutoPtr<ConversionResult> HeapFtInvalid()
{
    return ConversionResult::FRACTIONAL_TRUNCATION_CONV_RESULT(CONV_FRACTION_INVALID);
}

struct Case
{
    const char* name;
    SharedFn shared;
    HeapFn heap;
    // Expected in the result itself and again, unchanged, in the warning or exception that Check
    // produces.
    const wchar_t* key;
    // 3 in each row except the one for the missing indicator variable, which has 1. Check must
    // hand it on as it is.
    int32_t component;
    TypeConversionState state;
    // CONV_OVERFLOW_INVALID fills the rows where a direction does not apply. It is also an
    // accepted argument of the overflow factories, as the rows ending in _INVALID show.
    TypeConversionOverflowSpecifier overflow;
    TypeConversionFractionalTruncationSpecifier fraction;
    // Selects the path expected of Check: true for a posted warning and a normal return, false for
    // an ErrorException. It is true for STRING_TRUNCATION and the three fractional truncations,
    // while STRING_TRUNCATION_ERR throws.
    bool isWarning;
    // Not one to one with the conversion state: invalid datetime format and invalid datetime value
    // share one diagnostic state, and so do logic error and invalid data.
    DiagState diagState;
    const char* sqlState;
};

// Expands to the first two initialisers of a row: R(LOGIC_ERROR) gives "LOGIC_ERROR" and
// &ConversionResult::MAKE_LOGIC_ERROR. The heap function is written out in each row because its
// name follows no single pattern; INVALID_CHAR_VAL_FOR_CAST, for one, has no _CONV_RESULT suffix.
#define R(name) #name, &ConversionResult::MAKE_##name
// INVALID_LEADING_PRECISION has the same conversion state and SQL state as the interval field
// overflow rows, so only its message key tells it from the one with an invalid specifier. A check
// by state alone would miss a mix-up between the two.
const Case kCases[] = {
    {R(LOGIC_ERROR), &ConversionResult::LOGIC_ERROR_CONV_RESULT, L"ConvLogicError", 3, CONV_LOGIC_ERROR,
     CONV_OVERFLOW_INVALID, CONV_FRACTION_INVALID, false, DIAG_GENERAL_ERROR, "HY000"},
    {R(INVALID_DATETIME_FORMAT), &ConversionResult::INVALID_DATETIME_FORMAT_CONV_RESULT, L"InvalidDatetimeFormat",
     3, CONV_INVALID_DATETIME_FORMAT, CONV_OVERFLOW_INVALID, CONV_FRACTION_INVALID, false,
     DIAG_INVALID_DATETIME_FORMAT, "22007"},
    {R(INVALID_DATETIME_VALUE), &ConversionResult::INVALID_DATETIME_VALUE_CONV_RESULT, L"InvalidDatetimeValue", 3,
     CONV_INVALID_DATETIME_VALUE, CONV_OVERFLOW_INVALID, CONV_FRACTION_INVALID, false,
     DIAG_INVALID_DATETIME_FORMAT, "22007"},
    {R(DATETIME_FIELD_OVERFLOW), &ConversionResult::DATETIME_FIELD_OVERFLOW_CONV_RESULT, L"DatetimeFieldOverflow",
     3, CONV_DATETIME_FIELD_OVERFLOW, CONV_OVERFLOW_INVALID, CONV_FRACTION_INVALID, false,
     DIAG_DATETIME_FIELD_OVERFLOW, "22008"},
    {R(INVALID_DATA), &ConversionResult::INVALID_DATA_CONV_RESULT, L"ConvInvalidData", 3, CONV_INVALID_DATA,
     CONV_OVERFLOW_INVALID, CONV_FRACTION_INVALID, false, DIAG_GENERAL_ERROR, "HY000"},
    {R(STRING_TRUNCATION), &ConversionResult::STRING_TRUNCATION_CONV_RESULT, L"StrRightTrunc", 3,
     CONV_STRING_TRUNCATION, CONV_OVERFLOW_INVALID, CONV_FRACTION_INVALID, true, DIAG_STR_RIGHT_TRUNC_WARNING,
     "01004"},
    {R(STRING_TRUNCATION_ERR), &ConversionResult::STRING_TRUNCATION_ERR_CONV_RESULT, L"StrRightTruncErr", 3,
     CONV_STRING_TRUNCATION_ERR, CONV_OVERFLOW_INVALID, CONV_FRACTION_INVALID, false, DIAG_STR_RIGHT_TRUNC_ERR,
     "22001"},
    {R(INVALID_LEADING_PRECISION), &ConversionResult::INVALID_LEADING_PRECISION_CONV_RESULT,
     L"InvalidLeadingPrecision", 3, CONV_INTERVAL_FIELD_OVERFLOW, CONV_OVERFLOW_INVALID, CONV_FRACTION_INVALID,
     false, DIAG_INTERVAL_FIELD_OVERFLOW, "22015"},
    {R(INVALID_CHAR_VAL_FOR_CAST), &ConversionResult::INVALID_CHAR_VAL_FOR_CAST, L"InvalidCharValForCast", 3,
     CONV_INVALID_CHAR_VAL_FOR_CAST, CONV_OVERFLOW_INVALID, CONV_FRACTION_INVALID, false,
     DIAG_INVALID_CHAR_VAL_FOR_CAST, "22018"},
    {R(OUT_OF_MEMORY), &ConversionResult::OUT_OF_MEMORY_CONV_RESULT, L"OutOfMemoryError", 3, CONV_OUT_OF_MEMORY,
     CONV_OVERFLOW_INVALID, CONV_FRACTION_INVALID, false, DIAG_MEM_MANAGEMENT_ERR, "HY013"},
    {R(INVALID_MULTI_FIELD_INTERVAL_CONVERSION), &ConversionResult::INVALID_MULTI_FIELD_INTERVAL_CONVERSION,
     L"InvalidMultiFieldIntervalConversion", 3, CONV_INVALID_MULTI_FIELD_INTERVAL_CONVERSION, CONV_OVERFLOW_INVALID,
     CONV_FRACTION_INVALID, false, DIAG_RESTRICTED_DATA_TYPE_ATTR_VIOLATION, "07006"},
    {R(INDICATOR_VAR_NOT_SUPPLIED), &ConversionResult::INDICATOR_VAR_NOT_SUPPLIED_CONV_RESULT,
     L"NullIndPtrNotSupplied", 1, CONV_INDICATOR_VAR_NOT_SUPPLIED, CONV_OVERFLOW_INVALID, CONV_FRACTION_INVALID,
     false, DIAG_INDICATOR_VAR_REQUIRED, "22002"},
    {"NUMERIC_OUT_OF_RANGE_TOO_LARGE", &NoorTooLarge, &HeapNoorTooLarge, L"NumericValOutOfRange", 3,
     CONV_NUMERIC_OUT_OF_RANGE, CONV_OVERFLOW_TOO_LARGE, CONV_FRACTION_INVALID, false,
     DIAG_NUMERIC_VAL_OUT_OF_RANGE, "22003"},
    {"NUMERIC_OUT_OF_RANGE_TOO_SMALL", &NoorTooSmall, &HeapNoorTooSmall, L"NumericValOutOfRange", 3,
     CONV_NUMERIC_OUT_OF_RANGE, CONV_OVERFLOW_TOO_SMALL, CONV_FRACTION_INVALID, false,
     DIAG_NUMERIC_VAL_OUT_OF_RANGE, "22003"},
    {"NUMERIC_OUT_OF_RANGE_INVALID", &NoorInvalid, &HeapNoorInvalid, L"NumericValOutOfRange", 3,
     CONV_NUMERIC_OUT_OF_RANGE, CONV_OVERFLOW_INVALID, CONV_FRACTION_INVALID, false, DIAG_NUMERIC_VAL_OUT_OF_RANGE,
     "22003"},
    {"INTERVAL_FIELD_OVERFLOW_TOO_LARGE", &IfoTooLarge, &HeapIfoTooLarge, L"IntervalFieldOverflow", 3,
     CONV_INTERVAL_FIELD_OVERFLOW, CONV_OVERFLOW_TOO_LARGE, CONV_FRACTION_INVALID, false,
     DIAG_INTERVAL_FIELD_OVERFLOW, "22015"},
    {"INTERVAL_FIELD_OVERFLOW_TOO_SMALL", &IfoTooSmall, &HeapIfoTooSmall, L"IntervalFieldOverflow", 3,
     CONV_INTERVAL_FIELD_OVERFLOW, CONV_OVERFLOW_TOO_SMALL, CONV_FRACTION_INVALID, false,
     DIAG_INTERVAL_FIELD_OVERFLOW, "22015"},
    {"INTERVAL_FIELD_OVERFLOW_INVALID", &IfoInvalid, &HeapIfoInvalid, L"IntervalFieldOverflow", 3,
     CONV_INTERVAL_FIELD_OVERFLOW, CONV_OVERFLOW_INVALID, CONV_FRACTION_INVALID, false, DIAG_INTERVAL_FIELD_OVERFLOW,
     "22015"},
    {"FRACTIONAL_TRUNCATION_ROUNDED_UP", &FtUp, &HeapFtUp, L"FractionalTrunc", 3, CONV_FRACTIONAL_TRUNCATION,
     CONV_OVERFLOW_INVALID, CONV_FRACTION_ROUNDED_UP, true, DIAG_FRACTIONAL_TRUNC, "01S07"},
    {"FRACTIONAL_TRUNCATION_ROUNDED_DOWN", &FtDown, &HeapFtDown, L"FractionalTrunc", 3, CONV_FRACTIONAL_TRUNCATION,
     CONV_OVERFLOW_INVALID, CONV_FRACTION_ROUNDED_DOWN, true, DIAG_FRACTIONAL_TRUNC, "01S07"},
    {"FRACTIONAL_TRUNCATION_INVALID", &FtInvalid, &HeapFtInvalid, L"FractionalTrunc", 3, CONV_FRACTIONAL_TRUNCATION,
     CONV_OVERFLOW_INVALID, CONV_FRACTION_INVALID, true, DIAG_FRACTIONAL_TRUNC, "01S07"},
};
#undef R

// Compares getter by getter, so that a failure names the field that differs. A field added to
// ConversionResult needs a line here, or a heap copy that loses it goes unnoticed.
void ExpectSameFields(const ConversionResult& in_expected, const ConversionResult& in_actual)
{
    EXPECT_EQ(in_expected.GetMessageKey(), in_actual.GetMessageKey());
    EXPECT_EQ(in_expected.IsIndicatorRequired(), in_actual.IsIndicatorRequired());
    EXPECT_EQ(in_expected.GetComponentId(), in_actual.GetComponentId());
    EXPECT_EQ(in_expected.GetConversionState(), in_actual.GetConversionState());
    EXPECT_EQ(in_expected.GetOverflowSpecifier(), in_actual.GetOverflowSpecifier());
    EXPECT_EQ(in_expected.GetFractionalTruncationSpecifier(), in_actual.GetFractionalTruncationSpecifier());
    EXPECT_EQ(in_expected.GetCustomSqlState(), in_actual.GetCustomSqlState());
    EXPECT_EQ(in_expected.GetExtraValue(), in_actual.GetExtraValue());
}

} // namespace

TEST(ConversionResultTest, PredefinedResultsAndTheirHeapCopies)
{
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.name);
        const ConversionResult& shared = c.shared();
        // Compares addresses, not contents: two equal but separate objects would fail.
        EXPECT_EQ(&shared, &c.shared()) << "a shared result is one object";
        EXPECT_EQ(varav_wstring(c.key), shared.GetMessageKey());
        EXPECT_EQ(c.component, shared.GetComponentId());
        EXPECT_EQ(c.state, shared.GetConversionState());
        EXPECT_EQ(c.overflow, shared.GetOverflowSpecifier());
        EXPECT_EQ(c.fraction, shared.GetFractionalTruncationSpecifier());
        // The flag must be set for the missing indicator variable and clear for each other row.
        EXPECT_EQ(CONV_INDICATOR_VAR_NOT_SUPPLIED == c.state, shared.IsIndicatorRequired());
        // Predefined results carry no SQL state of their own; one is present when it is given to
        // the constructor, as in CustomSqlStateIsReported.
        EXPECT_FALSE(shared.GetCustomSqlState().IsSet());
        EXPECT_EQ(0u, shared.GetExtraValue());

        AutoPtr<ConversionResult> copy(c.heap());
        // An ASSERT, because the copy is dereferenced below and a null one must end the test
        // first.
        ASSERT_FALSE(copy.IsNull());
        EXPECT_NE(&shared, copy.Get()) << "a heap copy is a new object";
        ExpectSameFields(shared, *copy);
    }
}

TEST(ConversionResultTest, CheckPostsWarningsAndThrowsErrorsWithTheirStates)
{
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.name);
        // Created inside the loop, so its expectation is verified at the end of each row and the
        // trace names the row at fault. In rows that throw no call is expected, which also proves
        // that an error posts no warning.
        StrictMock<MockWarningListener> listener;
        if (c.isWarning)
        {
            // PostWarning takes the row before the column, while Check takes the column before the
            // row. The distinct values 17 and 3 would expose a swap.
            EXPECT_CALL(listener, PostWarning(c.diagState, c.component, varav_wstring(c.key), 17, 3));
            c.shared().Check(listener, 3, 17);
            // Leaves before the try block, because a warning must let Check return. An exception
            // thrown here would escape the test body and be reported by gtest as a failure.
            continue;
        }
        try
        {
            c.shared().Check(listener, 3, 17);
            // Reached only if Check returns. Without it, an error result that does not throw would
            // pass, since the expectations sit in the handler.
            ADD_FAILURE() << "no exception";
        }
        catch (const ErrorException& e)
        {
            EXPECT_EQ(c.diagState, e.GetStateKey());
            EXPECT_EQ(std::string(c.sqlState), SQLState(e.GetStateKey()).c_str());
            EXPECT_FALSE(e.HasCustomState());
            EXPECT_EQ(c.component, e.GetComponentId());
            EXPECT_EQ(varav_wstring(c.key), e.GetMessageKeyOrText());
            EXPECT_EQ(17, e.GetRowNumber());
            EXPECT_EQ(3, e.GetColumnNumber());
            // Only a numeric overflow adds parameters to its message. Their contents are checked
            // in NumericOutOfRangeNamesItsPosition.
            EXPECT_EQ(CONV_NUMERIC_OUT_OF_RANGE == c.state, e.HasMessageParams());
        }
    }
}

TEST(ConversionResultTest, NumericOutOfRangeNamesItsPosition)
{
    // Local to this test, where it hides the table's Case.
    struct Case
    {
        int16_t column;
        int32_t row;
        const wchar_t* columnText;
        const wchar_t* rowText;
    };
    // Zero means that the position is not known and must show as "Unknown". Column and row are
    // replaced separately: {0, 5} gives "Unknown" and "5", {4, 0} gives "4" and "Unknown".
    const Case kPositions[] = {
        {0, 0, L"Unknown", L"Unknown"},
        {3, 17, L"3", L"17"},
        {0, 5, L"Unknown", L"5"},
        {4, 0, L"4", L"Unknown"},
    };
    StrictMock<MockWarningListener> listener;
    for (const Case& p : kPositions)
    {
        SCOPED_TRACE(p.row);
        try
        {
            ConversionResult::MAKE_NUMERIC_OUT_OF_RANGE(CONV_OVERFLOW_TOO_SMALL).Check(listener, p.column, p.row);
            ADD_FAILURE() << "no exception";
        }
        catch (const ErrorException& e)
        {
            // Ends the test on a wrong count, since indexing a shorter list below would be
            // undefined. The column text comes first, then the row.
            ASSERT_EQ(2u, e.GetMessageParams().size());
            EXPECT_EQ(varav_wstring(p.columnText), e.GetMessageParams()[0]);
            EXPECT_EQ(varav_wstring(p.rowText), e.GetMessageParams()[1]);
        }
    }
}

TEST(ConversionResultTest, CustomSqlStateIsReported)
{
    StrictMock<MockWarningListener> listener;
    // Giving an SQLState to the constructor sets the conversion state to CONV_CUSTOM_SQLSTATE. No
    // overflow direction is stored, although the key is that of a numeric overflow.
    const ConversionResult withPosition(varav_wstring(L"NumericValOutOfRange"), false, 2, SQLState("HY020"));
    EXPECT_EQ(CONV_CUSTOM_SQLSTATE, withPosition.GetConversionState());
    EXPECT_EQ(CONV_OVERFLOW_INVALID, withPosition.GetOverflowSpecifier());
    try
    {
        withPosition.Check(listener, 2, 9);
        ADD_FAILURE() << "no exception";
    }
    catch (const ErrorException& e)
    {
        ASSERT_TRUE(e.HasCustomState());
        EXPECT_STREQ("HY020", e.GetCustomState().c_str());
        // The custom text travels beside the state key, which becomes the general error. Code that
        // reads only the key therefore does not see HY020.
        EXPECT_EQ(DIAG_GENERAL_ERROR, e.GetStateKey());
        EXPECT_EQ(2, e.GetComponentId());
        // A custom state with the numeric overflow key still gets the two position texts, here "2"
        // for the column and "9" for the row.
        ASSERT_EQ(2u, e.GetMessageParams().size());
        EXPECT_EQ(varav_wstring(L"2"), e.GetMessageParams()[0]);
        EXPECT_EQ(varav_wstring(L"9"), e.GetMessageParams()[1]);
    }

    // Another custom result, with a different key, component and SQL state. It must have no
    // message parameters, yet still carry row and column as numbers.
    const ConversionResult withoutPosition(varav_wstring(L"SomethingElse"), false, 1, SQLState("42000"));
    try
    {
        withoutPosition.Check(listener, 2, 9);
        ADD_FAILURE() << "no exception";
    }
    catch (const ErrorException& e)
    {
        EXPECT_STREQ("42000", e.GetCustomState().c_str());
        EXPECT_FALSE(e.HasMessageParams());
        EXPECT_EQ(9, e.GetRowNumber());
        EXPECT_EQ(2, e.GetColumnNumber());
    }
}

TEST(ConversionResultTest, RetrievalErrorAndUnknownStatesAreAlgorithmErrors)
{
    StrictMock<MockWarningListener> listener;
    // The cast makes a state for which Check must have no ordinary outcome. Its key X must not
    // reach the exception, which has the algorithm error key instead.
    const ConversionResult unknown(varav_wstring(L"X"), false, 3, static_cast<TypeConversionState>(16));
    // Holds addresses only: one of a shared object, the other of the local above, which outlives
    // the loop.
    const ConversionResult* kResults[] = {&ConversionResult::MAKE_RETRIEVAL_ERROR(), &unknown};
    for (const ConversionResult* result : kResults)
    {
        try
        {
            result->Check(listener, 1, 1);
            ADD_FAILURE() << "no exception";
        }
        catch (const SupportException& e)
        {
            EXPECT_EQ(varav_wstring(L"DataConvAlgorithmError"), e.GetMessageKeyOrText());
            EXPECT_EQ(DIAG_GENERAL_ERROR, e.GetStateKey());
            // The component belongs to the exception, not to the result: the retrieval error has
            // 2, as checked after the loop, but is still reported with 3.
            EXPECT_EQ(3, e.GetComponentId());
            // The position is not passed on. Check receives row 1, but the exception must hold -1.
            EXPECT_EQ(-1, e.GetRowNumber());
        }
    }
    EXPECT_EQ(2, ConversionResult::MAKE_RETRIEVAL_ERROR().GetComponentId());
}

TEST(ConversionResultTest, BadSpecifiersAreRefused)
{
    struct Case
    {
        const char* name;
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*call)();
        // Name of the refused parameter, expected as the first message parameter.
        const wchar_t* argument;
        // Expected as text in the third message parameter. The shared and the heap factory of a
        // kind must give the same value: 560 for numeric, 632 for interval, 608 for fraction.
        // These literals must change together with the values reported by the code under test.
        const wchar_t* line;
    };
    // The value 3 lies outside the accepted specifiers, and -1 tries the other side for the
    // numeric heap factory. Each kind is tried by both routes, since a heap copy must be refused
    // just like a shared result.
    const Case kBad[] = {
        {"numeric shared",
         [] { ConversionResult::MAKE_NUMERIC_OUT_OF_RANGE(static_cast<TypeConversionOverflowSpecifier>(3)); },
         L"in_overflowInfo", L"560"},
        {"numeric heap",
         [] { ConversionResult::NUMERIC_OUT_OF_RANGE_CONV_RESULT(static_cast<TypeConversionOverflowSpecifier>(-1)); },
         L"in_overflowInfo", L"560"},
        {"interval shared",
         [] { ConversionResult::MAKE_INTERVAL_FIELD_OVERFLOW(static_cast<TypeConversionOverflowSpecifier>(3)); },
         L"in_overflowInfo", L"632"},
        {"interval heap",
         [] {
             ConversionResult::INTERVAL_FIELD_OVERFLOW_CONV_RESULT(static_cast<TypeConversionOverflowSpecifier>(3));
         },
         L"in_overflowInfo", L"632"},
        {"fraction shared",
         [] {
             ConversionResult::MAKE_FRACTIONAL_TRUNCATION(static_cast<TypeConversionFractionalTruncationSpecifier>(3));
         },
         L"in_fractionalTruncationInfo", L"608"},
        {"fraction heap",
         [] {
             ConversionResult::FRACTIONAL_TRUNCATION_CONV_RESULT(
                 static_cast<TypeConversionFractionalTruncationSpecifier>(3));
         },
         L"in_fractionalTruncationInfo", L"608"},
    };
    for (const Case& c : kBad)
    {
        SCOPED_TRACE(c.name);
        try
        {
            // The result is discarded, as the factory itself must throw. A bad specifier may not
            // survive until Check.
            c.call();
            ADD_FAILURE() << "no exception";
        }
        catch (const InvalidArgumentException& e)
        {
            EXPECT_EQ(varav_wstring(L"InvalidArgumentParam"), e.GetMessageKeyOrText());
            EXPECT_EQ(3, e.GetComponentId());
            // The three parameters are the argument, the source name and the number as text. The
            // count is asserted first because all three are indexed below.
            ASSERT_EQ(3u, e.GetMessageParams().size());
            EXPECT_EQ(varav_wstring(c.argument), e.GetMessageParams()[0]);
            EXPECT_EQ(varav_wstring(L"TypedDataWrapper/TypedDataWrapperDefns"), e.GetMessageParams()[1]);
            EXPECT_EQ(varav_wstring(c.line), e.GetMessageParams()[2]);
        }
    }
}

TEST(ConversionResultTest, CopiesAreIndependent)
{
    ConversionResult copy(ConversionResult::MAKE_STRING_TRUNCATION());
    // Overwrites a result of another kind, so the key checked below must come from the assignment
    // and not from the construction.
    copy = ConversionResult::MAKE_NUMERIC_OUT_OF_RANGE(CONV_OVERFLOW_TOO_LARGE);
    // Assigning a result to itself keeps it.
    const ConversionResult& same = copy;
    copy = same;
    EXPECT_EQ(varav_wstring(L"NumericValOutOfRange"), copy.GetMessageKey());
    // Changes the copy from too large to too small. If the copy shared state with its source, the
    // predefined result would change for later users as well.
    copy.SetOverflowSpecifier(CONV_OVERFLOW_TOO_SMALL);
    // The shared result is untouched.
    EXPECT_EQ(CONV_OVERFLOW_TOO_LARGE,
              ConversionResult::MAKE_NUMERIC_OUT_OF_RANGE(CONV_OVERFLOW_TOO_LARGE).GetOverflowSpecifier());
}
