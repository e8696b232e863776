// IFNULL(a, b): a unless it is NULL, else b; both arrive converted to the result type. b is
// evaluated only when a is NULL. Each piece of a long value first reads a whole, to learn
// whether it is NULL, then reads the wanted piece of a or b straight into the caller's request.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETIFNULLFN_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETIFNULLFN_H

#include "SQLEngine/Executor/ETree/Value/ETBinaryFnT.h"

namespace Varav
{
namespace SQLEngine
{

class ETIfNullFn : public ETBinaryFnT<unsigned char, unsigned char>
{
public:
    ETIfNullFn(const std::vector<Support::SqlTypeMetadata*>& in_metadata,
               Support::AutoPtr<ETValueList> in_arguments);

    Support::varav_wstring GetLogString() const override;

    bool RetrieveData(ETDataRequest& io_request) override;
};

} // namespace SQLEngine
} // namespace Varav

#endif
