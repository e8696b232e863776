#include "Support/PlatformAbstraction/DirectoryUtil.h"

#include <climits>
#include <dlfcn.h>
#include <string>
#include <unistd.h>

#include "Support/PlatformAbstraction/CriticalSection.h"
#include "Support/PlatformAbstraction/CriticalSectionGuard.h"

namespace Varav {
namespace Support {

namespace {

CriticalSection s_directoryLock;
varav_wstring s_directoryPath;

} // namespace

const varav_wstring& DirectoryUtil::GetDirectoryPath()
{
    CriticalSectionGuard guard(s_directoryLock);
    if (!(s_directoryPath == varav_wstring()))
    {
        return s_directoryPath;
    }
    Dl_info info;
    if ((0 == dladdr(reinterpret_cast<void*>(&DirectoryUtil::GetDirectoryPath), &info)) || (nullptr == info.dli_fname))
    {
        return s_directoryPath;
    }
    // A library loaded through a relative path is reported relative to the current
    // directory at load time; anchor it now, so that later reads do not depend on where the
    // application has moved since.
    std::string loaded(info.dli_fname);
    if (!loaded.empty() && ('/' != loaded[0]))
    {
        char cwd[PATH_MAX];
        if (nullptr == getcwd(cwd, sizeof(cwd)))
        {
            return s_directoryPath;
        }
        loaded = std::string(cwd) + "/" + loaded;
    }
    varav_wstring fileName(loaded);
    int slash = fileName.FindLast(varav_wstring("/"), 0);
    if (0 <= slash)
    {
        s_directoryPath = fileName.Substr(0, slash + 1);
    }
    return s_directoryPath;
}

bool DirectoryUtil::IsPathRelative(const std::string& in_path)
{
    return in_path.empty() || ('/' != in_path[0]);
}

bool DirectoryUtil::IsPathRelative(const varav_wstring& in_path)
{
    return u'/' != in_path.CodeUnitAt(0);
}

} // namespace Support
} // namespace Varav
