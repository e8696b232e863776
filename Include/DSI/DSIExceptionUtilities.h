#ifndef VARAV_DSI_DSIEXCEPTIONUTILITIES_H
#define VARAV_DSI_DSIEXCEPTIONUTILITIES_H

#include "Support/varav_wstring.h"

namespace Varav
{
namespace DSI
{

// Two errors that the data-store interface and the SQL engine raise from many places.
class DSIExceptionUtilities
{
public:
    DSIExceptionUtilities() {}

    // A DSIException HYC00 "FuncNotSupported".
    [[noreturn]] static void DSIThrowFunctionNotSupportedException();

    // A DSIException 28000 "DSIReqSettingNotFound" naming the missing connection setting.
    [[noreturn]] static void
    DSIThrowRequiredSettingNotFoundException(const Support::varav_wstring& in_settingName);
};

} // namespace DSI
} // namespace Varav

#endif
