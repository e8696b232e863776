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

    // An InvalidArgumentException (HY000, component 2, "InvalidArgument") naming the refused
    // argument or operation and the source file and line that refused it.
    [[noreturn]] static void DSIThrowInvalidArgumentException(const char* in_what, const char* in_file,
                                                              int in_line);

    // The same shape with "InvalidOperation", for an operation the object's state refuses.
    [[noreturn]] static void DSIThrowInvalidOperationException(const char* in_what, const char* in_file,
                                                               int in_line);
};

} // namespace DSI
} // namespace Varav

#endif
