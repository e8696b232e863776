/*
 * Fills the SQL-to-SQL part of the converter builder table, 40 by 40 types. At compile time each
 * pair of type codes is looked up with GetSqlToSqlCell and turned into the address of a builder
 * function, or null for an empty pair. These addresses form one flat constant array. At run time
 * InitializeSqlToSqlConverterTable only copies the non-null ones to the cells addressed by the
 * type codes.
 */
#include "Support/TypedDataWrapper/SqlToSqlConverterTableBuilder.h"

#include "Support/TypedDataWrapper/SqlToSqlBuilder.h"
#include "Support/TypedDataWrapper/Conversions/ApproxNumToBitCvt.h"
#include "Support/TypedDataWrapper/Conversions/ApproxNumToCharCvt.h"
#include "Support/TypedDataWrapper/Conversions/ApproxNumToNumCvt.h"
#include "Support/TypedDataWrapper/Conversions/ApproxNumToSingleFieldIntervalCvt.h"
#include "Support/TypedDataWrapper/Conversions/ApproxNumToWCharCvt.h"
#include "Support/TypedDataWrapper/Conversions/BinaryCvt.h"
#include "Support/TypedDataWrapper/Conversions/BitCvt.h"
#include "Support/TypedDataWrapper/Conversions/CBinToFixedLenCvt.h"
#include "Support/TypedDataWrapper/Conversions/CBinToVarLenCvt.h"
#include "Support/TypedDataWrapper/Conversions/CExactNumToNumCvt.h"
#include "Support/TypedDataWrapper/Conversions/CExactNumToVAZExactNumCvt.h"
#include "Support/TypedDataWrapper/Conversions/CharToApproxNumCvt.h"
#include "Support/TypedDataWrapper/Conversions/CharToBitCvt.h"
#include "Support/TypedDataWrapper/Conversions/CharToCharCvt.h"
#include "Support/TypedDataWrapper/Conversions/CharToDateCvt.h"
#include "Support/TypedDataWrapper/Conversions/CharToExactNumCvt.h"
#include "Support/TypedDataWrapper/Conversions/CharToGuidCvt.h"
#include "Support/TypedDataWrapper/Conversions/CharToIntervalCvt.h"
#include "Support/TypedDataWrapper/Conversions/CharToNumCvt.h"
#include "Support/TypedDataWrapper/Conversions/CharToTimeCvt.h"
#include "Support/TypedDataWrapper/Conversions/CharToTimestampCvt.h"
#include "Support/TypedDataWrapper/Conversions/DateCvt.h"
#include "Support/TypedDataWrapper/Conversions/DoubleToSingleCvt.h"
#include "Support/TypedDataWrapper/Conversions/FixedToBinaryCvt.h"
#include "Support/TypedDataWrapper/Conversions/GuidToCharCvt.h"
#include "Support/TypedDataWrapper/Conversions/IdentFixedLenCvt.h"
#include "Support/TypedDataWrapper/Conversions/IdentVarLenCvt.h"
#include "Support/TypedDataWrapper/Conversions/NumToBitCvt.h"
#include "Support/TypedDataWrapper/Conversions/NumToCharCvt.h"
#include "Support/TypedDataWrapper/Conversions/NumToIntervalCvt.h"
#include "Support/TypedDataWrapper/Conversions/NumToNumCvt.h"
#include "Support/TypedDataWrapper/Conversions/NumToNumMaxCvt.h"
#include "Support/TypedDataWrapper/Conversions/NumToNumMinCvt.h"
#include "Support/TypedDataWrapper/Conversions/NumToNumRangeCvt.h"
#include "Support/TypedDataWrapper/Conversions/NumToSecondIntervalCvt.h"
#include "Support/TypedDataWrapper/Conversions/NumToSingleFieldIntervalCvt.h"
#include "Support/TypedDataWrapper/Conversions/NumToVAZExactNumCvt.h"
#include "Support/TypedDataWrapper/Conversions/NumToWCharCvt.h"
#include "Support/TypedDataWrapper/Conversions/STSIntervalDayHourCvt.h"
#include "Support/TypedDataWrapper/Conversions/STSIntervalDayHourToIntervalCvt.h"
#include "Support/TypedDataWrapper/Conversions/STSIntervalDayMinuteCvt.h"
#include "Support/TypedDataWrapper/Conversions/STSIntervalDayMinuteToIntervalCvt.h"
#include "Support/TypedDataWrapper/Conversions/STSIntervalDaySecondCvt.h"
#include "Support/TypedDataWrapper/Conversions/STSIntervalDaySecondToIntervalCvt.h"
#include "Support/TypedDataWrapper/Conversions/STSIntervalDayToIntervalCvt.h"
#include "Support/TypedDataWrapper/Conversions/STSIntervalHourMinuteCvt.h"
#include "Support/TypedDataWrapper/Conversions/STSIntervalHourMinuteToIntervalCvt.h"
#include "Support/TypedDataWrapper/Conversions/STSIntervalHourSecondCvt.h"
#include "Support/TypedDataWrapper/Conversions/STSIntervalHourSecondToIntervalCvt.h"
#include "Support/TypedDataWrapper/Conversions/STSIntervalHourToIntervalCvt.h"
#include "Support/TypedDataWrapper/Conversions/STSIntervalMinuteSecondCvt.h"
#include "Support/TypedDataWrapper/Conversions/STSIntervalMinuteSecondToIntervalCvt.h"
#include "Support/TypedDataWrapper/Conversions/STSIntervalMinuteToIntervalCvt.h"
#include "Support/TypedDataWrapper/Conversions/STSIntervalMonthToIntervalCvt.h"
#include "Support/TypedDataWrapper/Conversions/STSIntervalSecondCvt.h"
#include "Support/TypedDataWrapper/Conversions/STSIntervalSecondToIntervalCvt.h"
#include "Support/TypedDataWrapper/Conversions/STSIntervalSingleFieldCvt.h"
#include "Support/TypedDataWrapper/Conversions/STSIntervalYearMonthCvt.h"
#include "Support/TypedDataWrapper/Conversions/STSIntervalYearMonthToIntervalCvt.h"
#include "Support/TypedDataWrapper/Conversions/STSIntervalYearToIntervalCvt.h"
#include "Support/TypedDataWrapper/Conversions/TimeCvt.h"
#include "Support/TypedDataWrapper/Conversions/TimestampCvt.h"
#include "Support/TypedDataWrapper/Conversions/UNumToCharCvt.h"
#include "Support/TypedDataWrapper/Conversions/UNumToWCharCvt.h"
#include "Support/TypedDataWrapper/Conversions/VAZExactNumToCharCvt.h"
#include "Support/TypedDataWrapper/Conversions/VAZExactNumToNumCvt.h"
#include "Support/TypedDataWrapper/Conversions/VAZExactNumToVAZExactNumCvt.h"
#include "Support/TypedDataWrapper/Conversions/VAZExactNumToWCharCvt.h"
#include "Support/TypedDataWrapper/Conversions/VarLenToBinCvt.h"
#include "Support/TypedDataWrapper/Conversions/WCharToApproxNumCvt.h"
#include "Support/TypedDataWrapper/Conversions/WCharToNumCvt.h"
#include "Support/TypedDataWrapper/Conversions/WCharToWCharCvt.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

#include <array>
#include <utility>

namespace Varav
{
namespace Support
{

namespace
{

// The filled region: the SQL types 39 to 78 on both sides.
constexpr int32_t SQL_TYPES = ZOV_SQL_GUID - ZOV_SQL_CHAR + 1;

// Text to text: a plain copy when both sides are in one encoding, else a transcoder of the
// source's width. Only the encodings and the source's wide flag decide, not the type codes.
AutoPtr<ISqlToSqlConverter> SqlToSqlIdentCharCvtBuilder(const SqlTypeMetadata& in_source,
                                                        const SqlTypeMetadata& in_target)
{
    // Tested before the wide flag, because equal encodings need no transcoding whether the source
    // is wide or narrow.
    if (in_source.GetEncoding() == in_target.GetEncoding())
    {
        // Create takes no arguments, so the template arguments alone say which converter is made;
        // neither metadata object is handed to it here.
        return AutoPtr<ISqlToSqlConverter>(
            ConverterInstance<CK_IDENT_VAR_LEN, CV_NONE, CV_NONE, CONVERTER_NO_CODE>::Create());
    }
    // Only the source is asked. A wide source goes to this transcoder even when the target is
    // narrow.
    if (in_source.IsWideCharacterType())
    {
        return AutoPtr<ISqlToSqlConverter>(
            ConverterInstance<CK_WCHAR_TO_WCHAR, CV_WIDE, CV_NONE, CONVERTER_NO_CODE>::Create());
    }
    // Reached by a source that is not wide and whose encoding differs from the target's; the
    // target itself may be narrow or wide.
    return AutoPtr<ISqlToSqlConverter>(
        ConverterInstance<CK_CHAR_TO_CHAR, CV_NARROW, CV_NONE, CONVERTER_NO_CODE>::Create());
}

// Maps a flat index to its pair row by row: the quotient by 40 picks the first type and the
// remainder the second. Index 85 gives 2 and 5, thus the codes 41 and 44.
template <size_t Index> constexpr SqlToSqlBuilderFunc CellBuilder()
{
    // Has to be a constant expression, since its members steer if constexpr and serve as template
    // arguments below.
    constexpr SqlToSqlCell cell = GetSqlToSqlCell(ZOV_SQL_CHAR + static_cast<int32_t>(Index / SQL_TYPES),
                                                  ZOV_SQL_CHAR + static_cast<int32_t>(Index % SQL_TYPES));
    // With if constexpr the branches not taken are not instantiated. An ordinary if would also
    // instantiate SqlToSqlBuilder for empty and text cells, with converter values not meant for
    // use there.
    if constexpr (STS_IDENT_CHAR == cell.builder)
    {
        return &SqlToSqlIdentCharCvtBuilder;
    }
    else if constexpr (STS_EMPTY == cell.builder)
    {
        // Null marks a pair without a builder; the table fill tests for it.
        return nullptr;
    }
    else
    {
        // Cells that agree in all four converter values share one Build function, so the number of
        // instances follows the distinct combinations and not the number of cells.
        return &SqlToSqlBuilder<cell.converter.kind, cell.converter.first, cell.converter.second,
                                cell.converter.code>::Build;
    }
}

// The pack expands in order, so element n of the array is CellBuilder<n>. The copy loop relies on
// this when it computes positions.
template <size_t... Index>
constexpr std::array<SqlToSqlBuilderFunc, sizeof...(Index)> MakeCellBuilders(std::index_sequence<Index...>)
{
    // The outer braces are for std::array, the inner ones for the plain array inside it.
    return {{CellBuilder<Index>()...}};
}

} // namespace

// The table is indexed by the type codes themselves, so it must have rows and columns up to
// ZOV_SQL_GUID. Cells outside the SQL range, and those of pairs without a builder, keep what the
// caller put there.
void InitializeSqlToSqlConverterTable(SqlToSqlBuilderRow* io_table)
{
    // Evaluated by the compiler, so all 1600 lookups cost nothing at run time. Being static, the
    // array also exists once and is not rebuilt on the stack at each call.
    static constexpr std::array<SqlToSqlBuilderFunc, SQL_TYPES * SQL_TYPES> CELLS =
        MakeCellBuilders(std::make_index_sequence<SQL_TYPES * SQL_TYPES>());
    for (int32_t row = 0; row < SQL_TYPES; ++row)
    {
        for (int32_t column = 0; column < SQL_TYPES; ++column)
        {
            // The inverse of the split in CellBuilder: row 2 and column 5 give 2 * 40 + 5 = 85.
            // Both formulas must change together, or builders land in the wrong cells.
            const SqlToSqlBuilderFunc builder = CELLS[row * SQL_TYPES + column];
            // An empty pair is skipped and not stored as null, so an entry already in the table is
            // not wiped.
            if (nullptr != builder)
            {
                // Adding ZOV_SQL_CHAR turns the zero-based position back into type codes: row 2,
                // column 5 is written to io_table[41][44].
                io_table[ZOV_SQL_CHAR + row][ZOV_SQL_CHAR + column] = builder;
            }
        }
    }
}

} // namespace Support
} // namespace Varav
