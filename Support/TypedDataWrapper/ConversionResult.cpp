/*
 * Turns the outcome of a data conversion into a value that can be passed around and later
 * reported. One set of predefined results is built on first use; the MAKE_ functions return
 * references into it, while the functions that return an AutoPtr hand the caller a copy of its
 * own. Check then gives a result its effect: the two truncation warnings go to the listener and
 * control returns, and the other states end in an exception. The diagnostic state for both paths
 * comes from a table indexed by conversion state, so that table and the enumeration must stay in
 * step.
 */
#include "Support/TypedDataWrapper/ConversionResult.h"

#include "Support/ErrorException.h"
#include "Support/InvalidArgumentException.h"
#include "Support/IWarningListener.h"
#include "Support/NumberConverter.h"
#include "Support/SupportException.h"

#include <string>
#include <vector>

namespace Varav
{
namespace Support
{

namespace
{

// The component id travels with the message key: Check passes the two together to the listener or
// the exception, so a key has to be paired with the component it belongs to.
constexpr int32_t ODBC_COMPONENT = 1;
constexpr int32_t DSI_COMPONENT = 2;
constexpr int32_t SUPPORT_COMPONENT = 3;

// Common base for the results that need no indicator and use the support component. Both
// specifiers are left at their INVALID values by the constructor; the helpers below overwrite the
// one that applies.
ConversionResult MakeResult(const wchar_t* in_key, TypeConversionState in_state)
{
    return ConversionResult(varav_wstring(in_key), false, SUPPORT_COMPONENT, in_state);
}

// The three numeric-out-of-range results.
ConversionResult MakeNOOR(TypeConversionOverflowSpecifier in_specifier)
{
    // Key and state are the same for all three variants, so only the specifier tells a value that
    // is too large from one that is too small.
    ConversionResult result = MakeResult(L"NumericValOutOfRange", CONV_NUMERIC_OUT_OF_RANGE);
    result.SetOverflowSpecifier(in_specifier);
    return result;
}

// The three fractional-truncation results.
ConversionResult MakeFT(TypeConversionFractionalTruncationSpecifier in_specifier)
{
    // With this state Check posts a warning and returns, whichever specifier is set; the rounding
    // direction is extra information for code that inspects the result.
    ConversionResult result = MakeResult(L"FractionalTrunc", CONV_FRACTIONAL_TRUNCATION);
    result.SetFractionalTruncationSpecifier(in_specifier);
    return result;
}

// The three interval-field-overflow results.
ConversionResult MakeIFO(TypeConversionOverflowSpecifier in_specifier)
{
    ConversionResult result = MakeResult(L"IntervalFieldOverflow", CONV_INTERVAL_FIELD_OVERFLOW);
    result.SetOverflowSpecifier(in_specifier);
    return result;
}

// Every predefined result, built together on first use and never changed afterwards.
struct PredefinedResults
{
    ConversionResult logicError = MakeResult(L"ConvLogicError", CONV_LOGIC_ERROR);
    ConversionResult invalidDatetimeFormat = MakeResult(L"InvalidDatetimeFormat", CONV_INVALID_DATETIME_FORMAT);
    // Has its own key and state, but GetDiagState maps it to the same diagnostic state as
    // invalidDatetimeFormat.
    ConversionResult invalidDatetimeValue = MakeResult(L"InvalidDatetimeValue", CONV_INVALID_DATETIME_VALUE);
    ConversionResult datetimeFieldOverflow = MakeResult(L"DatetimeFieldOverflow", CONV_DATETIME_FIELD_OVERFLOW);
    ConversionResult invalidData = MakeResult(L"ConvInvalidData", CONV_INVALID_DATA);
    // The warning form of string truncation: Check posts it and returns. The result with the Err
    // key below makes Check throw instead.
    ConversionResult stringTruncation = MakeResult(L"StrRightTrunc", CONV_STRING_TRUNCATION);
    ConversionResult stringTruncationErr = MakeResult(L"StrRightTruncErr", CONV_STRING_TRUNCATION_ERR);
    // Combines the fractional truncation key with the string truncation error state. The state
    // decides what Check does, so this one throws with DIAG_STR_RIGHT_TRUNC_ERR, whereas the
    // results from MakeFT only post a warning.
    ConversionResult fractionalTruncationErr = MakeResult(L"FractionalTrunc", CONV_STRING_TRUNCATION_ERR);
    // Shares its state with the interval overflow results but keeps its own key. MakeResult sets
    // no specifier, so it reads as CONV_OVERFLOW_INVALID.
    ConversionResult invalidLeadingPrecision =
        MakeResult(L"InvalidLeadingPrecision", CONV_INTERVAL_FIELD_OVERFLOW);
    ConversionResult invalidCharValForCast = MakeResult(L"InvalidCharValForCast", CONV_INVALID_CHAR_VAL_FOR_CAST);
    ConversionResult outOfMemory = MakeResult(L"OutOfMemoryError", CONV_OUT_OF_MEMORY);
    ConversionResult invalidMultiFieldIntervalConversion =
        MakeResult(L"InvalidMultiFieldIntervalConversion", CONV_INVALID_MULTI_FIELD_INTERVAL_CONVERSION);
    // No diagnostic is ever made from this result: reporting it is an algorithm error.
    ConversionResult retrievalError =
        ConversionResult(varav_wstring(L"DataConvAlgorithmError"), false, DSI_COMPONENT, CONV_RETRIEVAL_ERROR);
    // Built directly rather than through MakeResult because it differs in two ways: the indicator
    // flag is true and the key belongs to the ODBC component.
    ConversionResult indicatorVarNotSupplied = ConversionResult(
        varav_wstring(L"NullIndPtrNotSupplied"), true, ODBC_COMPONENT, CONV_INDICATOR_VAR_NOT_SUPPLIED);
    ConversionResult numericOutOfRangeInvalid = MakeNOOR(CONV_OVERFLOW_INVALID);
    ConversionResult numericOutOfRangeTooSmall = MakeNOOR(CONV_OVERFLOW_TOO_SMALL);
    ConversionResult numericOutOfRangeTooLarge = MakeNOOR(CONV_OVERFLOW_TOO_LARGE);
    ConversionResult fractionalTruncationRoundedUp = MakeFT(CONV_FRACTION_ROUNDED_UP);
    ConversionResult fractionalTruncationRoundedDown = MakeFT(CONV_FRACTION_ROUNDED_DOWN);
    ConversionResult fractionalTruncationInvalid = MakeFT(CONV_FRACTION_INVALID);
    ConversionResult intervalFieldOverflowTooLarge = MakeIFO(CONV_OVERFLOW_TOO_LARGE);
    ConversionResult intervalFieldOverflowTooSmall = MakeIFO(CONV_OVERFLOW_TOO_SMALL);
    ConversionResult intervalFieldOverflowInvalid = MakeIFO(CONV_OVERFLOW_INVALID);
};

// A function-local static is initialised once even when several threads arrive together, and it
// does not depend on the order in which other files' globals are built. If building a result
// throws, the next call tries again. The object is const, so the references handed out can be
// shared between threads.
const PredefinedResults& Predefined()
{
    static const PredefinedResults s_results;
    return s_results;
}

// Reports a specifier outside the known values. The parameters are pushed in the order argument
// name, location, line. Location and line are fixed texts and not __FILE__ or __LINE__, so moving
// code here does not change the message. Being noreturn, it lets the callers' default branches end
// without returning a value.
[[noreturn]] void ThrowBadSpecifier(const wchar_t* in_argument, const wchar_t* in_line)
{
    std::vector<varav_wstring> params;
    params.push_back(varav_wstring(in_argument));
    params.push_back(varav_wstring(L"TypedDataWrapper/TypedDataWrapperDefns"));
    params.push_back(varav_wstring(in_line));
    throw InvalidArgumentException(SupportError(SI_ERR_INVALID_ARGUMENT_PARAM), params);
}

// Returns one of the three references it was given and copies nothing, so the answer lives as long
// as the caller's arguments. The three share a type, and the compiler cannot notice if they are
// passed in the wrong order: too large, too small, invalid.
const ConversionResult& SelectOverflow(TypeConversionOverflowSpecifier in_specifier, const ConversionResult& in_tooLarge,
                                       const ConversionResult& in_tooSmall, const ConversionResult& in_invalid,
                                       const wchar_t* in_line)
{
    switch (in_specifier)
    {
    case CONV_OVERFLOW_TOO_LARGE:
        return in_tooLarge;
    case CONV_OVERFLOW_TOO_SMALL:
        return in_tooSmall;
    case CONV_OVERFLOW_INVALID:
        return in_invalid;
    // An enum variable can hold a number that matches none of the cases, for example after a cast
    // from an integer. That raises an exception and is not treated as CONV_OVERFLOW_INVALID.
    default:
        ThrowBadSpecifier(L"in_overflowInfo", in_line);
    }
}

// Gives the caller a separate heap object, so calling a setter on it cannot alter the shared
// predefined result.
AutoPtr<ConversionResult> Copy(const ConversionResult& in_result)
{
    return AutoPtr<ConversionResult>(new ConversionResult(in_result));
}

// The column and row as message parameters; 0 means unknown.
std::vector<varav_wstring> PositionParameters(int16_t in_column, int32_t in_row)
{
    static const varav_wstring s_unknown(L"Unknown");
    std::vector<varav_wstring> params;
    // The column comes first and the row second, the reverse of the row and column arguments that
    // Check passes to the listener and exceptions. Column 3 with row 0 gives "3" and "Unknown".
    params.push_back((0 == in_column) ? s_unknown : NumberConverter::ConvertIntNativeToWString(in_column));
    params.push_back((0 == in_row) ? s_unknown : NumberConverter::ConvertIntNativeToWString(in_row));
    return params;
}

} // namespace

// For results whose diagnostic state follows from in_state. The custom SQLSTATE stays
// default-constructed, and the specifiers hold INVALID until a setter replaces them.
ConversionResult::ConversionResult(const varav_wstring& in_msgKey, bool in_isIndicatorRequired,
                                   int32_t in_componentId, TypeConversionState in_state, uint32_t in_extraValue)
    : m_msgKey(in_msgKey), m_isIndicatorRequired(in_isIndicatorRequired), m_componentId(in_componentId),
      m_state(in_state), m_overflowSpecifier(CONV_OVERFLOW_INVALID), m_fractionalSpecifier(CONV_FRACTION_INVALID),
      m_sqlState(), m_extraValue(in_extraValue)
{
}

// For results that bring their own SQLSTATE. The state is fixed to CONV_CUSTOM_SQLSTATE, which is
// what makes Check throw with m_sqlState and not with a state from the table.
ConversionResult::ConversionResult(const varav_wstring& in_msgKey, bool in_isIndicatorRequired,
                                   int32_t in_componentId, const SQLState& in_sqlState, uint32_t in_extraValue)
    : m_msgKey(in_msgKey), m_isIndicatorRequired(in_isIndicatorRequired), m_componentId(in_componentId),
      m_state(CONV_CUSTOM_SQLSTATE), m_overflowSpecifier(CONV_OVERFLOW_INVALID),
      m_fractionalSpecifier(CONV_FRACTION_INVALID), m_sqlState(in_sqlState), m_extraValue(in_extraValue)
{
}

// Maps a conversion state to the diagnostic state reported for it. The table is positional: a
// state added to the enumeration before CONV_RETRIEVAL_ERROR needs an entry at the same position,
// or later states map wrongly and the last one reads past the end.
DiagState ConversionResult::GetDiagState(TypeConversionState in_state)
{
    // Indexed by TypeConversionState; CONV_RETRIEVAL_ERROR has no entry.
    static constexpr DiagState STATES[] = {
        DIAG_GENERAL_ERROR,                       // CONV_LOGIC_ERROR
        DIAG_INVALID_DATETIME_FORMAT,             // CONV_INVALID_DATETIME_FORMAT
        DIAG_INVALID_DATETIME_FORMAT,             // CONV_INVALID_DATETIME_VALUE
        DIAG_DATETIME_FIELD_OVERFLOW,             // CONV_DATETIME_FIELD_OVERFLOW
        DIAG_GENERAL_ERROR,                       // CONV_INVALID_DATA
        DIAG_NUMERIC_VAL_OUT_OF_RANGE,            // CONV_NUMERIC_OUT_OF_RANGE
        DIAG_RESTRICTED_DATA_TYPE_ATTR_VIOLATION, // CONV_INVALID_MULTI_FIELD_INTERVAL_CONVERSION
        DIAG_STR_RIGHT_TRUNC_WARNING,             // CONV_STRING_TRUNCATION
        DIAG_STR_RIGHT_TRUNC_ERR,                 // CONV_STRING_TRUNCATION_ERR
        DIAG_FRACTIONAL_TRUNC,                    // CONV_FRACTIONAL_TRUNCATION
        DIAG_INTERVAL_FIELD_OVERFLOW,             // CONV_INTERVAL_FIELD_OVERFLOW
        DIAG_INVALID_CHAR_VAL_FOR_CAST,           // CONV_INVALID_CHAR_VAL_FOR_CAST
        DIAG_MEM_MANAGEMENT_ERR,                  // CONV_OUT_OF_MEMORY
        DIAG_INDICATOR_VAR_REQUIRED,              // CONV_INDICATOR_VAR_NOT_SUPPLIED
    };
    // Tested before the range check because this state has no table entry. The value returned is
    // only a general answer; Check uses the result's own SQLSTATE for such results.
    if (CONV_CUSTOM_SQLSTATE == in_state)
    {
        return DIAG_GENERAL_ERROR;
    }
    // Rejects negative values, CONV_RETRIEVAL_ERROR itself and anything above it, so the index
    // below stays within the table.
    if ((in_state < 0) || (in_state >= CONV_RETRIEVAL_ERROR))
    {
        throw SupportException(SupportError(SI_ERR_DATA_CONV_ALGORITHM_ERROR));
    }
    return STATES[in_state];
}

// Returns normally only for the two truncation warnings; in every other case it throws, so code
// after the call runs only when the converted value may still be used.
void ConversionResult::Check(IWarningListener& in_listener, int16_t in_column, int32_t in_row) const
{
    // Looked up before the switch so that a retrieval error leaves here with a SupportException
    // and never reaches the default branch as an ordinary conversion error.
    const DiagState state = GetDiagState(m_state);
    switch (m_state)
    {
    case CONV_STRING_TRUNCATION:
    case CONV_FRACTIONAL_TRUNCATION:
        in_listener.PostWarning(state, m_componentId, m_msgKey, in_row, in_column);
        return;
    // The message for this key takes the column and row as text parameters, in addition to the
    // numeric position given to the exception.
    case CONV_NUMERIC_OUT_OF_RANGE:
        throw ErrorException(state, m_componentId, m_msgKey, PositionParameters(in_column, in_row), in_row,
                             in_column);
    case CONV_CUSTOM_SQLSTATE:
        // A custom SQLSTATE can be combined with the numeric-out-of-range key. The parameters go
        // with the key and not with the state, so they have to be supplied here too.
        if (IsNumericOutOfRangeKey(m_msgKey))
        {
            throw ErrorException(m_sqlState, m_componentId, m_msgKey, PositionParameters(in_column, in_row), in_row,
                                 in_column);
        }
        throw ErrorException(m_sqlState, m_componentId, m_msgKey, in_row, in_column);
    // Covers the remaining states that have a table entry; their messages are raised without
    // parameters.
    default:
        throw ErrorException(state, m_componentId, m_msgKey, in_row, in_column);
    }
}

// Exact, case-sensitive comparison with the key that MakeNOOR uses; if that key is changed, this
// one must change with it.
bool ConversionResult::IsNumericOutOfRangeKey(const varav_wstring& in_msgKey)
{
    static const varav_wstring s_key(L"NumericValOutOfRange");
    return s_key == in_msgKey;
}

// Like the other MAKE_ functions, returns a reference into the shared set: nothing is allocated
// after the first call, and the caller must not delete it.
const ConversionResult& ConversionResult::MAKE_LOGIC_ERROR()
{
    return Predefined().logicError;
}

const ConversionResult& ConversionResult::MAKE_INVALID_DATETIME_FORMAT()
{
    return Predefined().invalidDatetimeFormat;
}

const ConversionResult& ConversionResult::MAKE_INVALID_DATETIME_VALUE()
{
    return Predefined().invalidDatetimeValue;
}

const ConversionResult& ConversionResult::MAKE_DATETIME_FIELD_OVERFLOW()
{
    return Predefined().datetimeFieldOverflow;
}

const ConversionResult& ConversionResult::MAKE_INVALID_DATA()
{
    return Predefined().invalidData;
}

const ConversionResult& ConversionResult::MAKE_STRING_TRUNCATION()
{
    return Predefined().stringTruncation;
}

const ConversionResult& ConversionResult::MAKE_STRING_TRUNCATION_ERR()
{
    return Predefined().stringTruncationErr;
}

const ConversionResult& ConversionResult::MAKE_INVALID_LEADING_PRECISION()
{
    return Predefined().invalidLeadingPrecision;
}

const ConversionResult& ConversionResult::MAKE_INVALID_CHAR_VAL_FOR_CAST()
{
    return Predefined().invalidCharValForCast;
}

const ConversionResult& ConversionResult::MAKE_OUT_OF_MEMORY()
{
    return Predefined().outOfMemory;
}

const ConversionResult& ConversionResult::MAKE_INVALID_MULTI_FIELD_INTERVAL_CONVERSION()
{
    return Predefined().invalidMultiFieldIntervalConversion;
}

const ConversionResult& ConversionResult::MAKE_RETRIEVAL_ERROR()
{
    return Predefined().retrievalError;
}

const ConversionResult& ConversionResult::MAKE_INDICATOR_VAR_NOT_SUPPLIED()
{
    return Predefined().indicatorVarNotSupplied;
}

// Picks among three prebuilt results that differ only in their specifier. An unknown specifier
// throws InvalidArgumentException.
const ConversionResult& ConversionResult::MAKE_NUMERIC_OUT_OF_RANGE(TypeConversionOverflowSpecifier in_overflowInfo)
{
    const PredefinedResults& results = Predefined();
    return SelectOverflow(in_overflowInfo, results.numericOutOfRangeTooLarge, results.numericOutOfRangeTooSmall,
                          results.numericOutOfRangeInvalid, L"560");
}

const ConversionResult& ConversionResult::MAKE_INTERVAL_FIELD_OVERFLOW(TypeConversionOverflowSpecifier in_overflowInfo)
{
    const PredefinedResults& results = Predefined();
    return SelectOverflow(in_overflowInfo, results.intervalFieldOverflowTooLarge,
                          results.intervalFieldOverflowTooSmall, results.intervalFieldOverflowInvalid, L"632");
}

// Has a switch of its own because the fractional specifier is a different enumeration from the one
// SelectOverflow accepts.
const ConversionResult& ConversionResult::MAKE_FRACTIONAL_TRUNCATION(
    TypeConversionFractionalTruncationSpecifier in_fractionalTruncationInfo)
{
    const PredefinedResults& results = Predefined();
    switch (in_fractionalTruncationInfo)
    {
    case CONV_FRACTION_ROUNDED_UP:
        return results.fractionalTruncationRoundedUp;
    case CONV_FRACTION_ROUNDED_DOWN:
        return results.fractionalTruncationRoundedDown;
    case CONV_FRACTION_INVALID:
        return results.fractionalTruncationInvalid;
    default:
        ThrowBadSpecifier(L"in_fractionalTruncationInfo", L"608");
    }
}

// This and the functions below pair a MAKE_ lookup with Copy, so each call allocates a new result
// that the returned AutoPtr holds.
AutoPtr<ConversionResult> ConversionResult::LOGIC_ERROR_CONV_RESULT()
{
    return Copy(MAKE_LOGIC_ERROR());
}

AutoPtr<ConversionResult> ConversionResult::INVALID_DATETIME_FORMAT_CONV_RESULT()
{
    return Copy(MAKE_INVALID_DATETIME_FORMAT());
}

AutoPtr<ConversionResult> ConversionResult::INVALID_DATETIME_VALUE_CONV_RESULT()
{
    return Copy(MAKE_INVALID_DATETIME_VALUE());
}

AutoPtr<ConversionResult> ConversionResult::DATETIME_FIELD_OVERFLOW_CONV_RESULT()
{
    return Copy(MAKE_DATETIME_FIELD_OVERFLOW());
}

AutoPtr<ConversionResult> ConversionResult::INVALID_DATA_CONV_RESULT()
{
    return Copy(MAKE_INVALID_DATA());
}

AutoPtr<ConversionResult> ConversionResult::STRING_TRUNCATION_CONV_RESULT()
{
    return Copy(MAKE_STRING_TRUNCATION());
}

AutoPtr<ConversionResult> ConversionResult::STRING_TRUNCATION_ERR_CONV_RESULT()
{
    return Copy(MAKE_STRING_TRUNCATION_ERR());
}

// Reads the shared set directly, since this result has no MAKE_ function to go through.
AutoPtr<ConversionResult> ConversionResult::FRACTIONAL_TRUNCATION_ERR_CONV_RESULT()
{
    return Copy(Predefined().fractionalTruncationErr);
}

AutoPtr<ConversionResult> ConversionResult::INVALID_LEADING_PRECISION_CONV_RESULT()
{
    return Copy(MAKE_INVALID_LEADING_PRECISION());
}

// Differs from its MAKE_ namesake only by the prefix, but returns an owned copy where that one
// returns a shared reference.
AutoPtr<ConversionResult> ConversionResult::INVALID_CHAR_VAL_FOR_CAST()
{
    return Copy(MAKE_INVALID_CHAR_VAL_FOR_CAST());
}

AutoPtr<ConversionResult> ConversionResult::OUT_OF_MEMORY_CONV_RESULT()
{
    return Copy(MAKE_OUT_OF_MEMORY());
}

AutoPtr<ConversionResult> ConversionResult::INVALID_MULTI_FIELD_INTERVAL_CONVERSION()
{
    return Copy(MAKE_INVALID_MULTI_FIELD_INTERVAL_CONVERSION());
}

// The result can be created and copied like the others; it is Check that refuses it, by way of
// GetDiagState.
AutoPtr<ConversionResult> ConversionResult::RETRIEVAL_ERROR_CONV_RESULT()
{
    return Copy(MAKE_RETRIEVAL_ERROR());
}

AutoPtr<ConversionResult> ConversionResult::INDICATOR_VAR_NOT_SUPPLIED_CONV_RESULT()
{
    return Copy(MAKE_INDICATOR_VAR_NOT_SUPPLIED());
}

// The specifier is resolved before anything is copied, so a bad one throws without a result having
// been allocated.
AutoPtr<ConversionResult> ConversionResult::NUMERIC_OUT_OF_RANGE_CONV_RESULT(
    TypeConversionOverflowSpecifier in_overflowInfo)
{
    return Copy(MAKE_NUMERIC_OUT_OF_RANGE(in_overflowInfo));
}

AutoPtr<ConversionResult> ConversionResult::INTERVAL_FIELD_OVERFLOW_CONV_RESULT(
    TypeConversionOverflowSpecifier in_overflowInfo)
{
    return Copy(MAKE_INTERVAL_FIELD_OVERFLOW(in_overflowInfo));
}

AutoPtr<ConversionResult> ConversionResult::FRACTIONAL_TRUNCATION_CONV_RESULT(
    TypeConversionFractionalTruncationSpecifier in_fractionalTruncationInfo)
{
    return Copy(MAKE_FRACTIONAL_TRUNCATION(in_fractionalTruncationInfo));
}

} // namespace Support
} // namespace Varav
