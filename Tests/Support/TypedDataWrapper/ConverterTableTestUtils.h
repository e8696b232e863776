// Helpers for the tests of the converter tables: type descriptions by ODBC code, and the
// converter instance a stand-in converter names.
#ifndef VARAV_TESTS_SUPPORT_TYPEDDATAWRAPPER_CONVERTERTABLETESTUTILS_H
#define VARAV_TESTS_SUPPORT_TYPEDDATAWRAPPER_CONVERTERTABLETESTUTILS_H

#include "Support/TypedDataWrapper/ConverterSpec.h"
#include "Support/TypedDataWrapper/Conversions/ApproxNumToCharCvt.h"
#include "Support/TypedDataWrapper/Conversions/ApproxNumToWCharCvt.h"
#include "Support/TypedDataWrapper/Conversions/BitCvt.h"
#include "Support/TypedDataWrapper/Conversions/CExactNumToCharCvt.h"
#include "Support/TypedDataWrapper/Conversions/CExactNumToWCharCvt.h"
#include "Support/TypedDataWrapper/Conversions/CharToCharCvt.h"
#include "Support/TypedDataWrapper/Conversions/IdentVarLenCvt.h"
#include "Support/TypedDataWrapper/Conversions/NumToCharCvt.h"
#include "Support/TypedDataWrapper/Conversions/NumToWCharCvt.h"
#include "Support/TypedDataWrapper/Conversions/UNumToCharCvt.h"
#include "Support/TypedDataWrapper/Conversions/UNumToWCharCvt.h"
#include "Support/TypedDataWrapper/Conversions/WCharToWCharCvt.h"
#include "Support/TypedDataWrapper/SqlCTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlCTypeMetadataFactory.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"
#include "Support/TypedDataWrapper/Conversions/CTSIntervalHourSecondCvt.h"
#include "Support/TypedDataWrapper/Conversions/CTSIntervalSingleFieldCvt.h"
#include "Support/TypedDataWrapper/Conversions/GuidToCharCvt.h"
#include "Support/TypedDataWrapper/Conversions/TimestampCvt.h"
#include "Support/TypedDataWrapper/UnavailableConverter.h"

#include <gtest/gtest.h>
#include <ostream>

namespace Varav
{
namespace Support
{

// Kept in the Support namespace beside ConverterSpec so that argument-dependent lookup finds it,
// which lets GoogleTest print a spec as text when a comparison fails. Declared in Tests, it would
// not be found from inside GoogleTest, and the spec would show as raw bytes.
inline std::ostream& operator<<(std::ostream& io_stream, const ConverterSpec& in_spec)
{
    return io_stream << "{kind " << in_spec.kind << ", " << in_spec.first << ", " << in_spec.second
                     << ", code " << in_spec.code << "}";
}

} // namespace Support

namespace Tests
{

// Builds the description through the shared factory from the type code alone, signed unless the
// caller asks for unsigned. The AutoPtr hands the new description to the caller.
inline Support::AutoPtr<Support::SqlTypeMetadata> MakeSqlMetadata(int16_t in_sqlType,
                                                                  bool in_isUnsigned = false)
{
    return Support::SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(in_sqlType, in_isUnsigned);
}

// in_isUnsigned has no default here, so a call that names an encoding must spell out the sign too,
// and the two overloads stay distinct.
inline Support::AutoPtr<Support::SqlTypeMetadata> MakeSqlMetadata(int16_t in_sqlType, bool in_isUnsigned,
                                                                  Support::EncodingType in_encoding)
{
    Support::AutoPtr<Support::SqlTypeMetadata> metadata = MakeSqlMetadata(in_sqlType, in_isUnsigned);
    // Set after the factory has built the description, so it replaces whatever encoding the
    // factory gave it. in_sqlType must be a code the factory can describe, since the result is
    // dereferenced at once.
    metadata->SetEncoding(in_encoding);
    return metadata;
}

// The C side takes no sign flag: the code alone picks the description.
inline Support::AutoPtr<Support::SqlCTypeMetadata> MakeCMetadata(int16_t in_cType)
{
    return Support::SqlCTypeMetadataFactory::GetInstance().CreateNewSqlCTypeMetadata(in_cType);
}

// The instance a built converter stands for; CK_NONE when it is neither a stand-in nor one of
// the converters recognised below.
template <class Converter> Support::ConverterSpec SpecOf(const Support::AutoPtr<Converter>& in_converter)
{
    const Support::UnavailableConverter* standIn =
        dynamic_cast<const Support::UnavailableConverter*>(in_converter.Get());
    if (nullptr != standIn)
    {
        return standIn->GetSpec();
    }
    // Converters that exist already and that the choice tests name.
    if (nullptr != dynamic_cast<const Support::CharToCharCvt<unsigned char*>*>(in_converter.Get()))
    {
        return Support::MakeConverterSpec(Support::CK_CHAR_TO_CHAR, Support::CV_NARROW);
    }
    if (nullptr != dynamic_cast<const Support::WCharToWCharCvt<wchar_t*>*>(in_converter.Get()))
    {
        return Support::MakeConverterSpec(Support::CK_WCHAR_TO_WCHAR, Support::CV_WIDE);
    }
    // This converter is not a template, so its kind alone identifies it and no variant is given.
    if (nullptr != dynamic_cast<const Support::IdentVarLenCvt*>(in_converter.Get()))
    {
        return Support::MakeConverterSpec(Support::CK_IDENT_VAR_LEN);
    }
    // Template instances are unrelated types, so this matches the int32_t instance and no other
    // width. A test that expects a further width needs a branch of its own, or SpecOf answers
    // CK_NONE for it.
    if (nullptr != dynamic_cast<const Support::NumToCharCvt<int32_t>*>(in_converter.Get()))
    {
        return Support::MakeConverterSpec(Support::CK_NUM_TO_CHAR, Support::CV_SINT32);
    }
    if (nullptr != dynamic_cast<const Support::NumToWCharCvt<int32_t>*>(in_converter.Get()))
    {
        return Support::MakeConverterSpec(Support::CK_NUM_TO_WCHAR, Support::CV_SINT32);
    }
    if (nullptr != dynamic_cast<const Support::UNumToCharCvt<uint8_t>*>(in_converter.Get()))
    {
        return Support::MakeConverterSpec(Support::CK_UNUM_TO_CHAR, Support::CV_UINT8);
    }
    // The interval code is a template argument here and cannot be read from the object, so the
    // branch repeats it as the spec's code. The two must be changed together.
    if (nullptr !=
        dynamic_cast<const Support::CTSIntervalSingleFieldCvt<char*, Support::ZOV_C_INTERVAL_DAY>*>(
            in_converter.Get()))
    {
        return Support::MakeConverterSpec(Support::CK_CTS_INTERVAL_SINGLE_FIELD, Support::CV_NARROW,
                                          Support::CV_NONE, Support::ZOV_C_INTERVAL_DAY);
    }
    if (nullptr != dynamic_cast<const Support::CTSIntervalHourSecondCvt<wchar_t*>*>(in_converter.Get()))
    {
        return Support::MakeConverterSpec(Support::CK_CTS_INTERVAL_HOUR_SECOND, Support::CV_WIDE);
    }
    if (nullptr != dynamic_cast<const Support::ApproxNumToCharCvt<double>*>(in_converter.Get()))
    {
        return Support::MakeConverterSpec(Support::CK_APPROX_NUM_TO_CHAR, Support::CV_FLOAT64);
    }
    if (nullptr != dynamic_cast<const Support::ApproxNumToWCharCvt<double>*>(in_converter.Get()))
    {
        return Support::MakeConverterSpec(Support::CK_APPROX_NUM_TO_WCHAR, Support::CV_FLOAT64);
    }
    if (nullptr != dynamic_cast<const Support::CExactNumToCharCvt*>(in_converter.Get()))
    {
        return Support::MakeConverterSpec(Support::CK_C_EXACT_NUM_TO_CHAR);
    }
    if (nullptr != dynamic_cast<const Support::CExactNumToWCharCvt*>(in_converter.Get()))
    {
        return Support::MakeConverterSpec(Support::CK_C_EXACT_NUM_TO_WCHAR);
    }
    if (nullptr != dynamic_cast<const Support::GuidToCharCvt<wchar_t*>*>(in_converter.Get()))
    {
        return Support::MakeConverterSpec(Support::CK_GUID_TO_CHAR, Support::CV_WIDE);
    }
    // The narrow and wide instances share the kind CK_BIT and differ in the variant, so each has
    // its own cast.
    if (nullptr != dynamic_cast<const Support::BitCvt<char*>*>(in_converter.Get()))
    {
        return Support::MakeConverterSpec(Support::CK_BIT, Support::CV_NARROW);
    }
    if (nullptr != dynamic_cast<const Support::BitCvt<wchar_t*>*>(in_converter.Get()))
    {
        return Support::MakeConverterSpec(Support::CK_BIT, Support::CV_WIDE);
    }
    if (nullptr != dynamic_cast<const Support::TimestampCvt<wchar_t*>*>(in_converter.Get()))
    {
        return Support::MakeConverterSpec(Support::CK_TIMESTAMP, Support::CV_WIDE);
    }
    return Support::MakeConverterSpec(Support::CK_NONE);
}

// A run of rows of one of the factory's tables and the number of filled cells each row has.
struct RowCountCase
{
    // Rows first to last, both ends included. The count is per row: a run from 3 to 5 with count 4
    // adds 12 to the total.
    int32_t first;
    int32_t last;
    int32_t count;
};

// Counts the filled cells of one row; in_cell gives the builder of a (row, column) cell.
template <class TCellOf> int32_t CountFilledCells(const TCellOf& in_cell, int32_t in_row)
{
    // Asks for each column from 0 to ZOV_TYPE_COUNT - 1, so in_cell must accept that whole range
    // and answer null for an empty cell.
    int32_t count = 0;
    for (int32_t column = 0; column < Support::ZOV_TYPE_COUNT; ++column)
    {
        count += (nullptr != in_cell(in_row, column)) ? 1 : 0;
    }
    return count;
}

// Expects every row in the runs to hold its count of filled cells, the runs to add up to
// in_total, and no row to fill a column below the first SQL type.
template <class TCellOf, size_t N>
void ExpectRowCounts(const TCellOf& in_cell, const RowCountCase (&in_cases)[N], int32_t in_total)
{
    // Sums the cells actually counted in the rows of the runs, not the counts the runs state. Runs
    // must not overlap, or a shared row is added twice.
    int32_t total = 0;
    for (const RowCountCase& c : in_cases)
    {
        for (int32_t row = c.first; row <= c.last; ++row)
        {
            // Adds the row number to a failure message, which would otherwise show two counts and
            // not say where they differ.
            SCOPED_TRACE(row);
            const int32_t count = CountFilledCells(in_cell, row);
            EXPECT_EQ(c.count, count);
            total += count;
        }
    }
    EXPECT_EQ(in_total, total);
    // This pass covers all rows of the table, including those outside the runs. The counts tell
    // how many cells a row fills but not where, so the low columns are checked one by one.
    for (int32_t row = 0; row < Support::ZOV_TYPE_COUNT; ++row)
    {
        for (int32_t column = 0; column < Support::ZOV_SQL_CHAR; ++column)
        {
            EXPECT_EQ(nullptr, in_cell(row, column)) << row << " " << column;
        }
    }
}

} // namespace Tests
} // namespace Varav

#endif
