// Failures on demand inside the engine: the store's tables, procedures and data engine call
// this with the name of each operation they start ("OpenTable", "Move", "RetrieveData", ...),
// and the connection's switches (Fail.<Operation>, Warn.<Operation>, Wait.<Operation>) decide
// whether it waits, warns or throws. Empty in tests that need no switches.
#ifndef VARAV_TESTS_TESTSTORE_TESTSTORESWITCHES_H
#define VARAV_TESTS_TESTSTORE_TESTSTORESWITCHES_H

#include <functional>

namespace Varav
{
namespace TestStore
{

typedef std::function<void(const char* in_operation)> TestStoreSwitches;

} // namespace TestStore
} // namespace Varav

#endif
