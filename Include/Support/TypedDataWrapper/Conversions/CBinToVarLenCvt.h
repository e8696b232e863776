// Copies an application's binary bytes unchanged into an SQL character value, within the room the
// caller gave the target.
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_CBINTOVARLENCVT_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_CBINTOVARLENCVT_H

#include "Support/TypedDataWrapper/ConverterInstance.h"
#include "Support/TypedDataWrapper/ConverterValueType.h"
#include "Support/TypedDataWrapper/ICToSqlConverter.h"

namespace Varav
{
namespace Support
{

class CBinToVarLenCvt : public ICToSqlConverter
{
public:
    // The target's length on entry is its room: more bytes than it gives the string truncation
    // error, never a cut value. No terminator and no encoding is applied, also for
    // wide-character targets.
    virtual AutoPtr<ConversionResult> Convert(SqlCData& in_source, SqlData& io_target) override;
};

// The instance a converter table cell names.
template <ConverterValue First, ConverterValue Second, int32_t Code>
struct ConverterInstance<CK_C_BIN_TO_VAR_LEN, First, Second, Code>
{
    static CBinToVarLenCvt* Create() { return new CBinToVarLenCvt(); }
};

} // namespace Support
} // namespace Varav

#endif
