// The directory that holds the driver library, where its settings file and default trusted
// certificates sit.
#ifndef VARAV_DRIVERSUPPORT_DSDIRECTORYUTILS_H
#define VARAV_DRIVERSUPPORT_DSDIRECTORYUTILS_H

#include "Support/varav_wstring.h"

namespace Varav
{
namespace DriverSupport
{

class DSDirectoryUtils
{
public:
    // Ends with "/"; empty when the library's file cannot be found.
    static const Support::varav_wstring& GetDirectoryPath();
};

} // namespace DriverSupport
} // namespace Varav

#endif
