// The data-store statement of the test store; it runs no SQL yet.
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

    // Refused (HYC00) until the store runs statements.
    Support::AutoPtr<DSI::IDataEngine> CreateDataEngine() override;
};

} // namespace TestStore
} // namespace Varav

#endif
