/*
 * Writes the constant SE_PI as a double straight into the request's buffer; it takes no argument
 * into account and returns false, as no further piece follows.
 */
#include "SQLEngine/Executor/ETree/Value/ETPiFn.h"

#include "SQLEngine/DSIExt/SEConstants.h"
#include "SQLEngine/Executor/ETree/ETDataRequest.h"
#include "Support/TypedDataWrapper/SqlData.h"

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

varav_wstring ETPiFn::GetLogString() const
{
    return varav_wstring(L"ETPiFn");
}

bool ETPiFn::RetrieveData(ETDataRequest& io_request)
{
    *static_cast<double*>(io_request.GetSqlData()->GetBuffer()) = SE_PI;
    return false;
}

} // namespace SQLEngine
} // namespace Varav
