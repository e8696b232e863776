// POWER(x, n): x to the integer power n; 0 to a negative power is refused, and so is a result
// too large for a double (either sign) from a finite base.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETPOWERFN_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETPOWERFN_H

#include "SQLEngine/Executor/ETree/Value/ETBinaryFnT.h"

namespace Varav
{
namespace SQLEngine
{

class ETPowerFn : public ETBinaryFnT<double, int>
{
public:
    ETPowerFn(const std::vector<Support::SqlTypeMetadata*>& in_metadata,
              Support::AutoPtr<ETValueList> in_arguments);

    Support::varav_wstring GetLogString() const override;

    bool RetrieveData(ETDataRequest& io_request) override;
};

} // namespace SQLEngine
} // namespace Varav

#endif
