// Fills the converter factory's SQL-to-SQL table: the builders that convert SQL values into
// other SQL types for the SQL engine. The cells are data: GetSqlToSqlCell says what each pair of
// source and target SQL type gets.
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_SQLTOSQLCONVERTERTABLEBUILDER_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_SQLTOSQLCONVERTERTABLEBUILDER_H

#include "Support/TypedDataWrapper/ConverterBuilderFuncs.h"
#include "Support/TypedDataWrapper/ConverterSpec.h"

namespace Varav
{
namespace Support
{

// Stores a builder into every supported cell of the table (rows indexed by source type code)
// and writes no other cell, so the caller clears the table first.
void InitializeSqlToSqlConverterTable(SqlToSqlBuilderRow* io_table);

// How a cell builds its converter.
enum SqlToSqlBuilderKind : int32_t
{
    // Zero on purpose of use: a value-initialized cell reads as an unsupported pair.
    STS_EMPTY = 0, // no converter: the pair is not supported
    STS_CONVERTER, // always the named converter instance
    // The cell can't name an instance here, because the encodings are not part of the two type
    // codes it is chosen from.
    STS_IDENT_CHAR // text to text: a copy or a transcoder, chosen by encodings
};

// One table cell as plain data, usable in constant expressions. The builder kind decides whether
// the converter spec is read at all.
struct SqlToSqlCell
{
    SqlToSqlBuilderKind builder;
    // Holds CK_NONE for the other two builder kinds.
    ConverterSpec converter; // for STS_CONVERTER
};

// The family converter of an SQL interval kind (to text or a number) with the given target
// argument.
constexpr ConverterSpec SqlIntervalFamilyConverter(int32_t in_sqlType, ConverterValue in_target)
{
    switch (in_sqlType)
    {
    // The five one-field kinds share one converter kind, and the spec does not record which of
    // them was the source. DAY to narrow text and YEAR to narrow text therefore give equal specs,
    // CK_STS_INTERVAL_SINGLE_FIELD with CV_NARROW.
    case ZOV_SQL_INTERVAL_DAY:
    case ZOV_SQL_INTERVAL_HOUR:
    case ZOV_SQL_INTERVAL_MINUTE:
    case ZOV_SQL_INTERVAL_MONTH:
    case ZOV_SQL_INTERVAL_YEAR:
        return MakeConverterSpec(CK_STS_INTERVAL_SINGLE_FIELD, in_target);
    case ZOV_SQL_INTERVAL_SECOND:
        return MakeConverterSpec(CK_STS_INTERVAL_SECOND, in_target);
    case ZOV_SQL_INTERVAL_DAY_TO_HOUR:
        return MakeConverterSpec(CK_STS_INTERVAL_DAY_HOUR, in_target);
    case ZOV_SQL_INTERVAL_DAY_TO_MINUTE:
        return MakeConverterSpec(CK_STS_INTERVAL_DAY_MINUTE, in_target);
    case ZOV_SQL_INTERVAL_DAY_TO_SECOND:
        return MakeConverterSpec(CK_STS_INTERVAL_DAY_SECOND, in_target);
    case ZOV_SQL_INTERVAL_HOUR_TO_MINUTE:
        return MakeConverterSpec(CK_STS_INTERVAL_HOUR_MINUTE, in_target);
    case ZOV_SQL_INTERVAL_HOUR_TO_SECOND:
        return MakeConverterSpec(CK_STS_INTERVAL_HOUR_SECOND, in_target);
    case ZOV_SQL_INTERVAL_MINUTE_TO_SECOND:
        return MakeConverterSpec(CK_STS_INTERVAL_MINUTE_SECOND, in_target);
    case ZOV_SQL_INTERVAL_YEAR_TO_MONTH:
        return MakeConverterSpec(CK_STS_INTERVAL_YEAR_MONTH, in_target);
    // A code that is no interval gives CK_NONE, which MakeSqlToSqlCell turns into an empty cell.
    default:
        return MakeConverterSpec(CK_NONE);
    }
}

// Ties the two fields together: a CK_NONE spec gives STS_EMPTY, any other spec STS_CONVERTER. The
// selection chains below rely on this when they end in none. It can't express STS_IDENT_CHAR, so
// that cell is written out by hand.
constexpr SqlToSqlCell MakeSqlToSqlCell(const ConverterSpec& in_converter)
{
    return SqlToSqlCell{(CK_NONE == in_converter.kind) ? STS_EMPTY : STS_CONVERTER, in_converter};
}

// The cell of a source SQL type (row) and a target SQL type (column).
constexpr SqlToSqlCell GetSqlToSqlCell(int32_t in_source, int32_t in_target)
{
    const ConverterSpec none = MakeConverterSpec(CK_NONE);
    // Both codes are checked before SqlValueOf and the category tests see them. The end of the
    // function depends on this too: a source that matches none of the branches is treated as
    // ZOV_SQL_GUID without another test. A type code placed above ZOV_SQL_GUID gets empty cells
    // until these bounds change.
    if ((in_source < ZOV_SQL_CHAR) || (in_source > ZOV_SQL_GUID) || (in_target < ZOV_SQL_CHAR) ||
        (in_target > ZOV_SQL_GUID))
    {
        return SqlToSqlCell{STS_EMPTY, none};
    }
    // These values fill the value arguments of a spec. Where a spec needs the exact SQL type, as
    // for intervals, the raw type code is passed instead.
    const ConverterValue source = SqlValueOf(in_source);
    const ConverterValue target = SqlValueOf(in_target);
    // Narrow and wide exclude each other, so their order in the chains below does not matter. For
    // the other tests the first match wins.
    const bool isNarrowTarget = IsSqlCharacterCode(in_target) && !IsSqlWideCharacterCode(in_target);
    const bool isWideTarget = IsSqlWideCharacterCode(in_target);
    // Covers exact numerics, integers, REAL and the double codes. A chain that treats one of these
    // groups differently must test that group first, or this broader flag takes the target.
    // ZOV_SQL_BIT is not named here, and the chains with a bit conversion test it separately.
    const bool isNumberTarget = IsSqlExactNumericCode(in_target) || IsSqlIntegerCode(in_target) ||
                                (ZOV_SQL_REAL == in_target) || IsSqlDoubleCode(in_target);

    // Text converts to every SQL type.
    if (IsSqlCharacterCode(in_source))
    {
        // The text-to-text cell is built directly because its spec is CK_NONE: passed through
        // MakeSqlToSqlCell it would come out as STS_EMPTY and the pair would be lost.
        return IsSqlCharacterCode(in_target)
                   ? SqlToSqlCell{STS_IDENT_CHAR, none}
                   : MakeSqlToSqlCell(TextToSqlConverter(IsSqlWideCharacterCode(in_source), in_target));
    }

    // Towards the intervals and itself, bit is an unsigned 8-bit integer.
    if (ZOV_SQL_BIT == in_source)
    {
        // One kind, CK_BIT, serves text, bytes and numbers, and its value argument names the
        // target. Dates, times, timestamps and GUIDs match no test and end in none.
        return MakeSqlToSqlCell(isNarrowTarget               ? MakeConverterSpec(CK_BIT, CV_NARROW)
                                : isWideTarget               ? MakeConverterSpec(CK_BIT, CV_WIDE)
                                : (ZOV_SQL_BIT == in_target) ? MakeConverterSpec(CK_IDENT_FIXED_LEN, CV_UINT8)
                                : IsSqlBinaryCode(in_target) ? MakeConverterSpec(CK_BIT, CV_BYTES)
                                : isNumberTarget             ? MakeConverterSpec(CK_BIT, target)
                                : IsSqlIntervalCode(in_target)
                                    ? NumberToIntervalConverter(CV_UINT8, in_target)
                                    : none);
    }

    // Bytes become hexadecimal text or other bytes, nothing else.
    if (IsSqlBinaryCode(in_source))
    {
        // CK_IDENT_VAR_LEN takes no arguments, so each pair of binary types names the same
        // instance.
        return MakeSqlToSqlCell(isNarrowTarget               ? MakeConverterSpec(CK_BINARY, CV_NARROW)
                                : isWideTarget               ? MakeConverterSpec(CK_BINARY, CV_WIDE)
                                : IsSqlBinaryCode(in_target) ? MakeConverterSpec(CK_IDENT_VAR_LEN)
                                                             : none);
    }

    if (IsSqlExactNumericCode(in_source))
    {
        // The exact numeric test must stay ahead of isNumberTarget, which also includes exact
        // numerics. Even a type converted to itself gets a real conversion instead of
        // CK_IDENT_FIXED_LEN: equal type codes say nothing about precision and scale, which are
        // kept in the metadata and may differ between the two sides.
        return MakeSqlToSqlCell(
            isNarrowTarget                     ? MakeConverterSpec(CK_VAZ_EXACT_NUM_TO_CHAR)
            : isWideTarget                     ? MakeConverterSpec(CK_VAZ_EXACT_NUM_TO_WCHAR)
            : (ZOV_SQL_BIT == in_target)       ? MakeConverterSpec(CK_NUM_TO_BIT, CV_EXACT_NUMERIC)
            : IsSqlBinaryCode(in_target)       ? MakeConverterSpec(CK_FIXED_TO_BINARY, CV_EXACT_NUMERIC)
            : IsSqlExactNumericCode(in_target) ? MakeConverterSpec(CK_VAZ_EXACT_NUM_TO_VAZ_EXACT_NUM)
            : isNumberTarget                   ? MakeConverterSpec(CK_VAZ_EXACT_NUM_TO_NUM, target)
            : IsSqlIntervalCode(in_target)     ? NumberToIntervalConverter(CV_EXACT_NUMERIC, in_target)
                                               : none);
    }

    if (IsSqlIntegerCode(in_source))
    {
        // Only the text conversions choose their kind by sign. The others pass the source value
        // on, and it already tells signed from unsigned.
        const bool isSigned = IsSignedIntegerValue(source);
        // Equal values on both sides need only a fixed-length copy; different ones go to
        // IntegerToIntegerConverter. Exact numerics and integers are taken before isNumberTarget
        // is reached, so there it stands for REAL and the double codes alone: an integer to REAL
        // gives CK_NUM_TO_NUM with the source and target values.
        return MakeSqlToSqlCell(
            isNarrowTarget ? MakeConverterSpec(isSigned ? CK_NUM_TO_CHAR : CK_UNUM_TO_CHAR, source)
            : isWideTarget ? MakeConverterSpec(isSigned ? CK_NUM_TO_WCHAR : CK_UNUM_TO_WCHAR, source)
            : (ZOV_SQL_BIT == in_target)       ? MakeConverterSpec(CK_NUM_TO_BIT, source)
            : IsSqlBinaryCode(in_target)       ? MakeConverterSpec(CK_FIXED_TO_BINARY, source)
            : IsSqlExactNumericCode(in_target) ? MakeConverterSpec(CK_NUM_TO_VAZ_EXACT_NUM, source)
            : IsSqlIntegerCode(in_target)
                ? ((source == target) ? MakeConverterSpec(CK_IDENT_FIXED_LEN, source)
                                      : IntegerToIntegerConverter(source, target))
            : isNumberTarget               ? MakeConverterSpec(CK_NUM_TO_NUM, source, target)
            : IsSqlIntervalCode(in_target) ? NumberToIntervalConverter(source, in_target)
                                           : none);
    }

    if ((ZOV_SQL_REAL == in_source) || IsSqlDoubleCode(in_source))
    {
        const bool isReal = (ZOV_SQL_REAL == in_source);
        // Between the two floating-point widths, equal widths are copied, double to REAL has its
        // own narrowing kind, and REAL to double uses the general CK_NUM_TO_NUM. The single-field
        // and second test must precede IsSqlIntervalCode. DAY gets a converter carrying the source
        // value and the target code, while DAY TO HOUR falls through to CK_NUM_TO_INTERVAL, which
        // has no arguments and is shared by all such pairs.
        return MakeSqlToSqlCell(
            isNarrowTarget                     ? MakeConverterSpec(CK_APPROX_NUM_TO_CHAR, source)
            : isWideTarget                     ? MakeConverterSpec(CK_APPROX_NUM_TO_WCHAR, source)
            : (ZOV_SQL_BIT == in_target)       ? MakeConverterSpec(CK_APPROX_NUM_TO_BIT, source)
            : IsSqlBinaryCode(in_target)       ? MakeConverterSpec(CK_FIXED_TO_BINARY, source)
            : IsSqlExactNumericCode(in_target) ? MakeConverterSpec(CK_NUM_TO_VAZ_EXACT_NUM, source)
            : IsSqlIntegerCode(in_target)      ? MakeConverterSpec(CK_APPROX_NUM_TO_NUM, source, target)
            : (ZOV_SQL_REAL == in_target)      ? (isReal ? MakeConverterSpec(CK_IDENT_FIXED_LEN, CV_FLOAT32)
                                                         : MakeConverterSpec(CK_DOUBLE_TO_SINGLE))
            : IsSqlDoubleCode(in_target) ? (isReal ? MakeConverterSpec(CK_NUM_TO_NUM, CV_FLOAT32, CV_FLOAT64)
                                                   : MakeConverterSpec(CK_IDENT_FIXED_LEN, CV_FLOAT64))
            : (IsSingleFieldIntervalCode(in_target) || IsSecondIntervalCode(in_target))
                ? MakeConverterSpec(CK_APPROX_NUM_TO_SINGLE_FIELD_INTERVAL, source, CV_NONE, in_target)
            : IsSqlIntervalCode(in_target) ? MakeConverterSpec(CK_NUM_TO_INTERVAL)
                                           : none);
    }

    // Date and time never convert into each other; a timestamp converts into both.
    if (ZOV_SQL_TYPE_DATE == in_source)
    {
        // A date has no fractional seconds that could differ between two descriptions, so date to
        // date is a plain copy.
        return MakeSqlToSqlCell(
            isNarrowTarget                          ? MakeConverterSpec(CK_DATE, CV_NARROW)
            : isWideTarget                          ? MakeConverterSpec(CK_DATE, CV_WIDE)
            : IsSqlBinaryCode(in_target)            ? MakeConverterSpec(CK_FIXED_TO_BINARY, CV_DATE)
            : (ZOV_SQL_TYPE_DATE == in_target)      ? MakeConverterSpec(CK_IDENT_FIXED_LEN, CV_DATE)
            : (ZOV_SQL_TYPE_TIMESTAMP == in_target) ? MakeConverterSpec(CK_DATE, CV_TIMESTAMP)
                                                    : none);
    }
    if (ZOV_SQL_TYPE_TIME == in_source)
    {
        // Time to time goes through CK_TIME and not through a copy: the fractional-seconds
        // precision is in the metadata, not in the type code, so source and target may differ in
        // it.
        return MakeSqlToSqlCell(isNarrowTarget               ? MakeConverterSpec(CK_TIME, CV_NARROW)
                                : isWideTarget               ? MakeConverterSpec(CK_TIME, CV_WIDE)
                                : IsSqlBinaryCode(in_target) ? MakeConverterSpec(CK_FIXED_TO_BINARY, CV_TIME)
                                : ((ZOV_SQL_TYPE_TIME == in_target) || (ZOV_SQL_TYPE_TIMESTAMP == in_target))
                                    ? MakeConverterSpec(CK_TIME, target)
                                    : none);
    }
    if (ZOV_SQL_TYPE_TIMESTAMP == in_source)
    {
        // The range test expects no codes but the datetime ones from ZOV_SQL_TYPE_DATE to
        // ZOV_SQL_TYPE_TIMESTAMP; any code added between them would get CK_TIMESTAMP as well.
        // Timestamp to itself falls in the range and is converted, not copied, for the same reason
        // as time.
        return MakeSqlToSqlCell(isNarrowTarget ? MakeConverterSpec(CK_TIMESTAMP, CV_NARROW)
                                : isWideTarget ? MakeConverterSpec(CK_TIMESTAMP, CV_WIDE)
                                : IsSqlBinaryCode(in_target)
                                    ? MakeConverterSpec(CK_FIXED_TO_BINARY, CV_TIMESTAMP)
                                : ((ZOV_SQL_TYPE_DATE <= in_target) && (in_target <= ZOV_SQL_TYPE_TIMESTAMP))
                                    ? MakeConverterSpec(CK_TIMESTAMP, target)
                                    : none);
    }

    // An interval becomes text or a number through its family converter and an interval of its
    // own class, itself included, through its kind converter.
    if (IsSqlIntervalCode(in_source))
    {
        // The kind is computed, not looked up: index 0 gives CK_STS_INTERVAL_DAY_TO_INTERVAL
        // itself. The kinds that follow it must stand in the order of IntervalKindIndex. The cast
        // hides a mismatch from the compiler, and the cell would then name another interval's
        // converter.
        const ConverterKind kindConverter =
            static_cast<ConverterKind>(CK_STS_INTERVAL_DAY_TO_INTERVAL + IntervalKindIndex(in_source));
        // The class test compares the year-month property of both sides. YEAR to MONTH is true on
        // both and DAY to SECOND false on both, so both pairs convert; DAY to YEAR differs and
        // ends in none. Only exact numerics and integers count as numbers here: REAL, double and
        // bit targets stay empty.
        return MakeSqlToSqlCell(isNarrowTarget ? SqlIntervalFamilyConverter(in_source, CV_NARROW)
                                : isWideTarget ? SqlIntervalFamilyConverter(in_source, CV_WIDE)
                                : IsSqlBinaryCode(in_target) ? MakeConverterSpec(CK_FIXED_TO_BINARY, source)
                                : IsSqlExactNumericCode(in_target)
                                    ? SqlIntervalFamilyConverter(in_source, CV_EXACT_NUMERIC)
                                : IsSqlIntegerCode(in_target) ? SqlIntervalFamilyConverter(in_source, target)
                                : (IsSqlIntervalCode(in_target) &&
                                   (IsYearMonthIntervalCode(in_target) == IsYearMonthIntervalCode(in_source)))
                                    ? MakeConverterSpec(kindConverter, CV_NONE, CV_NONE, in_target)
                                    : none);
    }

    // ZOV_SQL_GUID
    return MakeSqlToSqlCell(isNarrowTarget                ? MakeConverterSpec(CK_GUID_TO_CHAR, CV_NARROW)
                            : isWideTarget                ? MakeConverterSpec(CK_GUID_TO_CHAR, CV_WIDE)
                            : (ZOV_SQL_GUID == in_target) ? MakeConverterSpec(CK_IDENT_FIXED_LEN, CV_GUID)
                                                          : none);
}

} // namespace Support
} // namespace Varav

#endif
