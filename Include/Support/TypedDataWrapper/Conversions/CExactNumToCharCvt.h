// Writes an application's SQL_NUMERIC_STRUCT as plain decimal narrow SQL text, at the
// structure's own scale; its text builder also serves the wide twin.
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_CEXACTNUMTOCHARCVT_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_CEXACTNUMTOCHARCVT_H

#include "Support/TypedDataWrapper/ConverterInstance.h"
#include "Support/TypedDataWrapper/ICToSqlConverter.h"

#include <sqltypes.h>

#include <cstdint>

namespace Varav
{
namespace Support
{

class CExactNumToCharCvt : public ICToSqlConverter
{
public:
    // Room for the longest text a structure gives (a sign, 39 digits and 128 zeros for scale
    // -128) and its terminator.
    static const uint32_t TEXT_CAPACITY = 193;

    virtual AutoPtr<ConversionResult> Convert(SqlCData& in_source, SqlData& io_target) override;

    // Writes the text and a terminator into in_capacity bytes. out_textLength is the whole
    // text's length (one less when a cut left no fraction digit and the point went too).
    // Fraction digits that do not fit are cut with "StrRightTrunc"; a capacity that cannot
    // hold the sign, the integer part, the point and the terminator gives
    // "NumericValOutOfRange" (invalid) and nothing is written.
    static AutoPtr<ConversionResult> CExactNumToCharArray(const SQL_NUMERIC_STRUCT* in_source,
                                                          char* out_target, uint32_t in_capacity,
                                                          int32_t& out_textLength);
};

template <ConverterValue First, ConverterValue Second, int32_t Code>
struct ConverterInstance<CK_C_EXACT_NUM_TO_CHAR, First, Second, Code>
{
    static CExactNumToCharCvt* Create() { return new CExactNumToCharCvt(); }
};

} // namespace Support
} // namespace Varav

#endif
