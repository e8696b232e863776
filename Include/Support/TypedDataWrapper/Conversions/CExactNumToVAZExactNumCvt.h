// Converts an application's SQL_NUMERIC_STRUCT into an exact-numeric SQL value fitted to the
// target's precision and scale. Its loading routine is the one place where the structure
// becomes an exact numeric, for every converter that reads one.
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_CEXACTNUMTOVAZEXACTNUMCVT_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_CEXACTNUMTOVAZEXACTNUMCVT_H

#include "Support/TypedDataWrapper/ConverterInstance.h"
#include "Support/TypedDataWrapper/ICToSqlConverter.h"

#include <sqltypes.h>

#include <cstdint>

namespace Varav
{
namespace Support
{

class SqlTypeMetadata;
class ZOVExactNumericType;

class CExactNumToVAZExactNumCvt : public ICToSqlConverter
{
public:
    virtual AutoPtr<ConversionResult> Convert(SqlCData& in_source, SqlData& io_target) override;

    // Loads the structure's 128-bit magnitude and sign at the given scale (the structure's
    // own scale byte is not read). Without metadata that is all, and null is returned. With
    // it the value is fitted as an exact-numeric target would fit it, except that dropping
    // non-zero decimal places is an error here ("NumericValOutOfRange", invalid): an
    // application's value is never silently cut.
    static AutoPtr<ConversionResult> ConvertNumeric(const SQL_NUMERIC_STRUCT* in_source, int16_t in_scale,
                                                    ZOVExactNumericType* out_value,
                                                    const SqlTypeMetadata* in_targetMetadata);
};

template <ConverterValue First, ConverterValue Second, int32_t Code>
struct ConverterInstance<CK_C_EXACT_NUM_TO_VAZ_EXACT_NUM, First, Second, Code>
{
    static CExactNumToVAZExactNumCvt* Create() { return new CExactNumToVAZExactNumCvt(); }
};

} // namespace Support
} // namespace Varav

#endif
