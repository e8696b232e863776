// Reading interval literals (the body of an SQL interval literal, such as 3 12:30:00.5 or -2-06)
// from narrow character data into the ODBC interval structure of each C interval kind.
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_CHARTOINTERVALTYPESCONVERSION_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_CHARTOINTERVALTYPESCONVERSION_H

#include "Support/TypedDataWrapper/IntervalToIntervalTypesConversion.h"
#include "Support/TypedDataWrapper/TypedDataWrapperDefns.h"

#include <cstdint>

namespace Varav
{
namespace Support
{

class IConversionListener;

class CharToIntervalTypesConversion
{
public:
    enum ConversionStatus
    {
        STATUS_SUCCESS = 0,
        STATUS_INVALID_CHAR_VAL_FOR_CAST = 1,
        STATUS_FIELD_OVERFLOW_INVALID = 2,
        STATUS_FIELD_OVERFLOW_TOO_SMALL = 3,
        STATUS_FIELD_OVERFLOW_TOO_LARGE = 4,
        STATUS_FRACTION_ROUNDED_UP = 5,
        STATUS_FRACTION_ROUNDED_DOWN = 6
    };

    // A day-time literal as read: its fields, the unit it starts with (its leading field) and
    // the number of fields begun, the fraction included. The fraction is scaled up to the
    // precision asked for; fractionDigits counts the digits it holds.
    struct DaySecondValueStruct
    {
        uint32_t day;
        uint32_t hour;
        uint32_t minute;
        uint32_t second;
        uint32_t fraction;
        uint8_t fieldCount;
        uint8_t fractionDigits;
        IntervalToIntervalTypesConversion::IntervalUnit startUnit;
        bool isNegative;
    };

    // One field at io_position: up to 9 digits for the leading field, 1 or 2 for any other.
    static ConversionStatus ParseIntervalField(const char*& io_position, const char* in_end,
                                               bool in_isLeading, bool in_isNegative, uint32_t& out_value);

    // Reads a day-time literal: D, D H, D H:M, D H:M:S[.F], H:M, H:M:S[.F], M:S.F or S.F, each
    // optionally after "-"; trailing spaces are dropped. The shape is told by the separator
    // after the first number. io_value must be zeroed by the caller.
    static ConversionStatus CharToDaySecondInterval(const char* in_text, uint32_t in_length,
                                                    DaySecondValueStruct& io_value, int16_t in_precision);

    static void ConvertErrorPosting(ConversionStatus in_status, IConversionListener& in_listener);

    // The routine of the pairs from narrow character data to a C interval of kind in_target.
    // The length is set to the size of the interval structure first. in_precision (the seconds
    // precision) serves the kinds with seconds only.
    static void ConvertToCInterval(ZOVType in_target, const char* in_text, uint32_t in_length, void* out_dst,
                                   int32_t& io_dstLen, int16_t in_precision, uint32_t in_leadingPrecision,
                                   IConversionListener& in_listener);

private:
    static void ConvertToDayTimeInterval(const IntervalToIntervalTypesConversion::IntervalKind& in_kind,
                                         const char* in_text, uint32_t in_length, void* out_dst,
                                         int16_t in_precision, uint32_t in_leadingPrecision,
                                         IConversionListener& in_listener);

    static void ConvertToYearMonthInterval(const IntervalToIntervalTypesConversion::IntervalKind& in_kind,
                                           const char* in_text, uint32_t in_length, void* out_dst,
                                           uint32_t in_leadingPrecision, IConversionListener& in_listener);
};

} // namespace Support
} // namespace Varav

#endif
