/*
 * Stores an application's GUID structure as an SQL GUID value, rebuilding it from its four parts
 * and marking it valid, since the validity flag is copied into the target along with them; NULL is
 * passed on.
 */
#include "Support/TypedDataWrapper/Conversions/GuidToGuidCvt.h"

#include "ConverterValueAccess.h"
#include "Support/TypedDataWrapper/ZOVGuid.h"

#include <sqltypes.h>

namespace Varav
{
namespace Support
{

AutoPtr<ConversionResult> GuidToGuidCvt::Convert(SqlCData& in_source, SqlData& io_target)
{
    if (in_source.IsNull())
    {
        io_target.SetNull(true);
        return AutoPtr<ConversionResult>();
    }
    io_target.SetNull(false);
    const SQLGUID guid = ConverterValueAccess::ReadValue<SQLGUID>(in_source.GetBuffer());
    ZOVGuid value(guid.Data1, guid.Data2, guid.Data3, guid.Data4);
    value.isValid = true;
    *static_cast<ZOVGuid*>(io_target.GetBuffer()) = value;
    io_target.SetConvertedLength(static_cast<uint32_t>(sizeof(ZOVGuid)));
    return AutoPtr<ConversionResult>();
}

} // namespace Support
} // namespace Varav
