// Copies a variable-length value unchanged: binary into binary, and text into text of the same
// encoding. The target grows to the source's length.
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_IDENTVARLENCVT_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_IDENTVARLENCVT_H

#include "Support/TypedDataWrapper/ConverterInstance.h"
#include "Support/TypedDataWrapper/ICToSqlConverter.h"
#include "Support/TypedDataWrapper/ISqlToSqlConverter.h"

namespace Varav
{
namespace Support
{

class IdentVarLenCvt : public ISqlToSqlConverter, public ICToSqlConverter
{
public:
    virtual AutoPtr<ConversionResult> Convert(SqlData& in_source, SqlData& io_target) override;
    virtual AutoPtr<ConversionResult> Convert(SqlCData& in_source, SqlData& io_target) override;
};

// The instance a converter table cell names.
template <ConverterValue First, ConverterValue Second, int32_t Code>
struct ConverterInstance<CK_IDENT_VAR_LEN, First, Second, Code>
{
    static IdentVarLenCvt* Create() { return new IdentVarLenCvt(); }
};

} // namespace Support
} // namespace Varav

#endif
