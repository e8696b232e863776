// The data-store driver of the test store: the base driver properties with its own name and
// version, and its message file registered.
#ifndef VARAV_TESTS_TESTSTORE_TESTSTOREDRIVER_H
#define VARAV_TESTS_TESTSTORE_TESTSTOREDRIVER_H

#include "DSI/DSIDriver.h"

namespace Varav
{
namespace TestStore
{

class TestStoreDriver : public DSI::DSIDriver
{
public:
    TestStoreDriver();

    Support::AutoPtr<DSI::IEnvironment> CreateEnvironment() override;
};

} // namespace TestStore
} // namespace Varav

#endif
