/*
 * Draws one number in Open and returns that same number from each RetrieveData until the next
 * Open, so Open has to run before the first fetch.
 */
#include "SQLEngine/Executor/ETree/Value/ETRand0Fn.h"

#include "SQLEngine/Executor/ETree/ETDataRequest.h"
#include "Support/TypedDataWrapper/SqlData.h"

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

varav_wstring ETRand0Fn::GetLogString() const
{
    return varav_wstring(L"ETRand0Fn");
}

void ETRand0Fn::Open()
{
    m_value = m_generator.NextUnit();
}

bool ETRand0Fn::RetrieveData(ETDataRequest& io_request)
{
    *static_cast<double*>(io_request.GetSqlData()->GetBuffer()) = m_value;
    return false;
}

} // namespace SQLEngine
} // namespace Varav
