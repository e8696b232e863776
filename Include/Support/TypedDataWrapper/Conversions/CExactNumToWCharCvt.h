// Writes an application's SQL_NUMERIC_STRUCT as plain decimal wide SQL text in the code units
// of the target's encoding.
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_CEXACTNUMTOWCHARCVT_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_CEXACTNUMTOWCHARCVT_H

#include "Support/TypedDataWrapper/ConverterInstance.h"
#include "Support/TypedDataWrapper/ICToSqlConverter.h"

namespace Varav
{
namespace Support
{

class CExactNumToWCharCvt : public ICToSqlConverter
{
public:
    virtual AutoPtr<ConversionResult> Convert(SqlCData& in_source, SqlData& io_target) override;
};

template <ConverterValue First, ConverterValue Second, int32_t Code>
struct ConverterInstance<CK_C_EXACT_NUM_TO_WCHAR, First, Second, Code>
{
    static CExactNumToWCharCvt* Create() { return new CExactNumToWCharCvt(); }
};

} // namespace Support
} // namespace Varav

#endif
