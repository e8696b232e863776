#include "SQLEngine/Executor/ETree/Value/ETUserFn.h"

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

ETUserFn::ETUserFn(DSIExtDataEngineContext* in_context)
{
    if (nullptr == in_context)
    {
        SETHROW_INVALID_ARG_IN("ETree/Value/ETUserFn");
    }
    const AttributeData* property = in_context->GetProperty(DSI::DSI_CONN_USER_NAME);
    if (nullptr != property)
    {
        m_value = property->GetWStringValue();
    }
}

varav_wstring ETUserFn::GetLogString() const
{
    return varav_wstring(L"ETUserFn");
}

bool ETUserFn::RetrieveData(ETDataRequest& io_request)
{
    if (m_value.IsNull())
    {
        return SetResultNull(io_request);
    }
    return io_request.SatisfyWith(m_value);
}

} // namespace SQLEngine
} // namespace Varav
