/*
 * Writes an application's exact numeric as wide text by building the narrow text first and then
 * widening it into the target.
 */
#include "Support/TypedDataWrapper/Conversions/CExactNumToWCharCvt.h"

#include "Support/TypedDataWrapper/Conversions/CExactNumToCharCvt.h"
#include "Support/TypedDataWrapper/SqlCData.h"

#include "ConverterValueAccess.h"
#include "NumberTextWriter.h"

namespace Varav
{
namespace Support
{

AutoPtr<ConversionResult> CExactNumToWCharCvt::Convert(SqlCData& in_source, SqlData& io_target)
{
    if (in_source.IsNull())
    {
        io_target.SetNull(true);
        return AutoPtr<ConversionResult>();
    }
    io_target.SetNull(false);
    // The capacity matches the one the narrow converter requests, and the text stays local until
    // it is widened.
    char text[CExactNumToCharCvt::TEXT_CAPACITY];
    int32_t textLength = 0;
    const SQL_NUMERIC_STRUCT source =
        ConverterValueAccess::ReadValue<SQL_NUMERIC_STRUCT>(in_source.GetBuffer());
    AutoPtr<ConversionResult> result = CExactNumToCharCvt::CExactNumToCharArray(
        &source, text, CExactNumToCharCvt::TEXT_CAPACITY, textLength);
    // A true return replaces whatever the narrow step reported with an out-of-range error;
    // otherwise that step's result, such as a truncation, is passed on.
    if (NumberTextWriter::ToUnicodeString(text, static_cast<uint32_t>(textLength), io_target, true))
    {
        return ConversionResult::NUMERIC_OUT_OF_RANGE_CONV_RESULT(CONV_OVERFLOW_INVALID);
    }
    return result;
}

} // namespace Support
} // namespace Varav
