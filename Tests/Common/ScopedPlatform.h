// Holds the process-wide platform object (wide-string converter, stream-converter factory)
// for a scope, as the driver's start does for its lifetime.
#ifndef VARAV_TESTS_COMMON_SCOPEDPLATFORM_H
#define VARAV_TESTS_COMMON_SCOPEDPLATFORM_H

#include "Support/PlatformAbstraction/Platform.h"

namespace Varav
{
namespace Tests
{

class ScopedPlatform
{
public:
    ScopedPlatform() { Support::Platform::InitializePlatform(false); }
    ~ScopedPlatform() { Support::Platform::UninitializePlatform(); }

    ScopedPlatform(const ScopedPlatform&) = delete;
    ScopedPlatform& operator=(const ScopedPlatform&) = delete;
};

} // namespace Tests
} // namespace Varav

#endif
