// The stack size of the tests that run deep trees on "a small stack", as a host application's
// thread may have.
#ifndef VARAV_TESTS_COMMON_SMALLSTACK_H
#define VARAV_TESTS_COMMON_SMALLSTACK_H

#include <cstddef>

namespace Varav
{
namespace Tests
{

// 256 KiB. clang's AddressSanitizer, unoptimized, gives every local of a frame its own guarded
// slot: its frames are several times those gcc makes, with or without the sanitizers, and the
// same depth takes a stack as many times larger there.
inline size_t SmallStackBytes()
{
#if defined(__clang__) && defined(__has_feature)
#if __has_feature(address_sanitizer)
    return 1024 * 1024;
#endif
#endif
    return 256 * 1024;
}

} // namespace Tests
} // namespace Varav

#endif
