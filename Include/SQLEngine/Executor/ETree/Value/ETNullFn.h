// NULL(): always NULL.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETNULLFN_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETNULLFN_H

#include "SQLEngine/Executor/ETree/Value/ETNullaryFn.h"

namespace Varav
{
namespace SQLEngine
{

class ETNullFn : public ETNullaryFn
{
public:
    ETNullFn() {}

    Support::varav_wstring GetLogString() const override;

    // Sets the result NULL and writes nothing else.
    bool RetrieveData(ETDataRequest& io_request) override;
};

} // namespace SQLEngine
} // namespace Varav

#endif
