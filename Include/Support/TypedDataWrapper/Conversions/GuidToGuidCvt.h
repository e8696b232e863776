// Copies an application's SQLGUID into an SQL GUID value, marked valid; the parts are not
// checked.
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_GUIDTOGUIDCVT_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_GUIDTOGUIDCVT_H

#include "Support/TypedDataWrapper/ConverterInstance.h"
#include "Support/TypedDataWrapper/ICToSqlConverter.h"

namespace Varav
{
namespace Support
{

class GuidToGuidCvt : public ICToSqlConverter
{
public:
    virtual AutoPtr<ConversionResult> Convert(SqlCData& in_source, SqlData& io_target) override;
};

// The instance a converter table cell names.
template <ConverterValue First, ConverterValue Second, int32_t Code>
struct ConverterInstance<CK_GUID_TO_GUID, First, Second, Code>
{
    static GuidToGuidCvt* Create() { return new GuidToGuidCvt(); }
};

} // namespace Support
} // namespace Varav

#endif
