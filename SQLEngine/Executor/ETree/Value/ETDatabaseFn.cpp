#include "SQLEngine/Executor/ETree/Value/ETDatabaseFn.h"

#include "DSI/DSIConnPropertyKey.h"
#include "SQLEngine/DSIExt/DSIExtDataEngineContext.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Executor/ETree/ETDataRequest.h"
#include "Support/AttributeData.h"

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

ETDatabaseFn::ETDatabaseFn(DSIExtDataEngineContext* in_context)
{
    if (nullptr == in_context)
    {
        SETHROW_INVALID_ARG_IN("ETree/Value/ETDatabaseFn");
    }
    const AttributeData* property = in_context->GetProperty(DSI::DSI_CONN_CURRENT_CATALOG);
    if (nullptr != property)
    {
        m_value = property->GetWStringValue();
    }
}

varav_wstring ETDatabaseFn::GetLogString() const
{
    return varav_wstring(L"ETDatabaseFn");
}

bool ETDatabaseFn::RetrieveData(ETDataRequest& io_request)
{
    if (m_value.IsNull())
    {
        return SetResultNull(io_request);
    }
    return io_request.SatisfyWith(m_value);
}

} // namespace SQLEngine
} // namespace Varav
