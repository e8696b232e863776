// RAND(seed): the first pseudo-random double in [0, 1] after seeding the node's own generator
// with the seed (read as an unsigned 32-bit number); the same seed gives the same value on every
// row, in every statement and on every thread. NULL seed, NULL result.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETRAND1FN_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETRAND1FN_H

#include "SQLEngine/Executor/ETree/Value/ETRandomGenerator.h"
#include "SQLEngine/Executor/ETree/Value/ETUnaryFnT.h"
#include "Support/PlatformAbstraction/CriticalSection.h"

namespace Varav
{
namespace SQLEngine
{

class ETRand1Fn : public ETUnaryFnT<int>
{
public:
    ETRand1Fn(const std::vector<Support::SqlTypeMetadata*>& in_metadata,
              Support::AutoPtr<ETValueList> in_arguments);

    Support::varav_wstring GetLogString() const override;

    bool RetrieveData(ETDataRequest& io_request) override;

private:
    // Keeps seeding and drawing one step even if the node is ever read from two threads.
    Support::CriticalSection m_lock;
    ETRandomGenerator m_generator;
};

} // namespace SQLEngine
} // namespace Varav

#endif
