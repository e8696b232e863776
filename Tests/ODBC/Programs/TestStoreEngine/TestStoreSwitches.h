// Failures on demand inside the engine: the store's tables, procedures and data engine call
// this with the name of each operation they start ("OpenTable", "Move", "RetrieveData", ...),
// and the connection's switches (Fail.<Operation>, Warn.<Operation>, Wait.<Operation>) decide
// whether it waits, warns or throws. Empty in tests that need no switches.
// It answers whether a switch may still be set: a table that hears "no" skips the call for the
// rows it moves to and the values it reads until it is opened, closed or reset again, so the
// settings are not looked up for every value of a scan.
#ifndef VARAV_TESTS_TESTSTORE_TESTSTORESWITCHES_H
#define VARAV_TESTS_TESTSTORE_TESTSTORESWITCHES_H

#include <functional>

namespace Varav
{
namespace TestStore
{

typedef std::function<bool(const char* in_operation)> TestStoreSwitches;

// The message component of the store's own messages (TestStoreMessages.xml).
constexpr int TESTSTORE_COMPONENT_ID = 200;

} // namespace TestStore
} // namespace Varav

#endif
