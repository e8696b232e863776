// Narrows an application DOUBLE or an SQL FLOAT or DOUBLE into an SQL REAL: the nearest float,
// or numeric value out of range beyond the largest finite float. NaN passes as NaN.
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_DOUBLETOSINGLECVT_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_DOUBLETOSINGLECVT_H

#include "Support/TypedDataWrapper/ConverterInstance.h"
#include "Support/TypedDataWrapper/ICToSqlConverter.h"
#include "Support/TypedDataWrapper/ISqlToSqlConverter.h"

namespace Varav
{
namespace Support
{

class DoubleToSingleCvt : public ICToSqlConverter, public ISqlToSqlConverter
{
public:
    virtual AutoPtr<ConversionResult> Convert(SqlCData& in_source, SqlData& io_target) override;
    virtual AutoPtr<ConversionResult> Convert(SqlData& in_source, SqlData& io_target) override;
};

// The instance a converter table cell names.
template <ConverterValue First, ConverterValue Second, int32_t Code>
struct ConverterInstance<CK_DOUBLE_TO_SINGLE, First, Second, Code>
{
    static DoubleToSingleCvt* Create() { return new DoubleToSingleCvt(); }
};

} // namespace Support
} // namespace Varav

#endif
