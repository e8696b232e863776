// ATAN2(y, x): the arc tangent of y / x in the quadrant of the point (x, y); y and x may not
// both be zero.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETATAN2FN_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETATAN2FN_H

#include "SQLEngine/Executor/ETree/Value/ETBinaryFnT.h"

namespace Varav
{
namespace SQLEngine
{

class ETATan2Fn : public ETBinaryFnT<double, double>
{
public:
    ETATan2Fn(const std::vector<Support::SqlTypeMetadata*>& in_metadata,
              Support::AutoPtr<ETValueList> in_arguments);

    Support::varav_wstring GetLogString() const override;

    bool RetrieveData(ETDataRequest& io_request) override;
};

} // namespace SQLEngine
} // namespace Varav

#endif
