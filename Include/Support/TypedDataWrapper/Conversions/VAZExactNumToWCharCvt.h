// Writes an SQL NUMERIC or DECIMAL value as wide decimal text in the target's encoding, within
// the target column's length. Fraction digits that do not fit are dropped with a warning.
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_VAZEXACTNUMTOWCHARCVT_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_VAZEXACTNUMTOWCHARCVT_H

#include "Support/TypedDataWrapper/ConverterInstance.h"
#include "Support/TypedDataWrapper/ISqlToSqlConverter.h"

namespace Varav
{
namespace Support
{

class VAZExactNumToWCharCvt : public ISqlToSqlConverter
{
public:
    virtual AutoPtr<ConversionResult> Convert(SqlData& in_source, SqlData& io_target) override;
};

// The instance a converter table cell names.
template <ConverterValue First, ConverterValue Second, int32_t Code>
struct ConverterInstance<CK_VAZ_EXACT_NUM_TO_WCHAR, First, Second, Code>
{
    static VAZExactNumToWCharCvt* Create() { return new VAZExactNumToWCharCvt(); }
};

} // namespace Support
} // namespace Varav

#endif
