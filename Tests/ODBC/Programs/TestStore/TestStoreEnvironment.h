// The data-store environment of the test store: makes its connections.
#ifndef VARAV_TESTS_TESTSTORE_TESTSTOREENVIRONMENT_H
#define VARAV_TESTS_TESTSTORE_TESTSTOREENVIRONMENT_H

#include "DSI/DSIEnvironment.h"

namespace Varav
{
namespace TestStore
{

class TestStoreEnvironment : public DSI::DSIEnvironment
{
public:
    explicit TestStoreEnvironment(DSI::IDriver* in_driver);

    using DSI::DSIEnvironment::CreateConnection;

    Support::AutoPtr<DSI::IConnection> CreateConnection() override;
};

} // namespace TestStore
} // namespace Varav

#endif
