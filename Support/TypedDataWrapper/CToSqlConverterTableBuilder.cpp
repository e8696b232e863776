/*
 * Fills the table that maps a C type and a SQL type to the function building their converter. The
 * choice is made at compile time: GetCToSqlCell describes a cell, CellBuilder turns it into a
 * function pointer, and InitializeCToSqlConverterTable copies the pointers that are not null.
 * Cells that produce text from text or from fixed-size values get a builder that decides when it
 * is called, because the answer depends on encodings. For fixed-size values that builder looks in
 * a second compile-time table.
 */
#include "Support/TypedDataWrapper/CToSqlConverterTableBuilder.h"

#include "Support/EncodingInfo.h"
#include "Support/TypedDataWrapper/CToSqlBuilder.h"
#include "Support/TypedDataWrapper/Conversions/ApproxNumToBitCvt.h"
#include "Support/TypedDataWrapper/Conversions/ApproxNumToCharCvt.h"
#include "Support/TypedDataWrapper/Conversions/ApproxNumToNumCvt.h"
#include "Support/TypedDataWrapper/Conversions/ApproxNumToSingleFieldIntervalCvt.h"
#include "Support/TypedDataWrapper/Conversions/ApproxNumToWCharCvt.h"
#include "Support/TypedDataWrapper/Conversions/BinaryCvt.h"
#include "Support/TypedDataWrapper/Conversions/BitCvt.h"
#include "Support/TypedDataWrapper/Conversions/CBinToFixedLenCvt.h"
#include "Support/TypedDataWrapper/Conversions/CBinToVarLenCvt.h"
#include "Support/TypedDataWrapper/Conversions/CExactNumToCharCvt.h"
#include "Support/TypedDataWrapper/Conversions/CExactNumToNumCvt.h"
#include "Support/TypedDataWrapper/Conversions/CExactNumToVAZExactNumCvt.h"
#include "Support/TypedDataWrapper/Conversions/CExactNumToWCharCvt.h"
#include "Support/TypedDataWrapper/Conversions/CTSIntervalDayHourCvt.h"
#include "Support/TypedDataWrapper/Conversions/CTSIntervalDayHourToIntervalCvt.h"
#include "Support/TypedDataWrapper/Conversions/CTSIntervalDayMinuteCvt.h"
#include "Support/TypedDataWrapper/Conversions/CTSIntervalDayMinuteToIntervalCvt.h"
#include "Support/TypedDataWrapper/Conversions/CTSIntervalDaySecondCvt.h"
#include "Support/TypedDataWrapper/Conversions/CTSIntervalDaySecondToIntervalCvt.h"
#include "Support/TypedDataWrapper/Conversions/CTSIntervalDayToIntervalCvt.h"
#include "Support/TypedDataWrapper/Conversions/CTSIntervalHourMinuteCvt.h"
#include "Support/TypedDataWrapper/Conversions/CTSIntervalHourMinuteToIntervalCvt.h"
#include "Support/TypedDataWrapper/Conversions/CTSIntervalHourSecondCvt.h"
#include "Support/TypedDataWrapper/Conversions/CTSIntervalHourSecondToIntervalCvt.h"
#include "Support/TypedDataWrapper/Conversions/CTSIntervalHourToIntervalCvt.h"
#include "Support/TypedDataWrapper/Conversions/CTSIntervalMinuteSecondCvt.h"
#include "Support/TypedDataWrapper/Conversions/CTSIntervalMinuteSecondToIntervalCvt.h"
#include "Support/TypedDataWrapper/Conversions/CTSIntervalMinuteToIntervalCvt.h"
#include "Support/TypedDataWrapper/Conversions/CTSIntervalMonthToIntervalCvt.h"
#include "Support/TypedDataWrapper/Conversions/CTSIntervalSecondCvt.h"
#include "Support/TypedDataWrapper/Conversions/CTSIntervalSecondToIntervalCvt.h"
#include "Support/TypedDataWrapper/Conversions/CTSIntervalSingleFieldCvt.h"
#include "Support/TypedDataWrapper/Conversions/CTSIntervalYearMonthCvt.h"
#include "Support/TypedDataWrapper/Conversions/CTSIntervalYearMonthToIntervalCvt.h"
#include "Support/TypedDataWrapper/Conversions/CTSIntervalYearToIntervalCvt.h"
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
#include "Support/TypedDataWrapper/Conversions/GuidToGuidCvt.h"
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
#include "Support/TypedDataWrapper/Conversions/TimeCvt.h"
#include "Support/TypedDataWrapper/Conversions/TimestampCvt.h"
#include "Support/TypedDataWrapper/Conversions/UNumToCharCvt.h"
#include "Support/TypedDataWrapper/Conversions/UNumToWCharCvt.h"
#include "Support/TypedDataWrapper/Conversions/VAZExactNumToNumCvt.h"
#include "Support/TypedDataWrapper/Conversions/VAZExactNumToVAZExactNumCvt.h"
#include "Support/TypedDataWrapper/Conversions/VarLenToBinCvt.h"
#include "Support/TypedDataWrapper/Conversions/WCharToApproxNumCvt.h"
#include "Support/TypedDataWrapper/Conversions/WCharToNumCvt.h"
#include "Support/TypedDataWrapper/Conversions/WCharToWCharCvt.h"
#include "Support/TypedDataWrapper/SqlCTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/varav_wstring.h"

#include <array>
#include <sqlext.h>
#include <utility>

namespace Varav
{
namespace Support
{

namespace
{

// The filled region: the application C types 0 to 34 by the SQL types 39 to 78.
constexpr int32_t C_TYPE_ROWS = ZOV_C_GUID + 1;
// Both ends belong to the range, hence the 1: 78 - 39 + 1 gives 40 columns, and column 0 stands
// for ZOV_SQL_CHAR.
constexpr int32_t SQL_TYPE_COLUMNS = ZOV_SQL_GUID - ZOV_SQL_CHAR + 1;

// Turns a converter's description into the address of the Build function instantiated for it.
// CK_NONE gives null, which the users of both tables take to mean that no converter exists.
template <ConverterKind Kind, ConverterValue First, ConverterValue Second, int32_t Code>
constexpr CToSqlBuilderFunc BuilderOf()
{
    // The branch not taken is discarded at compile time, so CToSqlBuilder is not instantiated for
    // CK_NONE.
    if constexpr (CK_NONE == Kind)
    {
        return nullptr;
    }
    else
    {
        return &CToSqlBuilder<Kind, First, Second, Code>::Build;
    }
}

// The narrow (even index) and wide (odd index) text converters of each fixed-size C type.
template <size_t Index> constexpr CToSqlBuilderFunc FixedToCharBuilder()
{
    // The index packs the C type and the width together: 7 is C type 3 (7 / 2) in its wide form (7
    // % 2 = 1). The spec has to be constexpr because its members become template arguments below.
    constexpr ConverterSpec spec =
        CFixedToSqlCharConverter(static_cast<int32_t>(Index / 2), 0 != (Index % 2));
    return BuilderOf<spec.kind, spec.first, spec.second, spec.code>();
}

// Expands the sequence into one builder per index, in ascending order, so that an entry's position
// is the index it was made from. The lookup in CFixedToSqlCharBuilder relies on this.
template <size_t... Index>
constexpr std::array<CToSqlBuilderFunc, sizeof...(Index)>
MakeFixedToCharBuilders(std::index_sequence<Index...>)
{
    return {{FixedToCharBuilder<Index>()...}};
}

// Two entries for each of the 35 C types make 70.
constexpr std::array<CToSqlBuilderFunc, 2 * C_TYPE_ROWS> FIXED_TO_CHAR_BUILDERS =
    MakeFixedToCharBuilders(std::make_index_sequence<2 * C_TYPE_ROWS>());

// Text to text: a plain copy when the application's text is already in the SQL type's
// encoding, else a transcoder of the application's width.
AutoPtr<ICToSqlConverter> CToSqlIdentCharCvtBuilder(const SqlCTypeMetadata& in_source,
                                                    const SqlTypeMetadata& in_target)
{
    // SQL_C_DEFAULT says nothing about width by itself, so the SQL type decides whether the
    // application's text is wide.
    const bool isWide = in_source.IsWideCharacterType() ||
                        ((SQL_C_DEFAULT == in_source.GetCType()) && in_target.IsWideCharacterType());
    // Both encodings are static members read at each call, so the choice between copying and
    // transcoding follows their values at that moment and cannot be fixed in the table.
    const EncodingType encoding =
        isWide ? varav_wstring::s_driverManagerEncoding : varav_wstring::s_appCharEncoding;
    if (encoding == in_target.GetEncoding())
    {
        return AutoPtr<ICToSqlConverter>(
            ConverterInstance<CK_IDENT_VAR_LEN, CV_NONE, CV_NONE, CONVERTER_NO_CODE>::Create());
    }
    if (isWide)
    {
        return AutoPtr<ICToSqlConverter>(
            ConverterInstance<CK_WCHAR_TO_WCHAR, CV_WIDE, CV_NONE, CONVERTER_NO_CODE>::Create());
    }
    return AutoPtr<ICToSqlConverter>(
        ConverterInstance<CK_CHAR_TO_CHAR, CV_NARROW, CV_NONE, CONVERTER_NO_CODE>::Create());
}

// A fixed-size C value as text: ASCII text suits every ASCII-based encoding as it stands; any
// other target encoding needs the wide converter, whatever the SQL type's code says.
AutoPtr<ICToSqlConverter> CFixedToSqlCharBuilder(const SqlCTypeMetadata& in_source,
                                                 const SqlTypeMetadata& in_target)
{
    const ZOVType cType = in_source.GetZOVType();
    // The type is about to index an array with rows 0 to 34 only. Anything outside gets an empty
    // pointer, the same answer as for a type that has no text converter.
    if ((cType < 0) || (cType >= C_TYPE_ROWS))
    {
        return AutoPtr<ICToSqlConverter>();
    }
    const bool isWide = !EncodingInfo::IsAsciiCompatible(in_target.GetEncoding());
    // Must match the packing in FixedToCharBuilder: C type 3 with a wide target reads entry 2 * 3
    // + 1 = 7.
    const CToSqlBuilderFunc builder = FIXED_TO_CHAR_BUILDERS[2 * cType + (isWide ? 1 : 0)];
    // A null entry comes from CK_NONE and must not be called.
    if (nullptr == builder)
    {
        return AutoPtr<ICToSqlConverter>();
    }
    return builder(in_source, in_target);
}

// Unpacks a row-major index into a C type and a SQL type. Index 85 is row 85 / 40 = 2 and column
// 85 % 40 = 5, so C type 2 and SQL type 39 + 5 = 44.
template <size_t Index> constexpr CToSqlBuilderFunc CellBuilder()
{
    constexpr CToSqlCell cell = GetCToSqlCell(static_cast<int32_t>(Index / SQL_TYPE_COLUMNS),
                                              ZOV_SQL_CHAR + static_cast<int32_t>(Index % SQL_TYPE_COLUMNS));
    // The two special markers are tested before the converter description, which is read only for
    // ordinary cells. The tests are if constexpr, so each index instantiates just the branch it
    // needs.
    if constexpr (CTS_IDENT_CHAR == cell.builder)
    {
        return &CToSqlIdentCharCvtBuilder;
    }
    else if constexpr (CTS_FIXED_TO_CHAR == cell.builder)
    {
        return &CFixedToSqlCharBuilder;
    }
    else
    {
        return BuilderOf<cell.converter.kind, cell.converter.first, cell.converter.second,
                         cell.converter.code>();
    }
}

// Keeps the builders in index order, which the row and column arithmetic in
// InitializeCToSqlConverterTable depends on.
template <size_t... Index>
constexpr std::array<CToSqlBuilderFunc, sizeof...(Index)> MakeCellBuilders(std::index_sequence<Index...>)
{
    return {{CellBuilder<Index>()...}};
}

} // namespace

// The caller's table needs at least 35 rows, each reaching the index ZOV_SQL_GUID. Cells without a
// converter are not written, so they keep what the caller put there; a caller that expects null in
// them has to clear the table first.
void InitializeCToSqlConverterTable(CToSqlBuilderRow* io_table)
{
    // All 35 * 40 = 1400 pointers are computed during compilation, so a call only copies them.
    static constexpr std::array<CToSqlBuilderFunc, C_TYPE_ROWS * SQL_TYPE_COLUMNS> CELLS =
        MakeCellBuilders(std::make_index_sequence<C_TYPE_ROWS * SQL_TYPE_COLUMNS>());
    for (int32_t row = 0; row < C_TYPE_ROWS; ++row)
    {
        for (int32_t column = 0; column < SQL_TYPE_COLUMNS; ++column)
        {
            const CToSqlBuilderFunc builder = CELLS[row * SQL_TYPE_COLUMNS + column];
            if (nullptr != builder)
            {
                // The caller's rows are indexed by the SQL type itself and not by the column, so
                // column 5 lands at 44.
                io_table[row][ZOV_SQL_CHAR + column] = builder;
            }
        }
    }
}

} // namespace Support
} // namespace Varav
