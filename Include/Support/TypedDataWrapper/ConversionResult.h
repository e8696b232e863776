// The outcome of one value conversion: a message key and component, the kind of outcome and,
// for overflows and fractional truncation, which way the value went. Success is no result at
// all. Predefined results are handed out shared (MAKE_...: never freed) or as heap copies
// (..._CONV_RESULT and the two without the suffix: the caller owns them). Check turns a
// result into a posted warning or a thrown error.
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONRESULT_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONRESULT_H

#include "Support/AutoPtr.h"
#include "Support/DiagState.h"
#include "Support/SQLState.h"
#include "Support/TypedDataWrapper/TypedDataWrapperDefns.h"
#include "Support/varav_wstring.h"

namespace Varav
{
namespace Support
{

class IWarningListener;

class ConversionResult
{
public:
    // Both specifiers start as invalid (no direction); the SQLSTATE is cleared.
    ConversionResult(const varav_wstring& in_msgKey, bool in_isIndicatorRequired, int32_t in_componentId,
                     TypeConversionState in_state, uint32_t in_extraValue = 0);

    // A result in the state CONV_CUSTOM_SQLSTATE that reports the given SQLSTATE.
    ConversionResult(const varav_wstring& in_msgKey, bool in_isIndicatorRequired, int32_t in_componentId,
                     const SQLState& in_sqlState, uint32_t in_extraValue = 0);

    ConversionResult(const ConversionResult&) = default;
    ConversionResult& operator=(const ConversionResult&) = default;
    ~ConversionResult() = default;

    const varav_wstring& GetMessageKey() const { return m_msgKey; }
    // Set only by the result that reports a NULL value without an indicator buffer.
    bool IsIndicatorRequired() const { return m_isIndicatorRequired; }
    int32_t GetComponentId() const { return m_componentId; }
    TypeConversionState GetConversionState() const { return m_state; }
    TypeConversionOverflowSpecifier GetOverflowSpecifier() const { return m_overflowSpecifier; }
    void SetOverflowSpecifier(TypeConversionOverflowSpecifier in_value) { m_overflowSpecifier = in_value; }
    TypeConversionFractionalTruncationSpecifier GetFractionalTruncationSpecifier() const
    {
        return m_fractionalSpecifier;
    }
    void SetFractionalTruncationSpecifier(TypeConversionFractionalTruncationSpecifier in_value)
    {
        m_fractionalSpecifier = in_value;
    }
    // Set only in the state CONV_CUSTOM_SQLSTATE.
    const SQLState& GetCustomSqlState() const { return m_sqlState; }
    uint32_t GetExtraValue() const { return m_extraValue; }

    // Reports the result for the given column and row (0: unknown): string truncation and
    // fractional truncation are posted to the listener as warnings and Check returns; every
    // other state is thrown as an ErrorException.
    void Check(IWarningListener& in_listener, int16_t in_column, int32_t in_row) const;

    // The diagnostic state a result of the given state is reported with (DIAG_GENERAL_ERROR for
    // CONV_CUSTOM_SQLSTATE, whose results carry their own SQLSTATE). Throws SupportException
    // (DataConvAlgorithmError) for CONV_RETRIEVAL_ERROR and unknown states, which no
    // diagnostic can be made from.
    static DiagState GetDiagState(TypeConversionState in_state);

    // Results with this key report the column and row as message parameters, also when they
    // carry their own SQLSTATE.
    static bool IsNumericOutOfRangeKey(const varav_wstring& in_msgKey);

    // Shared predefined results.
    static const ConversionResult& MAKE_LOGIC_ERROR();
    static const ConversionResult& MAKE_INVALID_DATETIME_FORMAT();
    static const ConversionResult& MAKE_INVALID_DATETIME_VALUE();
    static const ConversionResult& MAKE_DATETIME_FIELD_OVERFLOW();
    static const ConversionResult& MAKE_INVALID_DATA();
    static const ConversionResult& MAKE_STRING_TRUNCATION();
    static const ConversionResult& MAKE_STRING_TRUNCATION_ERR();
    static const ConversionResult& MAKE_INVALID_LEADING_PRECISION();
    static const ConversionResult& MAKE_INVALID_CHAR_VAL_FOR_CAST();
    static const ConversionResult& MAKE_OUT_OF_MEMORY();
    static const ConversionResult& MAKE_INVALID_MULTI_FIELD_INTERVAL_CONVERSION();
    static const ConversionResult& MAKE_RETRIEVAL_ERROR();
    static const ConversionResult& MAKE_INDICATOR_VAR_NOT_SUPPLIED();
    // These three throw InvalidArgumentException for a specifier outside 0 to 2.
    static const ConversionResult& MAKE_NUMERIC_OUT_OF_RANGE(TypeConversionOverflowSpecifier in_overflowInfo);
    static const ConversionResult& MAKE_INTERVAL_FIELD_OVERFLOW(TypeConversionOverflowSpecifier in_overflowInfo);
    static const ConversionResult& MAKE_FRACTIONAL_TRUNCATION(
        TypeConversionFractionalTruncationSpecifier in_fractionalTruncationInfo);

    // Heap copies of the same results, owned by the caller.
    static AutoPtr<ConversionResult> LOGIC_ERROR_CONV_RESULT();
    static AutoPtr<ConversionResult> INVALID_DATETIME_FORMAT_CONV_RESULT();
    static AutoPtr<ConversionResult> INVALID_DATETIME_VALUE_CONV_RESULT();
    static AutoPtr<ConversionResult> DATETIME_FIELD_OVERFLOW_CONV_RESULT();
    static AutoPtr<ConversionResult> INVALID_DATA_CONV_RESULT();
    static AutoPtr<ConversionResult> STRING_TRUNCATION_CONV_RESULT();
    static AutoPtr<ConversionResult> STRING_TRUNCATION_ERR_CONV_RESULT();
    // A fraction an application's value would lose on its way in: refused as 22001, with the
    // fractional-truncation text.
    static AutoPtr<ConversionResult> FRACTIONAL_TRUNCATION_ERR_CONV_RESULT();
    static AutoPtr<ConversionResult> INVALID_LEADING_PRECISION_CONV_RESULT();
    static AutoPtr<ConversionResult> INVALID_CHAR_VAL_FOR_CAST();
    static AutoPtr<ConversionResult> OUT_OF_MEMORY_CONV_RESULT();
    static AutoPtr<ConversionResult> INVALID_MULTI_FIELD_INTERVAL_CONVERSION();
    static AutoPtr<ConversionResult> RETRIEVAL_ERROR_CONV_RESULT();
    static AutoPtr<ConversionResult> INDICATOR_VAR_NOT_SUPPLIED_CONV_RESULT();
    // These three select before they allocate, so a bad specifier allocates nothing.
    static AutoPtr<ConversionResult> NUMERIC_OUT_OF_RANGE_CONV_RESULT(TypeConversionOverflowSpecifier in_overflowInfo);
    static AutoPtr<ConversionResult> INTERVAL_FIELD_OVERFLOW_CONV_RESULT(
        TypeConversionOverflowSpecifier in_overflowInfo);
    static AutoPtr<ConversionResult> FRACTIONAL_TRUNCATION_CONV_RESULT(
        TypeConversionFractionalTruncationSpecifier in_fractionalTruncationInfo);

private:
    varav_wstring m_msgKey;
    bool m_isIndicatorRequired;
    int32_t m_componentId;
    TypeConversionState m_state;
    TypeConversionOverflowSpecifier m_overflowSpecifier;
    TypeConversionFractionalTruncationSpecifier m_fractionalSpecifier;
    SQLState m_sqlState;
    uint32_t m_extraValue;
};

} // namespace Support
} // namespace Varav

#endif
