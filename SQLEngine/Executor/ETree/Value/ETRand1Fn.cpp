/*
 * Returns a pseudo-random double that depends on the integer argument alone: the generator is
 * seeded anew for each value, so equal seeds give equal numbers. A NULL seed gives NULL.
 */
#include "SQLEngine/Executor/ETree/Value/ETRand1Fn.h"

#include "SQLEngine/Executor/ETree/ETDataRequest.h"
#include "Support/PlatformAbstraction/CriticalSectionGuard.h"
#include "Support/TypedDataWrapper/SqlData.h"

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

ETRand1Fn::ETRand1Fn(const std::vector<SqlTypeMetadata*>& in_metadata, AutoPtr<ETValueList> in_arguments)
    : ETUnaryFnT<int>(in_metadata, std::move(in_arguments)), m_generator(0)
{
}

varav_wstring ETRand1Fn::GetLogString() const
{
    return varav_wstring(L"ETRand1Fn");
}

bool ETRand1Fn::RetrieveData(ETDataRequest& io_request)
{
    if (RetrieveArgument1())
    {
        return SetResultNull(io_request);
    }
    double value;
    {
        // Seeding and drawing form one step under the lock; another thread's seed in between would
        // change this call's number.
        CriticalSectionGuard guard(m_lock);
        m_generator.Seed(static_cast<uint32_t>(*m_argValue1));
        value = m_generator.NextUnit();
    }
    *static_cast<double*>(io_request.GetSqlData()->GetBuffer()) = value;
    return false;
}

} // namespace SQLEngine
} // namespace Varav
