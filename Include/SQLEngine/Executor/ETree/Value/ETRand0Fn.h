// RAND(): a pseudo-random double in [0, 1], drawn anew each time the node opens and the same for
// every row until then (0.0 before the first opening). Each node draws from its own generator.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETRAND0FN_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETRAND0FN_H

#include "SQLEngine/Executor/ETree/Value/ETNullaryFn.h"
#include "SQLEngine/Executor/ETree/Value/ETRandomGenerator.h"

namespace Varav
{
namespace SQLEngine
{

class ETRand0Fn : public ETNullaryFn
{
public:
    ETRand0Fn() : m_value(0.0) {}

    Support::varav_wstring GetLogString() const override;

    // Draws the value of the rows to come.
    void Open() override;

    bool RetrieveData(ETDataRequest& io_request) override;

private:
    ETRandomGenerator m_generator;
    double m_value;
};

} // namespace SQLEngine
} // namespace Varav

#endif
