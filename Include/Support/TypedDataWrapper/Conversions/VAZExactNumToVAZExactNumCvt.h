// Fits an exact numeric to the precision and scale of another exact-numeric SQL type; its
// fitting routine also serves the converters that read exact numbers from application
// structures and from text.
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_VAZEXACTNUMTOVAZEXACTNUMCVT_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_VAZEXACTNUMTOVAZEXACTNUMCVT_H

#include "Support/TypedDataWrapper/ConverterInstance.h"
#include "Support/TypedDataWrapper/ISqlToSqlConverter.h"

#include <cstdint>

namespace Varav
{
namespace Support
{

class SqlTypeMetadata;
class ZOVExactNumericType;

class VAZExactNumToVAZExactNumCvt : public ISqlToSqlConverter
{
public:
    virtual AutoPtr<ConversionResult> Convert(SqlData& in_source, SqlData& io_target) override;

    // Copies the source into the target at the metadata's scale: dropped non-zero digits give
    // "FractionalTrunc" (rounded down for a value of zero or more), and a value with more
    // digits than the metadata's precision, or one whose added zeros overflow the register,
    // gives "NumericValOutOfRange" by its sign. The fitted value is in the target in every
    // case. The source precision is the count of digits the source claims; the precision is
    // tested on the fitted value whatever that count is, so a value that does not fit the
    // target is never stored as if it did.
    static AutoPtr<ConversionResult> ConvertNumeric(const ZOVExactNumericType* in_source, int16_t in_sourcePrecision,
                                                    ZOVExactNumericType* out_target,
                                                    const SqlTypeMetadata* in_targetMetadata);
};

template <ConverterValue First, ConverterValue Second, int32_t Code>
struct ConverterInstance<CK_VAZ_EXACT_NUM_TO_VAZ_EXACT_NUM, First, Second, Code>
{
    static VAZExactNumToVAZExactNumCvt* Create() { return new VAZExactNumToVAZExactNumCvt(); }
};

} // namespace Support
} // namespace Varav

#endif
