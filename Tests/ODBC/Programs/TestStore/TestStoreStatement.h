// The data-store statement of the test store; it runs the store's canned statements.
#ifndef VARAV_TESTS_TESTSTORE_TESTSTORESTATEMENT_H
#define VARAV_TESTS_TESTSTORE_TESTSTORESTATEMENT_H

#include "DSI/DSIStatement.h"

namespace Varav
{
namespace TestStore
{

class TestStoreStatement : public DSI::DSIStatement
{
public:
    explicit TestStoreStatement(DSI::IConnection* in_connection);

    // An engine that prepares the canned statements.
    Support::AutoPtr<DSI::IDataEngine> CreateDataEngine() override;
};

} // namespace TestStore
} // namespace Varav

#endif
