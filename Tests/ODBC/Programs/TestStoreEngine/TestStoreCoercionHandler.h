// The coercion handler that a test store installs on demand (setting "engine.overridecoercion"
// = "Y"): INTEGER + INTEGER gives BIGINT, and every other rule stays the engine's, so tests can
// see the handler asked before the engine's tables.
#ifndef VARAV_TESTS_TESTSTORE_TESTSTORECOERCIONHANDLER_H
#define VARAV_TESTS_TESTSTORE_TESTSTORECOERCIONHANDLER_H

#include "SQLEngine/DSIExt/DSIExtCoercionHandler.h"

namespace Varav
{
namespace TestStore
{

class TestStoreCoercionHandler : public SQLEngine::DSIExtCoercionHandler
{
public:
    Support::AutoPtr<Support::SqlTypeMetadata> CoercePlusType(const Support::SqlTypeMetadata& in_left,
                                                              const Support::SqlTypeMetadata& in_right,
                                                              uint32_t in_leftSize,
                                                              uint32_t in_rightSize) override;
};

} // namespace TestStore
} // namespace Varav

#endif
