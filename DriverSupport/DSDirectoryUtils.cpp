/*
 * Forwards to the support library's DirectoryUtil, so driver code has one place to ask for the
 * directory.
 */
#include "DriverSupport/DSDirectoryUtils.h"

#include "Support/PlatformAbstraction/DirectoryUtil.h"

namespace Varav
{
namespace DriverSupport
{

const Support::varav_wstring& DSDirectoryUtils::GetDirectoryPath()
{
    return Support::DirectoryUtil::GetDirectoryPath();
}

} // namespace DriverSupport
} // namespace Varav
