// The shared body of the functions that return one integer part of a timestamp (YEAR, MONTH,
// DAYOFWEEK, WEEK, ...): the argument arrives as a timestamp; NULL gives NULL; otherwise the
// derived class's static Compute gives the 32-bit result.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETTIMESTAMPPARTFNT_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETTIMESTAMPPARTFNT_H

#include "SQLEngine/Executor/ETree/ETDataRequest.h"
#include "SQLEngine/Executor/ETree/Value/ETUnaryFnT.h"
#include "Support/TypedDataWrapper/ZOVTimestamp.h"

#include <cstdint>

namespace Varav
{
namespace SQLEngine
{

template <class Derived> class ETTimestampPartFnT : public ETUnaryFnT<Support::ZOVTimestamp>
{
public:
    bool RetrieveData(ETDataRequest& io_request) override
    {
        if (RetrieveArgument1())
        {
            return SetResultNull(io_request);
        }
        *static_cast<int32_t*>(io_request.GetSqlData()->GetBuffer()) = Derived::Compute(*m_argValue1);
        return false;
    }

protected:
    ETTimestampPartFnT(const std::vector<Support::SqlTypeMetadata*>& in_metadata,
                       Support::AutoPtr<ETValueList> in_arguments)
        : ETUnaryFnT<Support::ZOVTimestamp>(in_metadata, std::move(in_arguments))
    {
    }
};

} // namespace SQLEngine
} // namespace Varav

#endif
