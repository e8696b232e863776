// PI(): the double nearest to pi, never NULL.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETPIFN_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETPIFN_H

#include "SQLEngine/Executor/ETree/Value/ETNullaryFn.h"

namespace Varav
{
namespace SQLEngine
{

class ETPiFn : public ETNullaryFn
{
public:
    ETPiFn() {}

    Support::varav_wstring GetLogString() const override;

    bool RetrieveData(ETDataRequest& io_request) override;
};

} // namespace SQLEngine
} // namespace Varav

#endif
