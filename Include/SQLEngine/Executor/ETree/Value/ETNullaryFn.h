// The base of the scalar functions without arguments: nothing to open, close or reset, and
// always open. The current-date and current-time functions read the clock in their own Open.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETNULLARYFN_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETNULLARYFN_H

#include "SQLEngine/Executor/ETree/Value/ETScalarFn.h"

namespace Varav
{
namespace SQLEngine
{

class ETNullaryFn : public ETScalarFn
{
public:
    ~ETNullaryFn() override;

    void Open() override {}
    void Close() override {}
    bool IsOpen() const override { return true; }

protected:
    ETNullaryFn() {}
};

} // namespace SQLEngine
} // namespace Varav

#endif
