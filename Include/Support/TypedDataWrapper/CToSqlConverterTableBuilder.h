// Fills the converter factory's C-to-SQL table: the builders that convert application values
// (bound parameters, data sent in chunks) into SQL values. The cells are data: GetCToSqlCell
// says what each pair of C type and SQL type gets.
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_CTOSQLCONVERTERTABLEBUILDER_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_CTOSQLCONVERTERTABLEBUILDER_H

#include "Support/TypedDataWrapper/ConverterBuilderFuncs.h"
#include "Support/TypedDataWrapper/ConverterSpec.h"

namespace Varav
{
namespace Support
{

// Stores a builder into every supported cell of the table (rows indexed by C type code) and
// writes no other cell, so the caller clears the table first.
void InitializeCToSqlConverterTable(CToSqlBuilderRow* io_table);

// How a cell builds its converter.
enum CToSqlBuilderKind : int32_t
{
    CTS_EMPTY = 0,    // no converter: the pair is not supported
    CTS_CONVERTER,    // always the named converter instance
    CTS_IDENT_CHAR,   // text to text: a copy or a transcoder, chosen by encodings
    CTS_FIXED_TO_CHAR // a fixed-size C value to text, narrow or wide by the target's encoding
};

struct CToSqlCell
{
    CToSqlBuilderKind builder;
    ConverterSpec converter; // for CTS_CONVERTER
};

// The family converter of a C interval kind (to text or a number) with the given target
// argument.
constexpr ConverterSpec CIntervalFamilyConverter(int32_t in_cType, ConverterValue in_target)
{
    switch (in_cType)
    {
    case ZOV_C_INTERVAL_DAY:
    case ZOV_C_INTERVAL_HOUR:
    case ZOV_C_INTERVAL_MINUTE:
    case ZOV_C_INTERVAL_MONTH:
    case ZOV_C_INTERVAL_YEAR:
        return MakeConverterSpec(CK_CTS_INTERVAL_SINGLE_FIELD, in_target, CV_NONE, in_cType);
    case ZOV_C_INTERVAL_SECOND:
        return MakeConverterSpec(CK_CTS_INTERVAL_SECOND, in_target);
    case ZOV_C_INTERVAL_DAY_TO_HOUR:
        return MakeConverterSpec(CK_CTS_INTERVAL_DAY_HOUR, in_target);
    case ZOV_C_INTERVAL_DAY_TO_MINUTE:
        return MakeConverterSpec(CK_CTS_INTERVAL_DAY_MINUTE, in_target);
    case ZOV_C_INTERVAL_DAY_TO_SECOND:
        return MakeConverterSpec(CK_CTS_INTERVAL_DAY_SECOND, in_target);
    case ZOV_C_INTERVAL_HOUR_TO_MINUTE:
        return MakeConverterSpec(CK_CTS_INTERVAL_HOUR_MINUTE, in_target);
    case ZOV_C_INTERVAL_HOUR_TO_SECOND:
        return MakeConverterSpec(CK_CTS_INTERVAL_HOUR_SECOND, in_target);
    case ZOV_C_INTERVAL_MINUTE_TO_SECOND:
        return MakeConverterSpec(CK_CTS_INTERVAL_MINUTE_SECOND, in_target);
    case ZOV_C_INTERVAL_YEAR_TO_MONTH:
        return MakeConverterSpec(CK_CTS_INTERVAL_YEAR_MONTH, in_target);
    default:
        return MakeConverterSpec(CK_NONE);
    }
}

// The converter that writes a fixed-size C value as text: the narrow one for an ASCII-based
// target encoding, the wide one otherwise. CK_NONE for C types that are not fixed-size values.
constexpr ConverterSpec CFixedToSqlCharConverter(int32_t in_cType, bool in_isWide)
{
    const ConverterValue width = in_isWide ? CV_WIDE : CV_NARROW;
    const ConverterValue value = CValueOf(in_cType);
    return (ZOV_C_BIT == in_cType) ? MakeConverterSpec(CK_BIT, width)
           : (ZOV_C_NUMERIC == in_cType)
               ? MakeConverterSpec(in_isWide ? CK_C_EXACT_NUM_TO_WCHAR : CK_C_EXACT_NUM_TO_CHAR)
           : IsIntegerValue(value) ? MakeConverterSpec(IsSignedIntegerValue(value)
                                                           ? (in_isWide ? CK_NUM_TO_WCHAR : CK_NUM_TO_CHAR)
                                                           : (in_isWide ? CK_UNUM_TO_WCHAR : CK_UNUM_TO_CHAR),
                                                       value)
           : ((ZOV_C_FLOAT == in_cType) || (ZOV_C_DOUBLE == in_cType))
               ? MakeConverterSpec(in_isWide ? CK_APPROX_NUM_TO_WCHAR : CK_APPROX_NUM_TO_CHAR, value)
           : (ZOV_C_TYPE_DATE == in_cType)      ? MakeConverterSpec(CK_DATE, width)
           : (ZOV_C_TYPE_TIME == in_cType)      ? MakeConverterSpec(CK_TIME, width)
           : (ZOV_C_TYPE_TIMESTAMP == in_cType) ? MakeConverterSpec(CK_TIMESTAMP, width)
           : IsCIntervalCode(in_cType)          ? CIntervalFamilyConverter(in_cType, width)
           : (ZOV_C_GUID == in_cType)           ? MakeConverterSpec(CK_GUID_TO_CHAR, width)
                                                : MakeConverterSpec(CK_NONE);
}

constexpr CToSqlCell MakeCToSqlCell(const ConverterSpec& in_converter)
{
    return CToSqlCell{(CK_NONE == in_converter.kind) ? CTS_EMPTY : CTS_CONVERTER, in_converter};
}

// The cell of a C type (row) and an SQL type (column).
constexpr CToSqlCell GetCToSqlCell(int32_t in_cType, int32_t in_sqlType)
{
    const ConverterSpec none = MakeConverterSpec(CK_NONE);
    if ((in_cType < ZOV_C_CHAR) || (in_cType > ZOV_C_GUID) || (in_sqlType < ZOV_SQL_CHAR) ||
        (in_sqlType > ZOV_SQL_GUID))
    {
        return CToSqlCell{CTS_EMPTY, none};
    }
    const ConverterValue target = SqlValueOf(in_sqlType);

    // Text converts to every SQL type.
    if ((ZOV_C_CHAR == in_cType) || (ZOV_C_WCHAR == in_cType))
    {
        return IsSqlCharacterCode(in_sqlType)
                   ? CToSqlCell{CTS_IDENT_CHAR, none}
                   : MakeCToSqlCell(TextToSqlConverter(ZOV_C_WCHAR == in_cType, in_sqlType));
    }

    // So do bytes: copied into text and binary values, taken as the bytes of a fixed-size value.
    if (ZOV_C_BINARY == in_cType)
    {
        return MakeCToSqlCell(IsSqlCharacterCode(in_sqlType) ? MakeConverterSpec(CK_C_BIN_TO_VAR_LEN)
                              : IsSqlBinaryCode(in_sqlType)
                                  ? MakeConverterSpec(CK_IDENT_VAR_LEN)
                                  : MakeConverterSpec(CK_C_BIN_TO_FIXED_LEN, target));
    }

    // Every other C type is a fixed-size value and writes itself as text.
    if (IsSqlCharacterCode(in_sqlType))
    {
        return CToSqlCell{CTS_FIXED_TO_CHAR, none};
    }

    const ConverterValue source = CValueOf(in_cType);
    const bool isNumberTarget = IsSqlExactNumericCode(in_sqlType) || IsSqlIntegerCode(in_sqlType) ||
                                (ZOV_SQL_REAL == in_sqlType) || IsSqlDoubleCode(in_sqlType);

    // Towards the intervals and itself, bit is an unsigned 8-bit integer.
    if (ZOV_C_BIT == in_cType)
    {
        return MakeCToSqlCell((ZOV_SQL_BIT == in_sqlType) ? MakeConverterSpec(CK_IDENT_FIXED_LEN, CV_UINT8)
                              : isNumberTarget            ? MakeConverterSpec(CK_BIT, target)
                              : IsSqlIntervalCode(in_sqlType)
                                  ? NumberToIntervalConverter(CV_UINT8, in_sqlType)
                                  : none);
    }

    if (ZOV_C_NUMERIC == in_cType)
    {
        return MakeCToSqlCell(
            (ZOV_SQL_BIT == in_sqlType)         ? MakeConverterSpec(CK_NUM_TO_BIT, CV_NUMERIC_STRUCT)
            : IsSqlExactNumericCode(in_sqlType) ? MakeConverterSpec(CK_C_EXACT_NUM_TO_VAZ_EXACT_NUM)
            : isNumberTarget                    ? MakeConverterSpec(CK_C_EXACT_NUM_TO_NUM, target)
            : IsSqlIntervalCode(in_sqlType)     ? NumberToIntervalConverter(CV_NUMERIC_STRUCT, in_sqlType)
                                                : none);
    }

    if (IsCIntegerCode(in_cType))
    {
        return MakeCToSqlCell((ZOV_SQL_BIT == in_sqlType) ? MakeConverterSpec(CK_NUM_TO_BIT, source)
                              : IsSqlExactNumericCode(in_sqlType)
                                  ? MakeConverterSpec(CK_NUM_TO_VAZ_EXACT_NUM, source)
                              : IsSqlIntegerCode(in_sqlType)
                                  ? ((source == target) ? MakeConverterSpec(CK_IDENT_FIXED_LEN, source)
                                                        : IntegerToIntegerConverter(source, target))
                              : isNumberTarget ? MakeConverterSpec(CK_NUM_TO_NUM, source, target)
                              : IsSqlIntervalCode(in_sqlType) ? NumberToIntervalConverter(source, in_sqlType)
                                                              : none);
    }

    if ((ZOV_C_FLOAT == in_cType) || (ZOV_C_DOUBLE == in_cType))
    {
        const bool isFloat = (ZOV_C_FLOAT == in_cType);
        return MakeCToSqlCell(
            (ZOV_SQL_BIT == in_sqlType)         ? MakeConverterSpec(CK_APPROX_NUM_TO_BIT, source)
            : IsSqlExactNumericCode(in_sqlType) ? MakeConverterSpec(CK_NUM_TO_VAZ_EXACT_NUM, source)
            : IsSqlIntegerCode(in_sqlType)      ? MakeConverterSpec(CK_APPROX_NUM_TO_NUM, source, target)
            : (ZOV_SQL_REAL == in_sqlType)      ? (isFloat ? MakeConverterSpec(CK_IDENT_FIXED_LEN, CV_FLOAT32)
                                                           : MakeConverterSpec(CK_DOUBLE_TO_SINGLE))
            : IsSqlDoubleCode(in_sqlType)
                ? (isFloat ? MakeConverterSpec(CK_NUM_TO_NUM, CV_FLOAT32, CV_FLOAT64)
                           : MakeConverterSpec(CK_IDENT_FIXED_LEN, CV_FLOAT64))
            : (IsSingleFieldIntervalCode(in_sqlType) || IsSecondIntervalCode(in_sqlType))
                ? MakeConverterSpec(CK_APPROX_NUM_TO_SINGLE_FIELD_INTERVAL, source, CV_NONE, in_sqlType)
            : IsSqlIntervalCode(in_sqlType) ? MakeConverterSpec(CK_NUM_TO_INTERVAL)
                                            : none);
    }

    // Date and time never convert into each other; a timestamp converts into both.
    if (ZOV_C_TYPE_DATE == in_cType)
    {
        return MakeCToSqlCell(
            (ZOV_SQL_TYPE_DATE == in_sqlType)        ? MakeConverterSpec(CK_IDENT_FIXED_LEN, CV_DATE_STRUCT)
            : (ZOV_SQL_TYPE_TIMESTAMP == in_sqlType) ? MakeConverterSpec(CK_DATE, CV_TIMESTAMP)
                                                     : none);
    }
    if (ZOV_C_TYPE_TIME == in_cType)
    {
        return MakeCToSqlCell(((ZOV_SQL_TYPE_TIME == in_sqlType) || (ZOV_SQL_TYPE_TIMESTAMP == in_sqlType))
                                  ? MakeConverterSpec(CK_TIME, target)
                                  : none);
    }
    if (ZOV_C_TYPE_TIMESTAMP == in_cType)
    {
        return MakeCToSqlCell(((ZOV_SQL_TYPE_DATE <= in_sqlType) && (in_sqlType <= ZOV_SQL_TYPE_TIMESTAMP))
                                  ? MakeConverterSpec(CK_TIMESTAMP, target)
                                  : none);
    }

    // An interval becomes a number through its family converter and an interval of its own class
    // through its kind converter.
    if (IsCIntervalCode(in_cType))
    {
        const ConverterKind kindConverter =
            static_cast<ConverterKind>(CK_CTS_INTERVAL_DAY_TO_INTERVAL + IntervalKindIndex(in_cType));
        return MakeCToSqlCell(IsSqlExactNumericCode(in_sqlType)
                                  ? CIntervalFamilyConverter(in_cType, CV_EXACT_NUMERIC)
                              : IsSqlIntegerCode(in_sqlType) ? CIntervalFamilyConverter(in_cType, target)
                              : (IsSqlIntervalCode(in_sqlType) &&
                                 (IsYearMonthIntervalCode(in_sqlType) == IsYearMonthIntervalCode(in_cType)))
                                  ? MakeConverterSpec(kindConverter, CV_NONE, CV_NONE, in_sqlType)
                                  : none);
    }

    // ZOV_C_GUID
    return MakeCToSqlCell((ZOV_SQL_GUID == in_sqlType) ? MakeConverterSpec(CK_GUID_TO_GUID) : none);
}

} // namespace Support
} // namespace Varav

#endif
