// The errors of the support library; each value is the row of SupportError::s_errorTable that
// gives its diagnostic state and message key.
#ifndef VARAV_SUPPORT_SUPPORTERRORTYPE_H
#define VARAV_SUPPORT_SUPPORTERRORTYPE_H

namespace Varav
{
namespace Support
{

enum SupportErrorType
{
    SI_ERR_STR_RIGHT_TRUNC = 0, // "StrRightTrunc"
    SI_ERR_FRACTIONAL_TRUNC = 1, // "FractionalTrunc"
    SI_ERR_RESTRICTED_DATA_TYPE_ATTR_VIOLATION = 2, // "RestrictedDataTypeAttrViolation"
    SI_ERR_INVALID_MULTI_FIELD_INTERVAL_CONVERSION = 3, // "InvalidMultiFieldIntervalConversion"
    SI_ERR_STR_RIGHT_TRUNC_ERR = 4, // "StrRightTruncErr"
    SI_ERR_NUMERIC_VAL_OUT_OF_RANGE = 5, // "NumericValOutOfRange"
    SI_ERR_INVALID_DATETIME_FORMAT = 6, // "InvalidDatetimeFormat"
    SI_ERR_INVALID_DATE_FORMAT = 7, // "InvalidDateFormat"
    SI_ERR_INVALID_TIME_FORMAT = 8, // "InvalidTimeFormat"
    SI_ERR_INVALID_TIMESTAMP_FORMAT = 9, // "InvalidTimestampFormat"
    SI_ERR_INVALID_DATETIME_VALUE = 10, // "InvalidDatetimeValue"
    SI_ERR_INVALID_DATE_VALUE = 11, // "InvalidDateValue"
    SI_ERR_INVALID_TIME_VALUE = 12, // "InvalidTimeValue"
    SI_ERR_INVALID_TIMESTAMP_VALUE = 13, // "InvalidTimestampValue"
    SI_ERR_INVALID_YEAR_MONTH_INTERVAL_VALUE = 14, // "InvalidYearMonthIntervalValue"
    SI_ERR_INVALID_DAY_HOUR_INTERVAL_VALUE = 15, // "InvalidDayHourIntervalValue"
    SI_ERR_INVALID_DAY_MINUTE_INTERVAL_VALUE = 16, // "InvalidDayMinuteIntervalValue"
    SI_ERR_INVALID_DAY_SECOND_INTERVAL_VALUE = 17, // "InvalidDaySecondIntervalValue"
    SI_ERR_INVALID_HOUR_MINUTE_INTERVAL_VALUE = 18, // "InvalidHourMinuteIntervalValue"
    SI_ERR_INVALID_HOUR_SECOND_INTERVAL_VALUE = 19, // "InvalidHourSecondIntervalValue"
    SI_ERR_INVALID_MINUTE_SECOND_INTERVAL_VALUE = 20, // "InvalidMinuteSecondIntervalValue"
    SI_ERR_INVALID_SECOND_INTERVAL_VALUE = 21, // "InvalidSecondIntervalValue"
    SI_ERR_INVALID_SINGLE_FIELD_INTERVAL_VALUE = 22, // "InvalidSingleFieldIntervalValue"
    SI_ERR_INTERVAL_ARITH_OVERFLOW = 23, // "IntervalArithOverflow"
    SI_ERR_DATETIME_FIELD_OVERFLOW = 24, // "DatetimeFieldOverflow"
    SI_ERR_INTERVAL_FIELD_OVERFLOW = 25, // "IntervalFieldOverflow"
    SI_ERR_LEADING_PRECISION_EXCEEDED = 26, // "LeadingPrecisionExceeded"
    SI_ERR_FRACTIONAL_PRECISION_EXCEEDED = 27, // "FractionalPrecisionExceeded"
    SI_ERR_INVALID_CHAR_VAL_FOR_CAST = 28, // "InvalidCharValForCast"
    SI_ERR_INVALID_GUID_VALUE = 29, // "InvalidGuidValue"
    SI_ERR_CONV_INVALID_DATA = 30, // "ConvInvalidData"
    SI_ERR_CONV_LOGIC_ERROR = 31, // "ConvLogicError"
    SI_ERR_INVALID_ARGUMENT = 32, // "InvalidArgument"
    SI_ERR_INVALID_ARGUMENT_PARAM = 33, // "InvalidArgumentParam"
    SI_ERR_INVALID_OPERATION = 34, // "InvalidOperation"
    SI_ERR_DATA_CONV_ALGORITHM_ERROR = 35, // "DataConvAlgorithmError"
    SI_ERR_DATA_CONV_NOT_SUPPORTED = 36, // "DataConvNotSupported"
    SI_ERR_DATA_CONV_ALGORITHM_NOT_SUPPORTED = 37, // "DataConvAlgorithmNotSupported"
    SI_ERR_SEMAPHORE_MAX_VALUE = 38, // "ErrSemaphoreMaxValue"
    SI_ERR_SEMAPHORE_INIT = 39, // "ErrSemaphoreInit"
    SI_ERR_ZOV_TYPE_NOT_FOUND_FOR_C_TYPE = 40, // "ZOVTypeNotFoundForCType"
    SI_ERR_ZOV_NUMERIC_ARITHMETIC_ERROR = 41, // "ZOVNumericArithmeticError"
    SI_ERR_ZOV_NUMERIC_OPERATION_ON_INVALID = 42, // "ZOVNumericOperationOnInvalid"
    SI_ERR_ZOV_NUMERIC_STRING_ERROR = 43, // "ZOVNumericStringError"
    SI_ERR_ZOV_NUMERIC_VALUE_ERROR = 44, // "ZOVNumericValueError"
    SI_ERR_ZOV_NUMERIC_OUT_OF_RANGE_ERROR = 45, // "ZOVNumericOutOfRangeError"
    SI_ERR_ZOV_TYPE_NOT_FOUND_FOR_SQL_TYPE = 46, // "ZOVTypeNotFoundForSqlType"
    SI_ERR_UNEXPECTED_BUFFER_END = 47, // "UnexpectedBufferEnd"
    SI_ERR_DETECTED_BUFFER_DESCRIPTOR_LOOP = 48, // "DetectedBufferDescriptorLoop"
    SI_ERR_CANNOT_GENERATE_HANDLE = 49, // "CannotGenerateHandle"
    SI_ERR_WARNING_LISTENER_NOT_VALID = 50, // "WarningListenerNotValid"
    SI_ERR_PREC_LESS_THAN_ZERO = 51, // "PrecLessThanZero"
    SI_ERR_MAX_PRECISION_EXCEEDED = 52, // "MaxPrecisionExceeded"
    SI_ERR_SCALE_LESS_THAN_ZERO = 53, // "ScaleLessThanZero"
    SI_ERR_HANDLE_INSERTION_FAILED = 54, // "HandleInsertionFailed"
    SI_ERR_SQLTDW_TYPE_NOT_SUPPORTED = 55, // "SQLTDWTypeNotSupported"
    SI_ERR_SQL_TYPE_NOT_SUPPORTED = 56, // "SQLTypeNotSupported"
    SI_ERR_INVALID_PARAM_SQL_DATA_TYPE = 57, // "InvalidParamSqlDataType"
    SI_ERR_OUT_OF_MEMORY_ERROR = 58, // "OutOfMemoryError"
    SI_ERR_OUT_OF_MEM_TO_SERIALIZE = 59, // "OutOfMemToSerialize"
    SI_ERR_INTEGRATED_SECURITY_AUTH_FAILED = 60, // "IntegratedSecurityAuthFailed"
    SI_ERR_FAILED_TO_ACQUIRE_CREDENTIALS = 61, // "FailedToAcquireCredentials"
    SI_ERR_GSSAPI_LOAD_FAILED = 62, // "GSSAPILoadFailed"
    SI_ERR_THREAD_IMPERSONATION_FAILED = 63, // "ThreadImpersonationFailed"
    SI_ERR_FAILED_TO_GET_USERNAME = 64, // "FailedToGetUsername"
    SI_ERR_SECURITY_CONTEXT_IN_PROGRESS = 65, // "SecurityContextInProgress"
    SI_ERR_NO_SECURITY_API = 66, // "NoSecurityAPI"
    SI_ERR_ICU_FUNCTION_ERROR = 67, // "ICUFunctionError"
};

// The number of support errors, 0 to NUM_SUPPORT_ERROR_TYPES - 1.
const int NUM_SUPPORT_ERROR_TYPES = 68;

} // namespace Support
} // namespace Varav

#endif
